/*
 * Replays draw lists through an SDL renderer and owns the textures that those lists name by
 * number. Strings are turned into textures and cached while a list is being built; draw then runs
 * its batches in order and present shows the result. The frame counter that draw raises protects
 * the strings of the list under construction from eviction. On a software renderer opaque batches
 * take their own path, which fills large triangles as rectangles. Text and pixel textures share
 * one set of ids, and a flag keeps callers from changing or freeing cached text.
 */
#include "engine/render/SdlRenderBackend.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/render/TriangleRows.hpp"

namespace sf {

// geometry passes the vertices to SDL through a cast without converting them, so a change of
// layout must stop the build.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord), "uv offset");

namespace {

constexpr int kMaxTextureSide = 8192;
constexpr int kMaxTextHeight = 512;
// Opaque triangles covering more pixels than this are filled as rows when they can be (flat
// ones; shaded ones from the smaller size).
constexpr float kRowFillArea = 2048;
constexpr float kShadedRowFillArea = 256;

// Font files tried in order ($SF_FONT first); a missing weight falls back on the other.
const char* const kRegularFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
const char* const kBoldFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// Rounds to the nearest step: 0.5 gives 128. The negated test sends NaN to 0 as well, since
// converting it to an integer is undefined.
Uint8 Byte(float f) {
    if (!(f > 0)) return 0;
    if (f >= 1) return 255;
    return static_cast<Uint8>(f * 255.0f + 0.5f);
}

struct TextKey {
    std::string text;
    int height = 0;
    bool bold = false;
    bool operator==(const TextKey& o) const {
        return height == o.height && bold == o.bold && text == o.text;
    }
};
struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        // The shift leaves the lowest bit to the bold flag. Keys that collide are still told apart
        // by operator==.
        return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.height) << 1) ^
               static_cast<size_t>(k.bold);
    }
};

}  // namespace

