// Drawable components: sprites, text labels, line strips, particle emitters, writable
// textures, screen images (the on-screen controls) and the orthographic camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Art.hpp"

namespace sf {

// Draw order: by sorting layer, then order, then creation.
struct SortKey {
    int sortingLayer = 0;  // index in the project's sorting layers ("Background", "Default", ...)
    int order = 0;
};

class Sprite : public Component {
  public:
    ArtPtr art;
    Color color = Color::White();  // tint, multiplied into the art's colours
    bool flipX = false, flipY = false;
    bool enabled = true;
    SortKey sort;
    const char* kindName() const override { return "Sprite"; }
    static void Describe(TypeBuilder<Sprite>& t);
};

enum class TextAlign { Left, Center, Right };

// World-space text. `fontSize` is in points; one point is `pointSize` world units tall.
class TextLabel : public Component {
  public:
    std::string text;
    Color color = Color::White();
    float fontSize = 24;
    float pointSize = 0.04f;
    bool bold = true;
    TextAlign align = TextAlign::Center;
    bool enabled = true;
    SortKey sort;
    const char* kindName() const override { return "TextLabel"; }
    static void Describe(TypeBuilder<TextLabel>& t);
};

class LineStrip : public Component {
  public:
    std::vector<Vec3> points;
    bool useWorldSpace = false;  // false: points are in the object's frame
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool enabled = true;
    SortKey sort;
    const char* kindName() const override { return "LineStrip"; }
    static void Describe(TypeBuilder<LineStrip>& t);
    int pointCount() const { return static_cast<int>(points.size()); }
    void setPointCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void setPoint(int i, Vec3 p) {
        if (i >= 0 && i < pointCount()) points[static_cast<size_t>(i)] = p;
    }
};

// Particles simulated on the frame clock (they are looks only, never game state).
class ParticleEmitter : public Component {
  public:
    // Authored look.
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float startSizeMin = 0.1f, startSizeMax = 0.1f;
    float startSpeedMin = 1, startSpeedMax = 1;
    float startLifetime = 0.5f;
    // Largest start values a particle takes (0: no limit). A size or speed range reaching
    // past its limit is scaled down to end there, so its spread is kept: an effect whose
    // start values a behaviour sets from a strength (a hit's sparks) stays within its looks.
    float sizeLimit = 0, speedLimit = 0, lifetimeLimit = 0;
    float gravity = 0;      // world units per second squared, downwards
    float drag = 0;         // per second
    float spread = 360;     // degrees around the object's up axis
    int burst = 20;         // particles emitted at play
    float rate = 0;         // particles per second while playing (0: burst only)
    float duration = 0.2f;  // seconds of emission
    bool loop = false;
    bool playOnEnable = true;
    bool trail = true;
    Color trailColor = Color(1, 1, 0.6f, 0.6f);
    float trailLength = 0.06f;  // seconds of motion the trail covers
    SortKey sort;

    const char* kindName() const override { return "ParticleEmitter"; }
    static void Describe(TypeBuilder<ParticleEmitter>& t);
    void play();
    void stop();
    void clear();
    bool isPlaying() const { return playing_; }
    void onActiveChanged(bool active) override;
    // Advances the simulation by a frame (the world's particle system calls it once per
    // logic frame, with the scaled frame time so that a paused game freezes its particles).
    // Particles use their own random source, never the run's: looks must not change the match.
    void simulate(float dt);
    // Room for what the authored values emit at most, so that playing does not allocate.
    void reserveRoom();

    struct Particle {
        Vec2 pos, vel;
        float size;
        float age, life;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Most particles one emitter keeps alive; more are not emitted.
    static constexpr size_t kMaxParticles = 4096;
    // True while emitting; isPlaying() stays true until the last particle has died.
    bool isEmitting() const { return emitting_; }

