// What a frame draws, in screen pixels, and the back ends that draw it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace sf {

// Same layout as SDL_Vertex, so a back end can hand the arrays to SDL unchanged.
struct DrawVertex {
    float x, y;  // screen pixels, y down
    uint8_t r, g, b, a;
    float u, v;  // texture coordinates (ignored without texture)
};
static_assert(sizeof(DrawVertex) == 20, "DrawVertex must match SDL_Vertex");

struct DrawBatch {
    uint32_t texture = 0;  // 0: untextured
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Every triangle is untextured and fully opaque: it hides what is under it, so a back end
    // may draw it without blending.
    bool opaque = false;
};

struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Starts (or continues) a batch with the given texture and returns the first vertex index.
    // `opaque` promises untextured triangles whose every vertex has alpha 1.
    int begin(uint32_t texture, bool opaque = false) {
        opaque = opaque && texture == 0;
        if (batches.empty() || batches.back().texture != texture ||
            batches.back().opaque != opaque) {
            if (!batches.empty() && batches.back().indexCount == 0) batches.pop_back();
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0, opaque});
        }
        return static_cast<int>(vertices.size());
    }
    void vertex(float x, float y, Color c, float u = 0, float v = 0);
    void index(int i) {
        indices.push_back(i);
        batches.back().indexCount++;
    }
    void quad(int a, int b, int c, int d) {
        index(a), index(b), index(c);
        index(a), index(c), index(d);
    }
};

struct TextImage {
    uint32_t texture = 0;       // 0 when text cannot be drawn (no font, null back end)
    int width = 0, height = 0;  // pixels
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Size of the drawing surface in pixels.
    virtual Vec2 outputSize() const = 0;
    virtual void draw(const DrawList& list) = 0;
    virtual void present() = 0;
    // White text on transparent, cached by the back end; tint it with vertex colours.
    virtual TextImage text(const std::string& utf8, int pixelHeight, bool bold) = 0;
    virtual uint32_t createTexture(int w, int h) = 0;
    // `rgba` holds one word per pixel, red in the low byte (PackRgba8), row 0 at top.
    virtual void updateTexture(uint32_t tex, const std::vector<uint32_t>& rgba, int w, int h) = 0;
    // Frees a texture made by createTexture (0 and unknown ids are ignored).
    virtual void destroyTexture(uint32_t /*tex*/) {}
    // Reads the last drawn frame as RGBA8 rows, top first.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) = 0;
};

// Draws nothing (headless runs without screenshots).
class NullRenderBackend : public RenderBackend {
  public:
    explicit NullRenderBackend(Vec2 size) : size_(size) {}
    Vec2 outputSize() const override { return size_; }
    void draw(const DrawList&) override {}
    void present() override {}
    TextImage text(const std::string& utf8, int pixelHeight, bool) override {
        return {0, static_cast<int>(utf8.size()) * pixelHeight * 6 / 10, pixelHeight};
    }
    uint32_t createTexture(int, int) override { return 0; }
    void updateTexture(uint32_t, const std::vector<uint32_t>&, int, int) override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

  private:
    Vec2 size_;
};

// Writes RGBA8 pixels as a PNG file. Returns false (with a message) on failure.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
              std::string* error = nullptr);

}  // namespace sf
