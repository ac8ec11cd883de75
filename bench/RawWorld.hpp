// A plain Box2D world holding a copy of the engine world's bodies, fixtures and joints at one
// moment. The engine's layer matrix becomes Box2D collision filters, so the copy collides the
// same pairs, and stepping it costs what the same scene costs Box2D alone.
#pragma once

#include <memory>
#include <vector>

class b2World;

namespace sf {
class PhysicsWorld;
}

namespace bench {

class RawWorld {
  public:
    static constexpr float kStep = 0.02f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit RawWorld(sf::PhysicsWorld& source);
    ~RawWorld();
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    void step();
    b2World& b2() { return *world_; }

    struct Counts {
        int dynamicBodies = 0;
        int staticBodies = 0;
        int kinematicBodies = 0;
        int fixtures = 0;
        int sensors = 0;
        int hinges = 0;
        int limitedHinges = 0;
        int otherJoints = 0;
        int skippedJoints = 0;  // kinds the copy does not know
        int layers = 0;         // distinct layers among the fixtures
    };
    const Counts& counts() const { return counts_; }
    // Touching contacts right now (after a step).
    int touchingContacts() const;

  private:
    class LayerFilter;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    Counts counts_;
};

// Steps the copies in turn, `each` steps on one copy before the next, one step per iteration
// of the benchmark `state`.
template <class State>
void StepInTurn(State& state, const std::vector<std::unique_ptr<RawWorld>>& copies, size_t each) {
    size_t i = 0;
    for (auto _ : state) {
        copies[(i / each) % copies.size()]->step();
        ++i;
    }
}

}  // namespace bench