  private:
    friend class ParticleSystem;
    void emit(int n);
    float lifetime() const;  // of a particle emitted now, seconds
    float random01();
    bool listed_ = false;  // in the world's particle system
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool pendingBurst_ = false;
    bool warnedFull_ = false;
    float emitTime_ = 0;
    float emitCarry_ = 0;
};

// A texture the game writes pixel by pixel, drawn as a quad of `size` world units.
class WritableTexture : public Component {
  public:
    int width = 0, height = 0;
    Vec2 size{1, 1};
    bool enabled = true;
    SortKey sort;
    const char* kindName() const override { return "WritableTexture"; }
    static void Describe(TypeBuilder<WritableTexture>& t);
    void resize(int w, int h);
    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    // Makes the written pixels visible.
    void apply() { ++version_; }
    // RGBA8, row 0 at top; each word holds red in its low byte (see PackRgba8).
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint64_t version() const { return version_; }
    uint32_t backendTexture = 0;
    uint64_t uploadedVersion = 0;
    int backendWidth = 0, backendHeight = 0;  // size of backendTexture
    // Largest width or height accepted by resize().
    static constexpr int kMaxSide = 4096;

  private:
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 1;
    bool warnedRange_ = false;
};

// One RGBA8 pixel in a word: red in the low byte, alpha in the high byte.
uint32_t PackRgba8(Color c);
Color UnpackRgba8(uint32_t p);

// An image of the on-screen interface, placed in canvas units (the screen in pixels divided
// by the interface scale) by anchors and a pivot, as on a layout canvas.
class ScreenImage : public Component {
  public:
    ArtPtr art;  // drawn stretched over the rectangle; a plain rectangle when null
    Color color = Color::White();
    bool enabled = true;
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;  // pivot relative to the anchor point
    Vec2 sizeDelta{100, 100};
    int order = 0;
    const char* kindName() const override { return "ScreenImage"; }
    static void Describe(TypeBuilder<ScreenImage>& t);

    // The rectangle in canvas units (origin bottom left, y up), given the canvas size.
    struct Rect {
        float x, y, w, h;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Rect rect(Vec2 canvas) const;
    // The parent rectangle: the nearest ancestor's ScreenImage, else the canvas.
    Rect parentRect(Vec2 canvas) const;
    // World corners of the rectangle in canvas units: bottom-left, top-left, top-right,
    // bottom-right.
    void corners(Vec2 canvas, Vec2 out[4]) const;
    // Sets the pivot keeping the rectangle where it is on screen.
    void setPivotKeepRect(Vec2 p, Vec2 canvas);
    // Sets both anchors keeping the rectangle where it is on screen.
    void setAnchorsKeepRect(Vec2 a, Vec2 canvas);
    // Places the pivot at a canvas point.
    void setPivotPosition(Vec2 canvasPoint, Vec2 canvas);
    Vec2 pivotPosition(Vec2 canvas) const;
    // A canvas point relative to the pivot, in canvas units; false when outside the canvas.
    bool canvasToLocal(Vec2 canvasPoint, Vec2 canvas, Vec2& local) const;
    // The object's local scale and rotation (and those of parent images) act about the
    // pivot on what corners() and canvasToLocal() see; rect() is the layout rectangle.
    Vec2 layoutToCanvas(Vec2 p, Vec2 canvas) const;
    Vec2 canvasToLayout(Vec2 p, Vec2 canvas) const;
};

class Camera : public Component {
  public:
    float viewSize = 5;  // half the view height, world units
    Color background = Color(0.2f, 0.3f, 0.5f, 1);
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
    int depth = 0;                       // cameras draw in depth order
    bool clear = true;                   // fill the background first
    // Added to the view's centre when drawing only (a screen shake): the camera's position,
    // what it sees for the game and screenToWorld() do not change.
    Vec2 drawOffset;
    const char* kindName() const override { return "Camera"; }
    static void Describe(TypeBuilder<Camera>& t);

    // The view is centred on the object's world position; its rotation is not used.
    Vec2 screenToWorld(Vec2 screenPx, Vec2 screenSize) const;
    Vec2 worldToScreen(Vec2 world, Vec2 screenSize) const;
    // Pixels per world unit at the given screen height.
    float pixelsPerUnit(Vec2 screenSize) const {
        return screenSize.y / (2 * (viewSize > kMinViewSize ? viewSize : kMinViewSize));
    }
    static constexpr float kMinViewSize = 1e-3f;
};

}  // namespace sf
