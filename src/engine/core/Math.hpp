// Small value types shared by the whole game: 2D/3D vectors, colours, 2D poses.
#pragma once

#include <cmath>
#include <cstdint>

namespace sf {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 1.0f / 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    // Exact comparison with no tolerance, so results of different arithmetic may differ in the
    // last bit; a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Exact test: a tiny non-zero vector is not zero here, although normalized() returns zero for
    // it.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    // Unit vector, or zero for a vector too short to normalise.
    Vec2 normalized() const {
        float m = magnitude();
        // The threshold avoids dividing by zero or by a length that is mostly rounding error. A
        // NaN length fails the comparison too and gives zero.
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    bool finite() const { return std::isfinite(x) && std::isfinite(y); }
};
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counterclockwise of a with y pointing up: (1, 0) and (0, 1) give 1.
// Swapping the arguments flips the sign; parallel vectors give 0.
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).magnitude();
}
// Angle of a vector in degrees, from atan2(y, x).
inline float AngleDeg(Vec2 v) {
    // (0, 1) gives about 90 and (0, -1) about -90. A zero vector gives an angle too, not an error.
    return std::atan2(v.y, v.x) * kRadToDeg;
}
// A turn by `deg` degrees, its cosine and sine worked out once for any number of vectors.
struct Turn {
    float c, s;
    explicit Turn(float deg) {
        float r = deg * kDegToRad;
        c = std::cos(r);
        s = std::sin(r);
    }
    // Positive degrees turn x towards y: Turn(90) takes (1, 0) to about (0, 1), with a small
    // rounding error.
    Vec2 operator()(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
};
inline Vec2 Rotate(Vec2 v, float deg) {
    return Turn(deg)(v);
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes wherever a Vec3 is expected, with z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(Vec3 o) const { return !(*this == o); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    // Channel by channel, alpha included, so White() leaves a colour unchanged.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// t is not clamped in any of the Lerps: from 0 to 10, t = 1.5 gives 15.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// Wraps an angle in degrees to (-180, 180].
inline float WrapDeg(float a) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so a single correction
    // is enough: 270 becomes -90, and -180 becomes 180.
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// A 2D similarity-with-shear pose: world = pos + R(rot) * (scale * local).
struct Pose2 {
    Vec2 pos;
    float rot = 0;     // degrees
    Vec2 scale{1, 1};  // may be negative (mirroring)

    // Scale comes before rotation. With pos (10, 0), rot 90 and scale (2, 1), the point (1, 0)
    // becomes (2, 0), then (0, 2), and ends at about (10, 2).
    Vec2 apply(Vec2 p) const { return pos + Rotate({p.x * scale.x, p.y * scale.y}, rot); }
    // Leaves pos out, since a direction has no place; scale still applies, so the length can
    // change.
    Vec2 applyDir(Vec2 d) const { return Rotate({d.x * scale.x, d.y * scale.y}, rot); }
    Vec2 inverseApply(Vec2 w) const { return inverseApply(w, Turn(-rot)); }
    // The same with the turn back, Turn(-rot), worked out already.
    Vec2 inverseApply(Vec2 w, const Turn& back) const {
        // Undoes apply() in reverse order: position, rotation, then scale. In the example above,
        // (10, 2) becomes (0, 2), then (2, 0), then (1, 0). `back` must match the current rot, or
        // the result is wrong.
        Vec2 l = back(w - pos);
        // A zero scale flattens that axis, so its local coordinate cannot be recovered; 0 stands
        // in and avoids a division by zero.
        return {scale.x != 0 ? l.x / scale.x : 0, scale.y != 0 ? l.y / scale.y : 0};
    }
};

}  // namespace sf