struct SdlRenderBackend::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target, owned with the renderer
    // True only for the renderer made by CreateOffscreen. A renderer passed in is not destroyed
    // here, and its last list is kept for reading pixels.
    bool owned = false;

    struct Texture {
        SDL_Texture* texture;
        bool text;  // owned by the text cache
    };
    std::unordered_map<uint32_t, Texture> textures;
    // Starts at 1 because 0 stands for no texture.
    uint32_t nextId = 1;

    bool ttfStarted = false, fontsTried = false, warnedNoFont = false, warnedRender = false;
    bool warnedBatch = false;
    TTF_Font* fonts[2] = {nullptr, nullptr};  // regular, bold
    float heightPerPoint[2] = {1, 1};
    struct TextEntry {
        TextKey key;
        TextImage image;
        uint64_t frame;  // last frame that asked for it
    };
    uint64_t frame = 0;
    std::list<TextEntry> lru;  // most recently used first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> cache;
    TextKey probe;          // reused for lookups
    DrawList last;          // the last frame, redrawn to read a window's pixels
    bool software = false;  // SDL's own rasteriser: what is opaque is drawn without blending
    std::vector<FlatRect> rects;
    std::vector<SDL_Rect> sdlRects;

    // Order matters: textures go before the renderer that made them, fonts before TTF_Quit, and
    // the surface after the renderer that draws into it. A renderer passed in must therefore still
    // be alive at this point.
    ~Impl() {
        for (auto& t : textures)
            SDL_DestroyTexture(t.second.texture);
        for (TTF_Font*& f : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfStarted) TTF_Quit();
        if (owned && renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    uint32_t add(SDL_Texture* t, bool text) {
        // After the counter wraps round, this steps over 0 and over ids still in use.
        while (nextId == 0 || textures.count(nextId))
            ++nextId;
        uint32_t id = nextId++;
        textures[id] = {t, text};
        return id;
    }

    void drop(uint32_t id) {
        auto it = textures.find(id);
        if (it == textures.end()) return;
        SDL_DestroyTexture(it->second.texture);
        textures.erase(it);
    }

    TTF_Font* openFont(bool bold) {
        const char* env = std::getenv("SF_FONT");
        auto tryOpen = [&](const char* path) -> TTF_Font* {
            if (!path || !*path) return nullptr;
            // Size 100 is the reference at which loadFonts measures the line height; text sets the
            // real size before it renders.
            return TTF_OpenFont(path, 100);
        };
        if (TTF_Font* f = tryOpen(env)) return f;
        // Both lists need the same number of entries: only then is the conditional an array that
        // the loop can walk.
        for (const char* p : bold ? kBoldFonts : kRegularFonts)
            if (TTF_Font* f = tryOpen(p)) return f;
        return nullptr;
    }

    void loadFonts() {
        if (fontsTried) return;
        // Set before the attempt, so a failure is not repeated for each string.
        fontsTried = true;
        if (TTF_Init() != 0) {
            LogError(std::string("text disabled: TTF_Init failed: ") + TTF_GetError());
            warnedNoFont = true;
            return;
        }
        ttfStarted = true;
        for (int b = 0; b < 2; ++b)
            fonts[b] = openFont(b == 1);
        for (int b = 0; b < 2; ++b) {
            if (!fonts[b]) continue;
            int h = TTF_FontHeight(fonts[b]);
            // Line height per point of size: a height of 117 gives 1.17, and a request for 35
            // pixels then becomes size 30.
            heightPerPoint[b] = h > 0 ? static_cast<float>(h) / 100.0f : 1.0f;
        }
    }

    void drawList(const DrawList& list) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Byte(list.clearColor.r), Byte(list.clearColor.g),
                               Byte(list.clearColor.b), 255);
        SDL_RenderClear(renderer);
        const size_t nidx = list.indices.size();
        for (size_t i = 0; i < list.batches.size();) {
            const DrawBatch& b = list.batches[i];
            // SDL reads the index range straight from memory, so it is checked first. The error is
            // logged once, not in each frame.
            if (static_cast<size_t>(b.firstIndex) + b.indexCount > nidx) {
                if (!warnedBatch) LogError("draw list batch runs past its indices; skipped");
                warnedBatch = true;
                ++i;
                continue;
            }
            SDL_Texture* tex = nullptr;
            if (b.texture != 0) {
                auto it = textures.find(b.texture);
                if (it == textures.end()) {  // freed since the list was built
                    ++i;
                    continue;
                }
                tex = it->second.texture;
            }
            // The texture is not handed on, so opaque may be set only on a batch without one.
            if (software && b.opaque) {
                drawOpaque(list, b);
                ++i;
                continue;
            }
            // Blending costs nothing extra on a graphics card: neighbours with the same
            // texture go in one call.
            uint32_t count = b.indexCount;
            size_t next = i + 1;
            if (!software)
                for (; next < list.batches.size(); ++next) {
                    const DrawBatch& n = list.batches[next];
                    // Indices must follow on without a gap: a batch of 6 at 0 and one of 12 at 6
                    // become a single call of 18. A neighbour that overruns the indices ends the
                    // run and is dealt with when the outer loop reaches it.
                    if (n.texture != b.texture || n.firstIndex != b.firstIndex + count ||
                        static_cast<size_t>(n.firstIndex) + n.indexCount > nidx)
                        break;
                    count += n.indexCount;
                }
            geometry(list, tex, b.firstIndex, count);
            i = next;
        }
    }

    void geometry(const DrawList& list, SDL_Texture* tex, uint32_t first, uint32_t count) {
        // drawOpaque asks for empty ranges when two row-filled triangles are adjacent or the batch
        // ends with one.
        if (count == 0) return;
        const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
        // The whole vertex array is passed each time, so the indices need no shifting for a later
        // batch.
        if (SDL_RenderGeometry(renderer, tex, verts, static_cast<int>(list.vertices.size()),
                               list.indices.data() + first, static_cast<int>(count)) != 0 &&
            !warnedBatch) {
            LogError(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
            warnedBatch = true;
        }
    }

    // Software rendering: opaque triangles need no blending, and the large ones that change
    // colour only from row to row are filled as rectangles.
    void drawOpaque(const DrawList& list, const DrawBatch& b) {
        // Applies to the untextured triangles and to the rectangles alike; the blend mode is put
        // back at the end for the batches that follow.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const std::vector<int>& idx = list.indices;
        const int nverts = static_cast<int>(list.vertices.size());
        // Triangles from here up to the current one wait for a shared call. They are sent before a
        // row-filled one, which keeps the painting order: if only the third of five is filled as
        // rows, SDL gets the first two, then the rectangles, then the last two.
        uint32_t run = b.firstIndex;  // first triangle not drawn yet
        const uint32_t end = b.firstIndex + b.indexCount - b.indexCount % 3;
        for (uint32_t t = b.firstIndex; t < end; t += 3) {
            const int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
            // Also guards the vertex reads below. The triangle stays in the waiting range.
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nverts || i1 >= nverts || i2 >= nverts)
                continue;  // SDL refuses the call
            const DrawVertex &p = list.vertices[static_cast<size_t>(i0)],
                             &q = list.vertices[static_cast<size_t>(i1)],
                             &r = list.vertices[static_cast<size_t>(i2)];
            // Clipped to the output, so that parts off the screen do not count towards the size.
            float x0 = std::max(std::min({p.x, q.x, r.x}), 0.0f);
            float x1 = std::min(std::max({p.x, q.x, r.x}), static_cast<float>(w));
            float y0 = std::max(std::min({p.y, q.y, r.y}), 0.0f);
            float y1 = std::min(std::max({p.y, q.y, r.y}), static_cast<float>(h));
            // Shaded ones are worth it smaller: SDL divides per pixel for their colour.
            const bool flat =
                p.r == q.r && q.r == r.r && p.g == q.g && q.g == r.g && p.b == q.b && q.b == r.b;
            // A box of 40 by 40 covers 1600 pixels: a flat triangle of that size is left to SDL, a
            // shaded one is tried as rows. An empty or NaN box is left to SDL too.
            if (!(x1 > x0 && y1 > y0) ||
                (x1 - x0) * (y1 - y0) < (flat ? kRowFillArea : kShadedRowFillArea))
                continue;
            rects.clear();
            // A refusal leaves the triangle in the waiting range, to be drawn as geometry.
            if (!TriangleRows(p, q, r, w, h, rects)) continue;
            geometry(list, nullptr, run, t - run);
            run = t + 3;
            fillRects();
        }
        geometry(list, nullptr, run, b.firstIndex + b.indexCount - run);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void fillRects() {
        for (size_t i = 0; i < rects.size();) {
            size_t j = i + 1;
            // Neighbours of one colour share a call, as the draw colour is set once per call; the
            // rectangles keep their order.
            while (j < rects.size() && rects[j].sameColor(rects[i]))
                ++j;
            sdlRects.resize(j - i);
            for (size_t k = i; k < j; ++k)
                sdlRects[k - i] = {rects[k].x, rects[k].y, rects[k].w, rects[k].h};
            SDL_SetRenderDrawColor(renderer, rects[i].r, rects[i].g, rects[i].b, rects[i].a);
            SDL_RenderFillRects(renderer, sdlRects.data(), static_cast<int>(sdlRects.size()));
            i = j;
        }
    }
};

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
    impl_->renderer = renderer;
    if (!renderer) {
        LogError("render back end made without a renderer: nothing will be drawn");
        return;
    }
    SDL_RendererInfo info{};
    // If the query fails the renderer counts as a graphics one, and opaque batches go through the
    // ordinary path.
    impl_->software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        LogError("offscreen surface of " + std::to_string(w) + "x" + std::to_string(h) +
                 " refused");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        LogError(std::string("offscreen surface failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    // Returning here destroys impl, whose destructor frees the surface made above.
    if (!impl->renderer) {
        LogError(std::string("software renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    impl->owned = true;
    impl->software = true;
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

// Defined after Impl, because unique_ptr cannot delete an incomplete type.
SdlRenderBackend::~SdlRenderBackend() = default;

SDL_Renderer* SdlRenderBackend::renderer() const {
    return impl_->renderer;
}

SDL_Texture* SdlRenderBackend::sdlTexture(uint32_t id) const {
    auto it = impl_->textures.find(id);
    return it == impl_->textures.end() ? nullptr : it->second.texture;
}

Vec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    // A failed query gives 0 by 0 rather than a half-written size.
    if (impl_->renderer && SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0) w = h = 0;
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::draw(const DrawList& list) {
    if (!impl_->renderer) return;
    impl_->drawList(list);
    // Raised after drawing, so strings asked for from now on belong to the next list and those
    // used only by this one may be evicted.
    ++impl_->frame;
    if (!impl_->owned) impl_->last = list;  // storage is reused frame to frame
}

void SdlRenderBackend::present() {
    if (impl_->renderer) SDL_RenderPresent(impl_->renderer);
}

bool SdlRenderBackend::hasFont() {
    impl_->loadFonts();
    return impl_->fonts[0] || impl_->fonts[1];
}

size_t SdlRenderBackend::cachedTextCount() const {
    return impl_->lru.size();
}

TextImage SdlRenderBackend::text(const std::string& utf8, int pixelHeight, bool bold) {
    Impl& m = *impl_;
    if (utf8.empty() || !m.renderer) return {};
    pixelHeight = Clamp(pixelHeight, 1, kMaxTextHeight);
    m.probe.text = utf8;
    m.probe.height = pixelHeight;
    m.probe.bold = bold;
    auto hit = m.cache.find(m.probe);
    if (hit != m.cache.end()) {
        // Moving a node within a list leaves its iterator valid, so the map entry needs no change.
        m.lru.splice(m.lru.begin(), m.lru, hit->second);
        hit->second->frame = m.frame;
        return hit->second->image;
    }

    m.loadFonts();
    int slot = bold ? 1 : 0;
    // The other weight stands in for a missing one. If both are missing, the font is null and is
    // handled below.
    if (!m.fonts[slot]) slot = 1 - slot;
    TTF_Font* font = m.fonts[slot];
    TextImage img{0, static_cast<int>(utf8.size()) * pixelHeight * 6 / 10, pixelHeight};
    if (!font) {
        if (!m.warnedNoFont)
            LogWarning("no font found (tried $SF_FONT and DejaVu Sans): text is not drawn");
        m.warnedNoFont = true;
        return img;
    }
    int pt = static_cast<int>(static_cast<float>(pixelHeight) / m.heightPerPoint[slot] + 0.5f);
    TTF_SetFontSize(font, pt < 1 ? 1 : pt);
    // A regular face stands in for a missing bold one.
    TTF_SetFontStyle(font, bold && slot == 0 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    // White pixels take on the vertex colour when drawn, so one cached texture serves a string in
    // all its colours.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (utf8.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        // A wrap width of 0 breaks lines only at the newlines in the text.
        s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    } else {
        s = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(m.renderer, s) : nullptr;
    if (!t) {
        if (!m.warnedRender)
            LogWarning("cannot draw text \"" + utf8 + "\": " + std::string(SDL_GetError()));
        m.warnedRender = true;
        if (s) SDL_FreeSurface(s);
        // The failure is not cached: the next request for this string tries again, though the
        // warning is not repeated.
        return img;
    }
    img = {0, s->w, s->h};
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    img.texture = m.add(t, true);

    // Strings of the frame being built stay, even past the bound, until it is drawn.
    while (m.lru.size() >= kTextCacheSize && m.lru.back().frame != m.frame) {
        // Texture, map entry and list node go together. The node comes last because old refers
        // into it and its key is needed for the erase.
        Impl::TextEntry& old = m.lru.back();
        m.drop(old.image.texture);
        m.cache.erase(old.key);
        m.lru.pop_back();
    }
    m.lru.push_front({m.probe, img, m.frame});
    // The map and the list hold their own copies of the key, so probe is free for the next lookup.
    m.cache[m.probe] = m.lru.begin();
    return img;
}

uint32_t SdlRenderBackend::createTexture(int w, int h) {
    if (!impl_->renderer) return 0;
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        LogError("texture of " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return 0;
    }
    // Red sits in the lowest 8 bits of each 32-bit pixel in this format.
    SDL_Texture* t = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        LogError(std::string("texture creation failed: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Pixels written one by one show as written, not smeared into their neighbours.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return impl_->add(t, false);
}

void SdlRenderBackend::updateTexture(uint32_t tex, const std::vector<uint32_t>& rgba, int w,
                                     int h) {
    auto it = impl_->textures.find(tex);
    // Cached strings are refused, since their pixels must keep matching their key.
    if (it == impl_->textures.end() || it->second.text) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(it->second.texture, nullptr, nullptr, &tw, &th);
    // SDL will copy h rows of w * 4 bytes, so a shorter vector would be read past its end.
    if (tw != w || th != h || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        LogError("texture update of " + std::to_string(w) + "x" + std::to_string(h) +
                 " does not fit texture " + std::to_string(tex));
        return;
    }
    SDL_UpdateTexture(it->second.texture, nullptr, rgba.data(), w * 4);
}

void SdlRenderBackend::destroyTexture(uint32_t tex) {
    auto it = impl_->textures.find(tex);
    // Unknown ids, 0 among them, are ignored; text textures leave only through the cache.
    if (it != impl_->textures.end() && !it->second.text) impl_->drop(tex);
}

// For a window the last list is replayed with drawList and not draw, so the frame count and the
// stored list do not change. Textures freed since then are missing from the picture.
bool SdlRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    Impl& m = *impl_;
    w = h = 0;
    if (!m.renderer || SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    // A window's presented frame is gone from its back buffer: draw it again first.
    if (!m.owned) m.drawList(m.last);
    // Four bytes per pixel in the order red, green, blue, alpha, with rows packed without padding.
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) !=
        0) {
        LogError(std::string("reading pixels failed: ") + SDL_GetError());
        w = h = 0;
        return false;
    }
    return true;
}

}  // namespace sf
