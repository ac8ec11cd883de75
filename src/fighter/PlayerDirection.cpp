/*
 * Turns stick or brain input into one fighter's movement, once per physics tick. The input becomes
 * a unit `direction`, which then feeds the extra gravity, the ability charge, the limp state and
 * finally the steering. `ColTime` ties these together: the feet set it to 100 at ground contacts,
 * it drops by one per tick, and its level decides whether the fighter may charge, go limp or be
 * pulled down. The order inside the tick matters, because several steps read values that later
 * steps change.
 */
#include "fighter/PlayerDirection.hpp"

#include "effects/DestroyInTime.hpp"
#include "engine/core/World.hpp"
#include "fighter/BouclierAbility.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/Jambe.hpp"
#include "fighter/Pied.hpp"

namespace game {

void PlayerDirection::OnLoad() {
    SkinChoose = GameManager::instance(world());
}

void PlayerDirection::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    // With the counter at 40, 60 ticks with the shield hidden bring the first refill to full
    // strength; after a raise it takes 100.
    ShieldIntensity = 40;
    GameManager* gm = SkinChoose.get();
    // In a one-player game only the fighter with `PlayerOneOrTwo` set goes to the computer;
    // `AiMaster` overrides this in every mode.
    AI = gm && gm->OnePlayer && PlayerOneOrTwo;
    if (AiMaster) AI = true;
    // The brain steers every computer-controlled fighter.
    if (AI)
        if (Behaviour* brain = CPUcontrol.get()) brain->setEnabled(true);
}

void PlayerDirection::hideBar() {
    if (Sprite* bar = AbilityBarre.get()) {
        bar->color = Color::Clear();
        bar->gameObject().setLocalScale({0, 0, 0});
    }
}

// The bar's brightness, opacity and width all follow the charge: with divisor 41 and
// `AbilityControl` at 40, `lol` is 41/41 = 1 and the width 3. The larger divisor used for the
// shield makes its bar grow more slowly, though both abilities fire at the same count.
void PlayerDirection::showBar(float divisor) {
    if (Sprite* bar = AbilityBarre.get()) {
        lol = static_cast<float>(AbilityControl + 1) / divisor;
        bar->color = {lol, lol, lol, lol};
        bar->gameObject().setLocalScale({3 * lol, 0.27f, 1});
    }
}

// Each raise weakens the shield by a factor of 1.4 until `PhysicsTick` restores it: the duration
// goes 140, 100, 71 and the size 6, 4.29, 3.06. The values must be cut before the object is
// switched on, so that it starts with the new ones.
void PlayerDirection::raiseShield() {
    GameObject* shield = Shield.get();
    RigidBody* point = RelativeCorpsPoint.get();
    if (!shield) return;
    // Only x and y come from the body; the shield keeps its own depth.
    if (point) shield->setPosition(Vec3(point->position(), shield->position().z));
    auto* timer = shield->get<DestroyInTime>();
    auto* bubble = shield->get<BouclierAbility>();
    if (timer)
        timer->timeToDesactive =
            static_cast<int32_t>(static_cast<float>(timer->timeToDesactive) / 1.4f);
    if (bubble) bubble->sizeMax = bubble->sizeMax / 1.4f;
    // Switching off first forces a real change of state, so a shield that is already up starts
    // over too.
    shield->setActive(false);
    shield->setActive(true);
    timeShield = 10;
    // Restarts the recharge, so raising again before it completes weakens the shield further.
    ShieldIntensity = 0;
    // The sound needs a size above 1.2. From full strength the first four raises are heard (the
    // fourth has size 1.56) and the fifth, at 1.12, is silent.
    if (bubble && bubble->sizeMax / 6 > 0.2f)
        if (SoundPlayer* s = source.get()) s->playOneShot(PowerBlock, 1);
}

