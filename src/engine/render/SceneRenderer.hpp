// Draws the world through its cameras into a back end.
//
// Bodies are drawn at their pose interpolated between the last two physics states (alpha
// 0..1), so 50 Hz physics looks smooth at any display rate. Objects on the interface layer
// are drawn by cameras whose culling mask includes it (the fixed HUD camera); screen images
// are drawn last, over everything, in canvas space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Painter.hpp"

namespace sf {

class World;
class Camera;
class Component;
class GameObject;
class ScreenImage;

// The interface canvas: the screen divided by a scale that keeps 720 canvas units of height.
struct Canvas {
    static constexpr float kReferenceHeight = 720.0f;
    static float Scale(Vec2 screenPx) {
        return screenPx.y > 0 ? screenPx.y / kReferenceHeight : 1.0f;
    }
    static Vec2 Size(Vec2 screenPx) { return screenPx / Scale(screenPx); }
    // Screen pixel (y down) to canvas point (y up).
    static Vec2 FromScreen(Vec2 px, Vec2 screenPx) {
        float s = Scale(screenPx);
        return {px.x / s, (screenPx.y - px.y) / s};
    }
    static Vec2 ToScreen(Vec2 c, Vec2 screenPx) {
        float s = Scale(screenPx);
        return {c.x * s, screenPx.y - c.y * s};
    }
};

class SceneRenderer {
  public:
    // Room for the drawables of the busiest scene, so that a frame does not allocate.
    explicit SceneRenderer(RenderBackend& backend) : backend_(backend), painter_(list_) {
        items_.reserve(4096);
        sorted_.reserve(4096);
    }
    // Builds the frame's draw list, draws and presents it. Drawing changes nothing it draws
    // (the frames advance particles).
    void render(World& world, float alpha);
    const DrawList& lastList() const { return list_; }
    RenderBackend& backend() { return backend_; }

  private:
    enum class Kind : uint8_t { Sprite, Text, Line, Particles, Texture };
    struct Node {  // an object on the current path of the visit
        GameObject* object;
        Pose2 pose;  // interpolated world pose
        int image;   // nearest screen image at or above, -1 for none
    };
    struct Item {
        Component* component;
        Kind kind;
        int layer;
        int sortingLayer, order;
        Pose2 pose;
    };
    struct View {
        Camera* camera;
        Vec2 center;
        uint32_t seq;
    };
    struct Image {
        ScreenImage* image;
        int parent;  // index in images_, -1 for none
        int depth;
    };

    void visit(GameObject* g);
    void drawItem(const Item& item, const Affine& view, float ppu);
    void drawText(const Item& item, const Affine& view);
    void drawLine(const Item& item, const Affine& view, float ppu);
    void drawParticles(const Item& item, const Affine& view, float ppu);
    void drawTexture(const Item& item, const Affine& view);
    void drawImages();
    bool imageBefore(int a, int b) const;

    RenderBackend& backend_;
    DrawList list_;
    Painter painter_;
    float alpha_ = 1;
    // Per-frame buffers, kept to reuse their storage.
    std::vector<Node> stack_;
    std::vector<Item> items_;
    std::vector<uint32_t> sorted_;
    std::vector<View> cameras_;
    std::vector<Image> images_;
    std::vector<uint32_t> imageOrder_;
    std::vector<Vec2> linePts_;
    std::vector<float> lineWidths_;
    std::vector<Color> lineColors_;
};

}  // namespace sf
