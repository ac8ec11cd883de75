/*
 * Wraps one Box2D world and carries state both ways between it and the engine's components. A step
 * creates waiting joints, applies field forces, turns move requests into velocities, runs Box2D,
 * takes those velocities back and writes the resulting poses to the game objects. Contact
 * callbacks only append to a list while Box2D works; behaviours hear of them when deliverEvents()
 * is called, which step() does not do itself. Box2D objects lead back to their components through
 * the user data pointer. Events, overlaps and waiting joints are held as Refs and tested before
 * use, because their components can go away in between.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace sf {

namespace {
// Gives null when the user data holds no collider, so callers test the result before using it.
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
}  // namespace

int Contact::otherLayer() const {
    return other ? other->layer() : -1;
}
const std::string& Contact::otherTag() const {
    // The result is a reference, so the empty string has to outlive the call.
    static const std::string none;
    return other ? other->tag : none;
}
int Overlap::otherLayer() const {
    return other ? other->layer() : -1;
}
const std::string& Overlap::otherTag() const {
    static const std::string none;
    return other ? other->tag : none;
}

void PhysicsSettings::setCollides(int a, int b, bool on) {
    // Layers index 32 rows of 32 bits; a shift by 32 or more would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (on) {
        // Both rows are written because collides() reads just one of them. For layers 2 and 5,
        // this sets bit 5 of row 2 and bit 2 of row 5, so the order of the arguments does not
        // matter.
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

class PhysicsWorld::Listener : public b2ContactListener, public b2DestructionListener {
  public:
    explicit Listener(PhysicsWorld& p) : p_(p) {}
    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }
    // Box2D calls this for joints it destroys along with one of their bodies. Clearing joint_
    // keeps the component from holding a freed pointer; the comparison leaves it alone if it
    // already refers to another joint.
    void SayGoodbye(b2Joint* j) override {
        auto* jc = reinterpret_cast<Joint*>(j->GetUserData().pointer);
        if (jc && jc->joint_ == j) jc->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture* f) override { p_.forgetFixture(f); }

  private:
    void record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Vec2 point;
        Vec2 rel;
        // Sensor contacts have no manifold, so for them the point and relative velocity keep their
        // initial values.
        if (!fa->IsSensor() && !fb->IsSensor()) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // With no manifold points, as when a contact ends, wm.points is not filled in. The
            // midpoint of the two body origins is used instead: origins (0, 0) and (4, 2) give (2,
            // 1).
            if (c->GetManifold()->pointCount > 0) {
                point = {wm.points[0].x, wm.points[0].y};
            } else {
                b2Vec2 pa = fa->GetBody()->GetPosition(), pb = fb->GetBody()->GetPosition();
                point = {(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
            }
            b2Vec2 p{point.x, point.y};
            // Velocities are taken at the contact point, so each body's spin counts as well as its
            // travel. The difference is B's minus A's, the sign that dispatch() relies on.
            b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
            b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
            rel = {vb.x - va.x, vb.y - va.y};
        }
        p_.recordContact(fa, fb, begin, point, rel);
    }
    PhysicsWorld& p_;
};

// Box2D asks the filter when the bounding boxes of two fixtures first meet or a contact is flagged
// for filtering, not at every step.
class PhysicsWorld::Filter : public b2ContactFilter {
  public:
    explicit Filter(PhysicsWorld& p) : p_(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return p_.shouldCollide(a, b); }

  private:
    PhysicsWorld& p_;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : settings_(settings) {
    b2world_ = std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y));
    listener_ = std::make_unique<Listener>(*this);
    filter_ = std::make_unique<Filter>(*this);
    b2world_->SetContactListener(listener_.get());
    b2world_->SetDestructionListener(listener_.get());
    b2world_->SetContactFilter(filter_.get());
    // A default definition gives a static body at the origin.
    b2BodyDef ground;
    ground_ = b2world_->CreateBody(&ground);
    events_.reserve(256);
    // Room enough that play never grows them.
    scratchBodies_.reserve(64);
    scratchColliders_.reserve(16);
    fields_.reserve(32);
    delivering_.reserve(256);
    stays_.reserve(64);
    bodies_.reserve(256);
    byDepth_.reserve(256);
    colliderScratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Members are destroyed in reverse order of declaration, so the listener is freed before the
    // Box2D world. Detaching it first leaves the world with no pointer to a freed listener.
    b2world_->SetContactListener(nullptr);
    b2world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = b2world_->GetGravity();
    return {g.x, g.y};
}
void PhysicsWorld::setGravity(Vec2 g) {
    // There are two copies to keep equal: settings() exposes this one, while gravity() reads
    // Box2D's.
    settings_.gravity = g;
    b2world_->SetGravity({g.x, g.y});
}

bool PhysicsWorld::shouldCollide(b2Fixture* a, b2Fixture* b) const {
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    // A fixture without a collider collides with nothing, the ground body's included.
    if (!ca || !cb) return false;
    if (!ca->enabled() || !cb->enabled()) return false;
    return settings_.collides(ca->gameObject().layer(), cb->gameObject().layer());
}

// Only queues the event. Box2D also reports the end of a touching contact when a fixture or body
// is destroyed, so events can arrive between steps too.
void PhysicsWorld::recordContact(b2Fixture* a, b2Fixture* b, bool begin, Vec2 point, Vec2 relVel) {
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb) return;
    events_.push_back({ca, cb, point, relVel, begin, a->IsSensor() || b->IsSensor()});
}

// Box2D is about to free this fixture. Its collider must drop the pointer, since applyFields()
// walks that list.
void PhysicsWorld::forgetFixture(b2Fixture* f) {
    Collider* c = ColliderOf(f);
    if (!c) return;
    auto& fx = c->fixtures_;
    fx.erase(std::remove(fx.begin(), fx.end(), f), fx.end());
}

void PhysicsWorld::registerBody(RigidBody* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    // A rising number that survives the depth sort; stateHash() uses it to restore registration
    // order.
    rb->seq_ = ++bodySeq_;
    bodies_.push_back(rb);
    // The new body sits at the end whatever its depth, so the next syncTransforms() has to sort
    // again.
    bodiesSorted_ = false;
}
void PhysicsWorld::unregisterBody(RigidBody* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    // Erasing keeps the others in order, so a sorted list stays sorted.
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}
void PhysicsWorld::registerField(ForceField* f) {
    // A field listed twice would push each body twice per step.
    if (std::find(fields_.begin(), fields_.end(), f) == fields_.end()) fields_.push_back(f);
}
void PhysicsWorld::unregisterField(ForceField* f) {
    fields_.erase(std::remove(fields_.begin(), fields_.end(), f), fields_.end());
}

// Finds the affected bodies through the contacts Box2D already holds, so it sees overlaps as the
// previous step left them. It must run before Step(), which uses up the accumulated forces.
void PhysicsWorld::applyFields() {
    std::vector<b2Body*>& touched = scratchBodies_;
    for (ForceField* field : fields_) {
        if (!field->enabled || !field->owner() || !field->gameObject().activeInHierarchy())
            continue;
        // Emptied for each field: a body with several fixtures inside one field is pushed once,
        // while two overlapping fields both push it.
        touched.clear();
        std::vector<Collider*>& own = scratchColliders_;
        own.clear();
        field->gameObject().getAll(own);
        for (Collider* c : own) {
            if (!c->enabled()) continue;
            for (b2Fixture* f : c->fixtures_) {
                for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
                    b2Contact* k = e->contact;
                    if (!k->IsTouching()) continue;
                    // The contact list belongs to the whole body, which may carry fixtures of
                    // other colliders. Contacts that do not involve f are skipped.
                    b2Fixture* mine = k->GetFixtureA() == f   ? k->GetFixtureA()
                                      : k->GetFixtureB() == f ? k->GetFixtureB()
                                                              : nullptr;
                    if (!mine) continue;
                    b2Fixture* other =
                        mine == k->GetFixtureA() ? k->GetFixtureB() : k->GetFixtureA();
                    Collider* oc = ColliderOf(other);
                    if (!oc || !field->affectsLayer(oc->gameObject().layer())) continue;
                    b2Body* ob = other->GetBody();
                    if (ob->GetType() != b2_dynamicBody) continue;
                    if (std::find(touched.begin(), touched.end(), ob) != touched.end()) continue;
                    touched.push_back(ob);
                    // The force is sampled and applied at the centre of mass, so a field adds no
                    // torque. The last argument wakes a sleeping body.
                    b2Vec2 p = ob->GetWorldCenter();
                    Vec2 force = field->forceOn({p.x, p.y});
                    ob->ApplyForceToCenter({force.x, force.y}, true);
                }
            }
        }
    }
}

// Turns each move request into the extra velocity that covers the distance in one step, so that
// Box2D can still stop the body at obstacles. dt must be above zero, as it divides.
void PhysicsWorld::applyMovesBefore(float dt) {
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        // Cleared before the early exits, so applyMovesAfter() has nothing to take back from a
        // body skipped here.
        rb->moveExtra_ = {};
        rb->moveExtraAngular_ = 0;
        if (!b || !b->IsEnabled()) {
            // A request on a missing, disabled or static body is dropped, not kept for later.
            rb->hasMove_ = rb->hasMoveRot_ = false;
            continue;
        }
        b2Vec2 p = b->GetPosition();
        rb->prevPos = {p.x, p.y};
        rb->prevRot = b->GetAngle() * kRadToDeg;
        if (b->GetType() == b2_staticBody) {
            rb->hasMove_ = rb->hasMoveRot_ = false;
            continue;
        }
        if (rb->hasMove_) {
            // From x = 1 to a target of 1.5 with dt = 0.02, the extra is 25 units per second. It
            // is added to the velocity the body already has.
            Vec2 extra = (rb->moveTarget_ - Vec2{p.x, p.y}) / dt;
            b2Vec2 v = b->GetLinearVelocity();
            // Saved before the extra goes in; applyMovesAfter() measures against it how much of
            // the extra survived.
            rb->moveBaseVel_ = {v.x, v.y};
            rb->moveExtra_ = extra;
            b->SetLinearVelocity({v.x + extra.x, v.y + extra.y});
            b->SetAwake(true);
            rb->hasMove_ = false;
        }
        if (rb->hasMoveRot_) {
            float cur = b->GetAngle() * kRadToDeg;
            // Degrees become radians per second: 9 degrees in 0.02 s is about 7.85. The difference
            // is not wrapped, so 350 to 10 degrees counts as -340.
            rb->moveExtraAngular_ = (rb->moveRotTarget_ - cur) * kDegToRad / dt;
            rb->moveBaseAng_ = b->GetAngularVelocity();
            b->SetAngularVelocity(b->GetAngularVelocity() + rb->moveExtraAngular_);
            b->SetAwake(true);
            rb->hasMoveRot_ = false;
        }
    }
}

void PhysicsWorld::applyMovesAfter(float) {
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        // Skipping a zero extra also keeps the division by its length below from dividing by zero.
        if (!rb->moveExtra_.isZero()) {
            b2Vec2 v1 = b->GetLinearVelocity();
            Vec2 v{v1.x, v1.y};
            // Contacts do not change a kinematic body's velocity, so the whole extra is still
            // there to subtract.
            if (b->GetType() == b2_kinematicBody) {
                v -= rb->moveExtra_;
            } else {
                // Take back what the move added, but never more than the step kept of it:
                // a move blocked by an obstacle must not bounce the body back.
                float e = rb->moveExtra_.magnitude();
                Vec2 dir = rb->moveExtra_ / e;
                // With base velocity 1 and extra 25 along x, a free body ends at 26: kept is 25
                // and it returns to 1. A body stopped dead has kept = -1, clamped to 0, and stays
                // at 0. Motion across the move's direction is left alone.
                float kept = Dot(v, dir) - Dot(rb->moveBaseVel_, dir);
                v -= dir * Clamp(kept, 0.0f, e);
            }
            b->SetLinearVelocity({v.x, v.y});
        }
        if (rb->moveExtraAngular_ != 0) {
            float w = b->GetAngularVelocity();
            if (b->GetType() == b2_kinematicBody) {
                w -= rb->moveExtraAngular_;
            } else {
                float e = rb->moveExtraAngular_;
                // Same rule, on the one axis.
                float d = w - rb->moveBaseAng_;
                // The extra can be negative, and Clamp needs its lower bound first. With base 1
                // and e = -4, ending at -3 gives d = -4 and restores 1; ending at 2 gives d = 1,
                // clamped to 0, and changes nothing.
                w -= e > 0 ? Clamp(d, 0.0f, e) : Clamp(d, e, 0.0f);
            }
            b->SetAngularVelocity(w);
        }
        rb->moveExtra_ = {};
        rb->moveExtraAngular_ = 0;
    }
}

void PhysicsWorld::syncTransforms() {
    if (!bodiesSorted_) {
        // Parents before children, equals kept in their order: an insertion sort, which
        // needs no buffer (bodies made during play must not allocate) and is quick on a list
        // that is sorted but for a few new bodies at its end.
        byDepth_.clear();
        // Depth is the number of ancestors, 0 for a root object.
        for (RigidBody* r : bodies_) {
            int d = 0;
            for (GameObject* o = r->owner()->parent(); o; o = o->parent())
                ++d;
            byDepth_.push_back({d, r});
        }
        // With depths 0, 1, 2 and a new 1 at the end, only the 2 shifts, giving 0, 1, 1, 2. The
        // strict comparison keeps equals in order.
        for (size_t i = 1; i < byDepth_.size(); ++i) {
            std::pair<int, RigidBody*> x = byDepth_[i];
            size_t j = i;
            for (; j > 0 && byDepth_[j - 1].first > x.first; --j)
                byDepth_[j] = byDepth_[j - 1];
            byDepth_[j] = x;
        }
        for (size_t i = 0; i < bodies_.size(); ++i)
            bodies_[i] = byDepth_[i].second;
        bodiesSorted_ = true;
    }
    // Bodies come parents first, so a parent's pose is final by the time its children come;
    // siblings one after the other share it.
    const GameObject* lastParent = nullptr;
    // Null is also the parent of a root object, so lastParent alone cannot tell that no body has
    // been handled yet.
    bool first = true;
    Pose2 parentPose;
    Turn back(-parentPose.rot);
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled()) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        b2Vec2 v = b->GetLinearVelocity();
        float w = b->GetAngularVelocity();
        // Velocities are checked along with the pose, because a bad one would spoil the position
        // in the next step.
        bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(a) &&
                      std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(w);
        if (!finite) {
            ++nonFiniteRepairs_;
            LogError("non-finite physics state on '" + rb->gameObject().path() +
                     "'; restored its last finite state");
            b->SetTransform({rb->lastFinitePos_.x, rb->lastFinitePos_.y},
                            rb->lastFiniteRot_ * kDegToRad);
            b->SetLinearVelocity({rb->lastFiniteVel_.x, rb->lastFiniteVel_.y});
            b->SetAngularVelocity(rb->lastFiniteAngVel_ * kDegToRad);
            // Read again so that the restored pose, not the non-finite one, reaches the game
            // object below.
            p = b->GetPosition();
            a = b->GetAngle();
        } else {
            rb->lastFinitePos_ = {p.x, p.y};
            rb->lastFiniteRot_ = a * kRadToDeg;
            rb->lastFiniteVel_ = {v.x, v.y};
            rb->lastFiniteAngVel_ = w * kRadToDeg;
        }
        GameObject& o = rb->gameObject();
        if (o.parent() != lastParent || first) {
            first = false;
            lastParent = o.parent();
            parentPose = lastParent ? lastParent->worldPose() : Pose2{};
            back = Turn(-parentPose.rot);
        }
        o.setWorldPoseFromPhysics({p.x, p.y}, a * kRadToDeg, parentPose, back);
    }
}

// The order matters: move velocities go in right before Step() and come out before
// syncTransforms(), which saves velocities as the last finite state and must not save the
// temporary extra.
void PhysicsWorld::step(float dt) {
    createQueuedJoints();
    applyFields();
    applyMovesBefore(dt);
    // True only while Box2D runs. Its world is locked then and bodies, fixtures and joints cannot
    // be created or destroyed.
    inStep_ = true;
    b2world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    inStep_ = false;
    applyMovesAfter(dt);
    syncTransforms();
    // Overlaps that go on are reported every step.
    stays_.clear();
    // Rebuilt from Box2D's contact list, one entry per touching fixture pair with a sensor. An
    // overlap that began in this step is included, so its begin and its first stay go out in the
    // same delivery.
    for (b2Contact* c = b2world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) continue;
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (ca && cb) stays_.push_back({ca, cb});
    }
}

// Tells both sides of one event, each seeing the other collider as "other". If either collider is
// gone by now, the event is dropped.
void PhysicsWorld::dispatch(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    auto deliver = [&](Collider* self, Collider* other, Vec2 rel) {
        GameObject* so = self->owner();
        if (!so || !so->activeInHierarchy() || so->destroyed()) return;
        GameObject* targets[2] = {so, nullptr};
        // The object carrying the body hears the event too when the collider sits on a different
        // object, such as a child. The collider's own object comes first.
        RigidBody* sb = self->attachedBody();
        if (sb && sb->owner() != so) targets[1] = sb->owner();
        for (GameObject* t : targets) {
            if (!t) continue;
            // Goes by index and reads the size afresh each time, since a callback may add or
            // remove components.
            for (size_t i = 0; i < t->components().size(); ++i) {
                auto* beh = t->components()[i]->asBehaviour();
                if (!beh || !beh->loaded()) continue;
                // Re-check: an earlier callback may have removed either side.
                if (!e.a.get() || !e.b.get() || !t->activeInHierarchy()) return;
                if (e.sensor) {
                    Overlap o{other->owner(), other, other->attachedBody(), self};
                    if (e.begin)
                        beh->OverlapBegin(o);
                    else
                        beh->OverlapEnd(o);
                } else {
                    Contact c{other->owner(), other, other->attachedBody(), self, e.point, rel};
                    if (e.begin)
                        beh->ContactBegin(c);
                    else
                        beh->ContactEnd(c);
                }
            }
        }
    };
    deliver(a, b, e.relVel);
    // The velocity is relative to the receiver, so it flips: if a rests and b moves at -3, a is
    // told -3 and b is told 3.
    deliver(b, a, -e.relVel);
}

void PhysicsWorld::deliverEvents() {
    delivering_.clear();
    // Events recorded by the callbacks themselves land in the now empty events_ and wait for the
    // next call, so the list being walked never changes. Swapping also keeps both buffers'
    // capacity.
    delivering_.swap(events_);
    for (const Event& e : delivering_)
        dispatch(e);
    delivering_.clear();
    // Overlap stay.
    for (size_t i = 0; i < stays_.size(); ++i) {
        Collider* a = stays_[i].first.get();
        Collider* b = stays_[i].second.get();
        if (!a || !b) continue;
        // Unlike dispatch(), this tells only the collider's own object, not the one carrying its
        // body. The list is left in place until the next step rebuilds it.
        auto deliver = [&](Collider* self, Collider* other) {
            GameObject* so = self->owner();
            if (!so->activeInHierarchy()) return;
            for (size_t k = 0; k < so->components().size(); ++k) {
                auto* beh = so->components()[k]->asBehaviour();
                if (!beh || !beh->loaded()) continue;
                if (!stays_[i].first.get() || !stays_[i].second.get()) return;
                beh->OverlapStay(Overlap{other->owner(), other, other->attachedBody(), self});
            }
        };
        deliver(a, b);
        // The callbacks on the first side may have removed either collider, so both are tested
        // again.
        if (stays_[i].first.get() && stays_[i].second.get()) deliver(b, a);
    }
}

Collider* PhysicsWorld::overlapPoint(Vec2 p, uint32_t layerMask) const {
    struct Q : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask;
        std::vector<Collider*> hits;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            // The shift binds tighter than the &, so this reads the bit of the collider's layer:
            // mask 8 accepts only layer 3. TestPoint is false for edge and chain shapes, which
            // have no inside.
            if (c && c->enabled() && (mask >> c->gameObject().layer() & 1u) && f->TestPoint(p))
                hits.push_back(c);
            return true;
        }
    } q;
    q.p = {p.x, p.y};
    q.mask = layerMask;
    b2AABB box;
    // The query takes a box, so the point gets a small margin. This only preselects fixtures;
    // TestPoint makes the exact decision.
    box.lowerBound = {p.x - 0.001f, p.y - 0.001f};
    box.upperBound = {p.x + 0.001f, p.y + 0.001f};
    b2world_->QueryAABB(&q, box);
    if (q.hits.empty()) return nullptr;
    // The broad phase has no stable order: pick the earliest created collider.
    return *std::min_element(q.hits.begin(), q.hits.end(), [](Collider* a, Collider* b) {
        return a->handle().index < b->handle().index;
    });
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius,
                                                   uint32_t layerMask) const {
    struct Q : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        uint32_t mask;
        std::vector<Collider*> hits;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!c || !c->enabled() || !(mask >> c->gameObject().layer() & 1u)) return true;
            // The box query also returns fixtures near the corners of the square, so the real
            // shapes are tested here. The search in hits lists a collider with several fixtures
            // once.
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()) &&
                std::find(hits.begin(), hits.end(), c) == hits.end())
                hits.push_back(c);
            return true;
        }
    } q;
    // The circle's own centre stays at zero; the transform places it in the world.
    q.circle.m_radius = radius;
    q.xf.SetIdentity();
    q.xf.p = {center.x, center.y};
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    b2world_->QueryAABB(&q, box);
    // The broad phase reports fixtures in no fixed order; sorting makes the result repeatable.
    std::sort(q.hits.begin(), q.hits.end(),
              [](Collider* a, Collider* b) { return a->handle().index < b->handle().index; });
    return q.hits;
}

// Two runs agree only if every enabled body matches bit for bit and in the same order.
uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        // Takes the exact bits, so even 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) {
            // Bytes go in from the lowest up, taken by shifting the value, so the machine's byte
            // order plays no part.
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    // Registration order keeps the hash independent of sorting by depth and of which handle
    // slots the bodies happened to reuse (that depends on every object ever freed).
    std::vector<RigidBody*> order(bodies_);
    std::sort(order.begin(), order.end(),
              [](RigidBody* a, RigidBody* b) { return a->seq_ < b->seq_; });
    for (RigidBody* rb : order) {
        b2Body* b = rb->body_;
        // Disabled bodies are left out, so enabling or disabling one changes the hash.
        if (!b || !b->IsEnabled()) continue;
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return h;
}

void PhysicsWorld::queueJoint(Joint* j) {
    // A joint already waiting is not added again, so it is tried once per step.
    for (auto& r : pendingJoints_)
        if (r.get() == j) return;
    pendingJoints_.push_back(j);
}

void PhysicsWorld::createQueuedJoints() {
    if (pendingJoints_.empty()) return;
    std::vector<Ref<Joint>> q;
    // Failed joints go back into pendingJoints_ during the loop, so the loop walks a separate
    // list. Each joint gets one try per step, and one whose Ref has become null drops out.
    q.swap(pendingJoints_);
    for (auto& r : q)
        if (Joint* j = r.get())
            if (!j->tryCreate()) pendingJoints_.push_back(r);
}

}  // namespace sf
