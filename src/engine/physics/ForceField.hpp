// Force fields acting on the bodies that overlap their object's trigger colliders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"

namespace sf {

// A field that acts on the bodies overlapping its object's trigger colliders.
class ForceField : public Component {
  public:
    float forceMagnitude = 0;
    uint32_t layerMask = 0xFFFFFFFFu;  // bit n: layer n is affected
    bool enabled = true;
    ~ForceField() override;
    void onActiveChanged(bool active) override;
    bool affectsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (layerMask >> layer) & 1u;
    }
    // Force on a body whose centre is at `bodyPos`.
    virtual Vec2 forceOn(Vec2 bodyPos) const = 0;
};

// Pushes bodies away from the field's centre (negative magnitude pulls them in).
class RadialField : public ForceField {
  public:
    const char* kindName() const override { return "RadialField"; }
    static void Describe(TypeBuilder<RadialField>& t);
    Vec2 forceOn(Vec2 bodyPos) const override;
};

// Pushes bodies in a fixed direction.
class AreaField : public ForceField {
  public:
    float forceAngle = 0;         // degrees
    bool useGlobalAngle = false;  // false: relative to the object's rotation
    const char* kindName() const override { return "AreaField"; }
    static void Describe(TypeBuilder<AreaField>& t);
    Vec2 forceOn(Vec2 bodyPos) const override;
};

}  // namespace sf
