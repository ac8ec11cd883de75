// Vector art: sprites are lists of filled primitives authored as data, tessellated once
// into triangles and drawn crisp at any size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace sf {

struct Primitive {
    enum Kind {
        Polygon,    // points (any simple polygon, convex or not)
        Circle,     // center, radius
        Ellipse,    // center, size (full width, height)
        Capsule,    // a, b, radius
        RoundRect,  // center, size, radius (corner)
        Ring,       // center, radius (outer), width
        Polyline,   // points, width: a stroked open line with round joints
        Arc,        // center, radius, width, angle0, angle1 (degrees): a stroked arc
    };
    Kind kind = Polygon;
    std::vector<Vec2> points;
    Vec2 center;
    Vec2 a, b;
    Vec2 size{1, 1};
    float radius = 0.5f;
    float width = 0.1f;
    float angle0 = 0, angle1 = 360;
    float rotation = 0;  // degrees, about `center` (RoundRect, Ellipse)
    Color color = Color::White();
    // Optional linear gradient: `color` at gradientFrom, `color2` at gradientTo (local).
    bool gradient = false;
    Color color2 = Color::White();
    Vec2 gradientFrom{0, -0.5f}, gradientTo{0, 0.5f};
};

struct ArtVertex {
    Vec2 pos;
    Color color;
};

// Triangles of one piece of art, in the art's own units.
struct Mesh {
    std::vector<ArtVertex> vertices;
    std::vector<int> indices;
    // Closed or open outline loops of every primitive, used to draw a one-pixel soft edge
    // (anti-aliasing) whose width depends on the on-screen size.
    struct Edge {
        Vec2 p;       // point on the outline
        Vec2 normal;  // outward unit normal (averaged at corners)
        Color color;
    };
    std::vector<std::vector<Edge>> outlines;
    Vec2 boundsMin, boundsMax;
    // Triangles and outlines of each primitive in drawing order, so that a primitive's soft
    // edge is drawn before the primitives above it.
    struct Part {
        int firstIndex = 0, indexCount = 0;
        int firstOutline = 0, outlineCount = 0;
        int firstVertex = 0, vertexCount = 0;
        size_t primitive = 0;  // index in the art's primitives
        bool opaque = false;   // every vertex colour has alpha 1
    };
    std::vector<Part> parts;
    // Farthest a curve strays from its chords, in the art's units.
    float chordError = 0;
};

struct Art {
    std::string name;
    std::vector<Primitive> primitives;
    Mesh mesh;  // filled by Tessellate
    // The coarsest mesh whose curves stay within a fraction of a pixel at this scale: small
    // on screen, a few chords draw the same picture as many. Coarser meshes (ever fewer
    // segments per curve) are made the first time they are asked for.
    const Mesh& meshFor(float pixelsPerUnit) const;

    struct Coarser;  // shared by copies of the same art
    std::shared_ptr<Coarser> coarser;
};

// Builds the meshes of `art` from its primitives (called once when art is loaded).
void Tessellate(Art& art);
// The same for many pieces of art, on a few threads.
void TessellateAll(const std::vector<std::shared_ptr<Art>>& art);

using ArtPtr = std::shared_ptr<const Art>;

}  // namespace sf