void PlayerDirection::PhysicsTick() {
    GameManager* gm = SkinChoose.get();
    // Without a game manager gravity is on and the energy shield is off.
    bool gravity = gm ? gm->Gravity : true;
    bool shieldOption = gm && gm->EnergyShield;
    // The arm stun fades by itself: from 5 it takes five ticks to fall to 0.93, below the limit of
    // 1 that steering needs.
    stunBras = stunBras / 1.4f;

    Vec2 v;
    if (AI) {
        // For a computer-controlled fighter `direction` is both input and output: the value found
        // here is replaced below by the biased unit vector, and that one is read next tick unless
        // the brain writes a new one.
        v = direction;
    } else {
        // A lone human player steers with the right stick unless `LeftUser` is set; with two
        // players each fighter has its own side.
        bool right = PlayerOneOrTwo || (gm && gm->OnePlayer && !gm->LeftUser);
        Joystick* stick = right ? static_cast<Joystick*>(rightJoystick.get())
                                : static_cast<Joystick*>(leftJoystick.get());
        v = stick ? stick->inputVector.xy() : Vec2{};
        direction = v;
    }
    // Taken from the raw input, before bias and normalising, so it still shows how far the stick
    // is tilted. The limp test at -0.75 thus means a stick y below -0.1875.
    directionJoy = v * 4;
    // Normalising makes a slight tilt steer as strongly as a full one, and the y thresholds below
    // measure the angle of the stick rather than its tilt.
    direction = (v + Vec2{Devx, Devy}).normalized();

    // `DirectionHaut` still holds last tick's result here. The pull grows by 0.3 per tick in the
    // air, starting from the 9.81 set while `ColTime` was running, so the first airborne pull is
    // 10.11.
    if (DirectionHaut == 0 && gravity) {
        GravityForce += 0.3f;
        if (RigidBody* a = AvanceCorps.get()) a->addForce({0, -GravityForce});
    }

    if (IsHuman) {
        float y = direction.y;
        // Charging is possible for about 70 ticks after a ground contact, while `ColTime` falls
        // from 100 to 31. Later the charge is lost.
        if (ColTime <= 30) {
            AbilityControl = 0;
            hideBar();
        } else if (y > 0.7f) {
            showBar(41);
            AbilityControl += 1;
        } else if (y < -0.8f) {
            if (shieldOption) {
                showBar(61);
                AbilityControl += 1;
            }
        } else {
            hideBar();
            AbilityControl = 0;
        }
        GameObject* shield = Shield.get();
        if (shield && !shield->activeSelf()) {
            ShieldIntensity += 1;
            // The exact comparison restores the shield once per raise. The counter stands still
            // while the shield is up and passes 100 harmlessly afterwards.
            if (ShieldIntensity == 100) {
                if (auto* timer = shield->get<DestroyInTime>()) timer->timeToDesactive = 140;
                if (auto* bubble = shield->get<BouclierAbility>()) bubble->sizeMax = 6;
            }
        }
        // 45 charging ticks fire the ability chosen by the stick's present direction. The count
        // returns to 0, so holding the stick starts another charge.
        if (AbilityControl == 45) {
            AbilityControl = 0;
            hideBar();
            if (y > 0.7f) {
                if (RigidBody* p = RelativeCorpsPoint.get()) p->addImpulse(direction * 175);
                if (SoundPlayer* s = source.get()) s->playOneShot(PowerJump, 1);
            }
            if (shieldOption && y < -0.8f && shield) raiseShield();
        }
        // This runs in the same tick as the raise that set `timeShield` to 10, so the body is
        // stopped at once.
        if (timeShield > 0) {
            timeShield -= 1;
            if (timeShield != 1)
                if (RigidBody* p = RelativeCorpsPoint.get()) p->setVelocity({0, 0});
        }
    }

    // With the shield option off, pulling down makes the fighter limp instead. `GoUp` and `GoDown`
    // let `setAttack` run only on a change; going limp also needs a ground contact within the last
    // 20 ticks or so, while getting up has no such condition.
    if (!shieldOption) {
        if (directionJoy.y < -0.75f) {
            if (GoUp && ColTime > 80) setAttack(false);
        } else if (GoDown) {
            setAttack(true);
        }
    }

    // Must come after the tests above, which are meant to see this tick's `ColTime` before it is
    // counted down.
    if (ColTime <= 0) {
        DirectionHaut = 0;
    } else {
        DirectionHaut = 1;
        if (gravity) GravityForce = 9.81f;
        ColTime -= 1;
    }

    // The part is moved directly and also gets the velocity of `AvanceCorps` as a force, so it
    // follows the body's momentum. A stunned or unsteered fighter is left to physics.
    if (stunBras <= 1 && !direction.isZero()) {
        if (RigidBody* body = rb.get()) {
            body->movePosition(body->position() + direction * speed * Clock::kTickPeriod);
            if (RigidBody* a = AvanceCorps.get()) body->addForce(a->velocity());
        }
    }
}

