/*
 * Turns raw finger, key and stick events into the state the game reads. Events only update finger
 * slots and pending flags; beginFrame and beginTick then build their touch lists from these. Each
 * slot keeps separate began, ended, live and last-position values for the two lists, so one list
 * can be built without taking anything from the other. Key presses and suspension are handed over
 * by beginFrame alone. A slot that is reused before a list was built first moves its unreported
 * touches into that list's queue.
 */
#include "engine/input/Input.hpp"

#include <cmath>

namespace sf {

namespace {

// Taps that one list may hold for fingers it never saw; more are dropped while that list is
// not being built (a paused clock, for one).
constexpr size_t kMaxOwedTaps = Input::kMaxFingers;

bool Finite(float v) {
    return std::isfinite(v);
}

// Scales a long vector down without turning it: (3, 4) has length 5 and becomes (0.6, 0.8). A
// vector that is not finite counts as a released stick.
std::optional<Vec2> IntoDisc(std::optional<Vec2> v) {
    if (!v) return std::nullopt;
    if (!v->finite()) return std::nullopt;
    float m = v->magnitude();
    return m > 1.0f ? *v / m : *v;
}

}  // namespace

int Input::touchCount() const {
    int n = 0;
    for (const Finger& f : fingers_)
        if (f.down) ++n;
    return n;
}

std::optional<Vec2> Input::stick(int side) const {
    if (side != 0 && side != 1) return std::nullopt;
    // A script wins over keys and keys win over a controller. A script holding a centred stick
    // still hides the other two.
    if (script_[side]) return script_[side];
    Key left = side == 0 ? Key::Left1 : Key::Left2;
    Key right = side == 0 ? Key::Right1 : Key::Right2;
    Key up = side == 0 ? Key::Up1 : Key::Up2;
    Key down = side == 0 ? Key::Down1 : Key::Down2;
    if (held(left) || held(right) || held(up) || held(down)) {
        // Here y points up, unlike touch positions. Up and right together give (1, 1), normalised
        // to about (0.71, 0.71).
        Vec2 v{(held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f),
               (held(up) ? 1.0f : 0.0f) - (held(down) ? 1.0f : 0.0f)};
        return v.normalized();  // opposite keys cancel to a centred stick
    }
    return controller_[side];
}

void Input::setScreenSize(Vec2 s) {
    if (!s.finite() || s.x <= 0 || s.y <= 0) return;
    screen_ = s;
}

void Input::setControllerStick(int side, std::optional<Vec2> v) {
    if (side == 0 || side == 1) controller_[side] = IntoDisc(v);
}

void Input::setScriptStick(int side, std::optional<Vec2> v) {
    if (side == 0 || side == 1) script_[side] = IntoDisc(v);
}

Input::Finger* Input::byKey(int64_t key) {
    // A lifted finger's slot keeps its old key until it is reused, so `down` has to be checked
    // too.
    for (Finger& f : fingers_)
        if (f.down && f.key == key) return &f;
    return nullptr;
}

// A coordinate that is not a number keeps the fallback; the rest are clamped to the screen.
Vec2 Input::toPixels(Vec2 norm, Vec2 fallback) const {
    float x = Finite(norm.x) ? Clamp(norm.x, 0.0f, 1.0f) * screen_.x : fallback.x;
    float y = Finite(norm.y) ? Clamp(norm.y, 0.0f, 1.0f) * screen_.y : fallback.y;
    return {x, y};
}

// Must run before the slot's positions and flags are overwritten, once for each list, as the two
// may owe different things.
void Input::settle(int id, bool frame) {
    Finger& f = fingers_[static_cast<size_t>(id)];
    bool& began = frame ? f.beganF : f.beganT;
    bool& ended = frame ? f.endedF : f.endedT;
    bool& live = frame ? f.liveF : f.liveT;
    Vec2 last = frame ? f.lastF : f.lastT;
    std::vector<Touch>& owed = frame ? owedF_ : owedT_;
    if (ended) {
        // This list has already shown the finger's Began, so its Ended is queued whatever the
        // limit. Only buildList sets `live`, so a slot can owe this once at most between two
        // lists.
        if (live) {
            owed.push_back({id, f.pos, f.pos - last, TouchPhase::Ended});
        } else if (began) {
            // The list never saw this finger. Its Began and Ended are queued or dropped as a pair,
            // so the reader never gets half a tap.
            size_t taps = 0;
            for (const Touch& t : owed)
                if (t.phase == TouchPhase::Began) ++taps;
            if (taps < kMaxOwedTaps) {
                owed.push_back({id, f.downPos, Vec2{}, TouchPhase::Began});
                owed.push_back({id, f.pos, f.pos - f.downPos, TouchPhase::Ended});
            }
        }
    }
    began = ended = live = false;
}

void Input::fingerDown(int64_t key, Vec2 norm) {
    if (byKey(key)) {
        fingerMove(key, norm);  // a repeated down: the finger is already on the glass
        return;
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (f.down) continue;
        settle(static_cast<int>(i), true);
        settle(static_cast<int>(i), false);
        f.down = true;
        f.key = key;
        // A finger with unusable coordinates starts at the middle of the screen.
        f.pos = f.downPos = toPixels(norm, screen_ * 0.5f);
        f.beganF = f.beganT = true;
        return;
    }
    // Every slot is taken: this finger is ignored, and so are its moves and its up.
}

void Input::fingerMove(int64_t key, Vec2 norm) {
    if (Finger* f = byKey(key)) f->pos = toPixels(norm, f->pos);
}

void Input::fingerUp(int64_t key, Vec2 norm) {
    Finger* f = byKey(key);
    if (!f) return;
    f->pos = toPixels(norm, f->pos);
    lift(*f);
}

// Only marks the end. The slot can be taken again at once, while the lists report the Ended when
// they are next built, or through settle.
void Input::lift(Finger& f) {
    f.down = false;
    f.endedF = f.endedT = true;
}

void Input::releaseAll() {
    for (Finger& f : fingers_)
        if (f.down) lift(f);
}

void Input::keyEvent(Key k, bool down) {
    if (k >= Key::Count) return;
    const size_t any = static_cast<size_t>(Key::Any);
    if (k == Key::Any) {
        // Every down counts: a second key pressed while another is held is a new press.
        anyHeld_ = down;
        if (down) pressedPending_[any] = true;
    } else {
        const size_t i = static_cast<size_t>(k);
        // Only a change from up to down is a press, so a repeated down adds nothing. A named key
        // also counts as a press of Any.
        if (down && !held_[i]) pressedPending_[i] = pressedPending_[any] = true;
        held_[i] = down;
    }
    // Any stays held until its own flag and every named key are up. Its old value is left out of
    // the sum, or it would hold itself down for ever.
    bool anyDown = anyHeld_;
    for (size_t i = 0; i < any; ++i)
        anyDown = anyDown || held_[i];
    for (size_t i = any + 1; i < held_.size(); ++i)
        anyDown = anyDown || held_[i];
    held_[any] = anyDown;
}

void Input::buildList(bool frame) {
    std::vector<Touch>& list = frame ? frameTouches_ : tickTouches_;
    std::vector<Touch>& owed = frame ? owedF_ : owedT_;
    // Queued touches go first: an older tap must end before a new touch with the same finger id
    // begins. The swap also reuses the vectors' memory.
    list.swap(owed);
    owed.clear();
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        const int id = static_cast<int>(i);
        bool& began = frame ? f.beganF : f.beganT;
        bool& ended = frame ? f.endedF : f.endedT;
        bool& live = frame ? f.liveF : f.liveT;
        Vec2& last = frame ? f.lastF : f.lastT;
        if (!began && !live) {  // an idle finger (most of them)
            ended = false;
            continue;
        }
        if (began) {
            if (ended) {
                // Down and up since the last list: the tap still shows.
                list.push_back({id, f.downPos, Vec2{}, TouchPhase::Began});
                list.push_back({id, f.pos, f.pos - f.downPos, TouchPhase::Ended});
            } else {
                // Movement since touch-down is already in this position and delta, so the next
                // list counts from here.
                list.push_back({id, f.pos, f.pos - f.downPos, TouchPhase::Began});
                live = true;
                last = f.pos;
            }
        } else if (live) {
            if (ended) {
                list.push_back({id, f.pos, f.pos - last, TouchPhase::Ended});
                live = false;
            } else {
                bool moved = f.pos != last;
                list.push_back(
                    {id, f.pos, f.pos - last, moved ? TouchPhase::Moved : TouchPhase::Stationary});
                last = f.pos;
            }
        }
        began = ended = false;
    }
}

void Input::beginFrame() {
    // Built even when a replay replaces the list, so that the fingers' pending phases are used up
    // and do not show later.
    buildList(true);
    if (replayFrame_) {
        frameTouches_ = std::move(*replayFrame_);
        replayFrame_.reset();
    }
    // A press shows in exactly one frame, even if the key came up again before that frame began.
    pressedFrame_ = pressedPending_;
    pressedPending_.fill(false);
    suspendedFrame_ = suspendPending_;
    suspendPending_ = false;
}

void Input::beginTick() {
    buildList(false);
    if (replayTick_) {
        tickTouches_ = std::move(*replayTick_);
        replayTick_.reset();
    }
}

}  // namespace sf
