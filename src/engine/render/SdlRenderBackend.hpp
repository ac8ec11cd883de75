// The SDL back end: draw lists through SDL_RenderGeometry, text through SDL_ttf.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace sf {

class SdlRenderBackend : public RenderBackend {
  public:
    // Draws into an existing renderer (a window's), which stays the caller's to destroy.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    // Draws into a w x h software surface; needs no display and no video subsystem.
    // Null (with a logged message) when it cannot be made.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int w, int h);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    Vec2 outputSize() const override;
    void draw(const DrawList& list) override;
    void present() override;
    TextImage text(const std::string& utf8, int pixelHeight, bool bold) override;
    uint32_t createTexture(int w, int h) override;
    void updateTexture(uint32_t tex, const std::vector<uint32_t>& rgba, int w, int h) override;
    void destroyTexture(uint32_t tex) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;

    // Rendered strings kept; the least recently used one goes first.
    static constexpr size_t kTextCacheSize = 256;
    size_t cachedTextCount() const;
    // Whether a font was found (looked up on the first text request).
    bool hasFont();
    SDL_Renderer* renderer() const;
    // The SDL texture behind a texture id of a draw list (null when there is none).
    SDL_Texture* sdlTexture(uint32_t id) const;

  private:
    struct Impl;
    explicit SdlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
