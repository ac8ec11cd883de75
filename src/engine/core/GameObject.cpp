/*
 * Keeps the scene tree and works out each object's world pose and active state from its ancestors.
 * Setters store local values, mark the cached poses of the subtree stale and then notify
 * components; worldPose() recomputes a stale pose on the next read, parents first. World-space
 * setters convert through the parent's pose by undoing Compose, so the two must change together.
 * Physics takes a separate path that stores the pose without notifying. Activity changes run down
 * the tree through refreshActive, which hands behaviours to the World and calls other components
 * directly.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"

namespace sf {

namespace {
Pose2 Compose(const Pose2& parent, Vec3 lp, float lr, Vec3 ls) {
    Pose2 w;
    w.pos = parent.apply(lp.xy());
    // One negative axis mirrors the parent and reverses the sense of turning: under a parent at 30
    // degrees a local 10 gives 20, not 40. Two negative axes cancel out.
    bool mirrored = parent.scale.x * parent.scale.y < 0;
    w.rot = mirrored ? parent.rot - lr : parent.rot + lr;
    w.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    return w;
}
}  // namespace

void GameObject::setParent(GameObject* p, bool keepWorldPose) {
    // Hanging an object below itself or its own descendant would close a loop, and the walks up to
    // the root would never end. Such calls are ignored.
    if (p == parent_ || p == this || (p && p->isDescendantOf(this))) return;
    // Must be read before the links change, since it depends on the old parent.
    Pose2 wp = worldPose();
    float z = position().z;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene_) {
        auto& roots = scene_->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = p;
    markPoseDirty();
    if (p) {
        p->children_.push_back(this);
        scene_ = p->scene_;
    } else if (scene_) {
        scene_->roots.push_back(this);
    }
    if (keepWorldPose) {
        Pose2 pp = p ? p->worldPose() : Pose2{};
        Vec2 lp = pp.inverseApply(wp.pos);
        bool mirrored = pp.scale.x * pp.scale.y < 0;
        localPos_ = {lp.x, lp.y, z};
        // Undoes the rotation rule in Compose.
        localRot_ = mirrored ? pp.rot - wp.rot : wp.rot - pp.rot;
        // A parent scaled to zero on an axis has no inverse there, so the local scale becomes 0
        // instead of a division by zero.
        localScale_ = {pp.scale.x != 0 ? wp.scale.x / pp.scale.x : 0,
                       pp.scale.y != 0 ? wp.scale.y / pp.scale.y : 0, localScale_.z};
        markPoseDirty();
    }
    // The new parent may be active where the old one was not, or the reverse, so the subtree may
    // have to switch on or off.
    if (activeInHierarchy_ != (activeSelf_ && (!p || p->activeInHierarchy_)))
        refreshActive(!p || p->activeInHierarchy_);
    notifyTransformChanged();
    notifyScaleChanged();
}

// An empty path or "." gives the object itself, ".." its parent, and doubled or trailing slashes
// change nothing. Among children of the same name the first one not awaiting destruction wins.
GameObject* GameObject::findChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        if (part.empty() || part == ".") {
            next = cur;
        } else if (part == "..") {
            next = cur->parent_;
        } else {
            for (GameObject* c : cur->children_)
                if (c->name == part && !c->destroyPending_) {
                    next = c;
                    break;
                }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

bool GameObject::isDescendantOf(const GameObject* o) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == o) return true;
    return false;
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

std::string GameObject::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the flag is kept for now, so no component or behaviour is told about an object that is
    // half built.
    if (!live_) return;  // still being built
    refreshActive(!parent_ || parent_->activeInHierarchy_);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyPending_;
    // Objects below depend on this one only through its result, so an unchanged result ends the
    // walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& w = world();
    if (now) {
        // Engine components wake before the behaviours, and on the way down they stop after them,
        // so behaviours are told while those components are active.
        for (auto& c : components_)
            if (!c->asBehaviour()) c->onActiveChanged(true);
        // Indexed loops reread the size each time, so they stay valid if a call adds components or
        // children; iterators might not.
        for (size_t i = 0; i < components_.size(); ++i)
            if (Behaviour* b = components_[i]->asBehaviour()) w.behaviourActivated(b);
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->refreshActive(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Behaviour* b = components_[i]->asBehaviour()) w.behaviourDeactivated(b);
        for (auto& c : components_)
            if (!c->asBehaviour()) c->onActiveChanged(false);
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->refreshActive(false);
    }
}

// Applies to this object alone; children keep their own layer.
void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_)
        c->onLayerChanged();
}

void GameObject::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markPoseDirty();
    notifyTransformChanged();
}
void GameObject::setLocalRotation(float deg) {
    localRot_ = deg;
    markPoseDirty();
    notifyTransformChanged();
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markPoseDirty();
    notifyScaleChanged();
    notifyTransformChanged();
}

Pose2 GameObject::worldPose() const {
    // Recomputing goes through the parent, so a fresh object has only fresh ancestors.
    // markPoseDirty depends on that when it stops early.
    if (poseDirty_) {
        worldPose_ =
            Compose(parent_ ? parent_->worldPose() : Pose2{}, localPos_, localRot_, localScale_);
        poseDirty_ = false;
    }
    return worldPose_;
}

void GameObject::markPoseDirty() {
    if (poseDirty_) return;
    poseDirty_ = true;
    for (GameObject* ch : children_)
        ch->markPoseDirty();
}
Vec3 GameObject::position() const {
    // Depth is a plain sum up the chain, untouched by rotation or scale, and is not cached.
    float z = localPos_.z;
    for (const GameObject* p = parent_; p; p = p->parent_)
        z += p->localPos_.z;
    return Vec3(worldPose().pos, z);
}
float GameObject::rotation() const {
    return worldPose().rot;
}
Vec3 GameObject::lossyScale() const {
    Pose2 w = worldPose();
    // Pose2 carries only the x and y scale, so z is multiplied up the chain separately.
    float z = localScale_.z;
    for (const GameObject* p = parent_; p; p = p->parent_)
        z *= p->localScale_.z;
    return {w.scale.x, w.scale.y, z};
}

void GameObject::setPosition(Vec3 p) {
    Pose2 pp = parent_ ? parent_->worldPose() : Pose2{};
    float pz = 0;
    for (const GameObject* q = parent_; q; q = q->parent_)
        pz += q->localPos_.z;
    Vec2 l = pp.inverseApply(p.xy());
    // The ancestors' depth is taken off again: with 3 above and a target of 5, the local z is 2.
    localPos_ = {l.x, l.y, p.z - pz};
    markPoseDirty();
    notifyTransformChanged();
}

void GameObject::setRotation(float deg) {
    Pose2 pp = parent_ ? parent_->worldPose() : Pose2{};
    bool mirrored = pp.scale.x * pp.scale.y < 0;
    // Solves Compose for the local angle: a mirrored parent at 30 and a target of 20 give 10.
    localRot_ = mirrored ? pp.rot - deg : deg - pp.rot;
    markPoseDirty();
    notifyTransformChanged();
}

// Does the work of both setters with one notification, so components never see the new position
// with the old angle.
void GameObject::setPositionAndRotation(Vec3 p, float deg) {
    Pose2 pp = parent_ ? parent_->worldPose() : Pose2{};
    float pz = 0;
    for (const GameObject* q = parent_; q; q = q->parent_)
        pz += q->localPos_.z;
    Vec2 l = pp.inverseApply(p.xy());
    localPos_ = {l.x, l.y, p.z - pz};
    bool mirrored = pp.scale.x * pp.scale.y < 0;
    localRot_ = mirrored ? pp.rot - deg : deg - pp.rot;
    markPoseDirty();
    notifyTransformChanged();
}

void GameObject::translate(Vec3 d, Space space) {
    Vec3 p = position();
    // Self turns the step by the world rotation but does not scale it, so its length stays in
    // world units.
    Vec2 dd = space == Space::Self ? Rotate(d.xy(), rotation()) : d.xy();
    setPosition({p.x + dd.x, p.y + dd.y, p.z + d.z});
}

void GameObject::setWorldPoseFromPhysics(Vec2 pos, float deg) {
    const Pose2 pp = parent_ ? parent_->worldPose() : Pose2{};
    setWorldPoseFromPhysics(pos, deg, pp, Turn(-pp.rot));
}

void GameObject::setWorldPoseFromPhysics(Vec2 pos, float deg, const Pose2& pp, const Turn& back) {
    Vec2 l = pp.inverseApply(pos, back);
    // Only x, y and the angle are written; local z and scale keep their values.
    localPos_.x = l.x;
    localPos_.y = l.y;
    bool mirrored = pp.scale.x * pp.scale.y < 0;
    localRot_ = mirrored ? pp.rot - deg : deg - pp.rot;
    markPoseDirty();
    // Objects below follow through the hierarchy; their own bodies are simulated apart.
}

// Tells this object's components first, then everything below. The loops hold iterators, so a
// callback must not add or remove components or children here.
void GameObject::notifyTransformChanged() {
    for (auto& c : components_)
        c->onTransformChanged();
    for (GameObject* ch : children_)
        ch->notifyTransformChanged();
}

void GameObject::notifyScaleChanged() {
    for (auto& c : components_)
        c->onScaleChanged();
    for (GameObject* ch : children_)
        ch->notifyScaleChanged();
}

void GameObject::addComponentRaw(std::unique_ptr<Component> c) {
    // The owner is set before the component joins the list, so gameObject() works for anyone who
    // finds it there. Ownership passes to this object, and no hook is called.
    c->owner_ = this;
    components_.push_back(std::move(c));
}

}  // namespace sf