// Switches the fighter between standing (true) and limp (false) by toggling its balance, feet and
// legs and by changing how far the joints may bend. Only the first entry of `corps` is toggled;
// the other self-righting parts keep their state.
void PlayerDirection::setAttack(bool state) {
    if (!corps.empty())
        if (Equilibre* e = corps[0].get()) e->setEnabled(state);
    if (state) {
        GoDown = false;
        GoUp = true;
    } else {
        GoDown = true;
        GoUp = false;
        // A disabled foot no longer counts its push down, so the flag is cleared here; otherwise
        // the old push would resume when the fighter stands up.
        for (size_t i = 0; i < 2 && i < pieds.size(); ++i)
            if (Pied* p = pieds[i].get()) p->haut = false;
    }
    // The loop counts along `corps`; the size checks keep shorter foot and leg lists in range.
    for (size_t i = 0; i < corps.size(); ++i) {
        if (i < pieds.size())
            if (Pied* p = pieds[i].get()) p->setEnabled(state);
        if (i < jambes.size())
            if (Jambe* j = jambes[i].get()) j->setEnabled(state);
    }
    if (HingeJoint* c = corp.get()) c->setLimits(state ? -25.0f : -90.0f, state ? 25.0f : 90.0f);
    for (HingeJoint* h : {jambesJ1.get(), jambesJ2.get()})
        if (h) h->setLimits(state ? -50.0f : -90.0f, state ? 50.0f : 90.0f);
    // The forward throw of a dive comes at most once every 2 seconds, so quick switching between
    // limp and standing gives no extra speed.
    if (!state && !GoDownTime && ColTime > 80) {
        if (RigidBody* t = tete.get()) t->addImpulse(direction * 30);
        if (RigidBody* c = corpsR.get()) c->addImpulse(direction * 15);
        GoDownTime = true;
        // The string must match the method name registered in `Describe`.
        Invoke("TimeRetriveGoDown", 2);
    }
}

void PlayerDirection::Describe(TypeBuilder<PlayerDirection>& t) {
    t.field("speed", &PlayerDirection::speed, "steering speed, units per second")
        .field("rb", &PlayerDirection::rb, "the steered body part")
        .field("leftJoystick", &PlayerDirection::leftJoystick)
        .field("rightJoystick", &PlayerDirection::rightJoystick)
        .field("PlayerOneOrTwo", &PlayerDirection::PlayerOneOrTwo, "false: blue fighter, true: red")
        .field("RelativeCorpsPoint", &PlayerDirection::RelativeCorpsPoint,
               "takes the jump impulse; the shield is placed at it")
        .field("AiMaster", &PlayerDirection::AiMaster, "always computer-controlled")
        .field("Shield", &PlayerDirection::Shield, "the energy-shield object")
        .field("AbilityBarre", &PlayerDirection::AbilityBarre,
               "charge bar shown while an ability charges")
        .field("source", &PlayerDirection::source)
        .field("PowerJump", &PlayerDirection::PowerJump)
        .field("PowerBlock", &PlayerDirection::PowerBlock)
        .field("IsHuman", &PlayerDirection::IsHuman, "has the jump and shield abilities")
        .field("pieds", &PlayerDirection::pieds)
        .field("jambes", &PlayerDirection::jambes)
        .field("corps", &PlayerDirection::corps, "self-righting parts; the torso's first")
        .field("tete", &PlayerDirection::tete)
        .field("corpsR", &PlayerDirection::corpsR)
        .field("corp", &PlayerDirection::corp, "the torso joint")
        .field("jambesJ1", &PlayerDirection::jambesJ1, "hip joints")
        .field("jambesJ2", &PlayerDirection::jambesJ2)
        .field("AvanceCorps", &PlayerDirection::AvanceCorps, "pulled down by the extra gravity")
        .field("CPUcontrol", &PlayerDirection::CPUcontrol, "the brain on the same object")
        .field("ColTime", &PlayerDirection::ColTime)
        .field("stunBras", &PlayerDirection::stunBras)
        .method("TimeRetriveGoDown", &PlayerDirection::TimeRetriveGoDown);
}

}  // namespace game
