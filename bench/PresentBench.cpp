// Draws duel frames into a real window and times their presentation:
//   DISPLAY=... bench_present [--frames N] [--renderer software|auto]
// "software" is SDL's software renderer (what headless screenshots under Xvfb use);
// "auto" is what the game's window asks for first (an accelerated renderer, else software).
// Run it with and without SDL_FRAMEBUFFER_ACCELERATION=0 to compare how the software
// renderer's frames reach the window.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DuelRig.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// User plus system time of the whole process so far, in seconds; only the difference between two
// calls is meaningful here.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);  // every thread: GL drivers draw on their own
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Passes everything on, timing present() on its own.
class TimedBackend : public sf::RenderBackend {
  public:
    // Keeps a reference only, so the wrapped backend must outlive this one.
    explicit TimedBackend(sf::RenderBackend& inner) : inner_(inner) {}
    sf::Vec2 outputSize() const override { return inner_.outputSize(); }
    void draw(const sf::DrawList& list) override { inner_.draw(list); }
    void present() override {
        Clock::time_point t0 = Clock::now();
        inner_.present();
        presentSeconds += Seconds(Clock::now() - t0);
    }
    sf::TextImage text(const std::string& utf8, int pixelHeight, bool bold) override {
        return inner_.text(utf8, pixelHeight, bold);
    }
    uint32_t createTexture(int w, int h) override { return inner_.createTexture(w, h); }
    void updateTexture(uint32_t tex, const std::vector<uint32_t>& rgba, int w, int h) override {
        inner_.updateTexture(tex, rgba, w, h);
    }
    void destroyTexture(uint32_t tex) override { inner_.destroyTexture(tex); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        return inner_.readPixels(rgba, w, h);
    }
    // A running total over all present() calls; main() sets it back to zero once the warm-up
    // frames are done.
    double presentSeconds = 0;

  private:
    sf::RenderBackend& inner_;
};

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The renderer goes before its window, and both before SDL shuts down. The null checks cover
    // the early returns in main(), where one or both were never created.
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Exit code 2 marks a bad command line, while main() returns 1 when the display, window or
// renderer cannot be had.
int Usage() {
    std::fprintf(stderr, "usage: bench_present [--frames N] [--renderer software|auto]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    std::string kind = "software";
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails the i + 1 test and ends up in Usage().
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc)
            kind = argv[++i];
        else
            return Usage();
    }
    // atoi() yields 0 for text that is not a number, so that is refused here too. A positive count
    // also keeps the per-frame divisions below away from zero.
    if (frames <= 0 || (kind != "software" && kind != "auto")) return Usage();

    // Declared before the rig and the backends, so it is destroyed after them and the renderer is
    // still there while they are torn down.
    Sdl sdl;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_present: no display (%s)\n", SDL_GetError());
        return 1;
    }
    sdl.window = SDL_CreateWindow("Stickfray bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  1280, 720, SDL_WINDOW_SHOWN);
    if (!sdl.window) {
        std::fprintf(stderr, "bench_present: no window (%s)\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = kind == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, flags);
    // Only "auto" may fall back; a failed "software" request goes straight to the error below.
    if (!sdl.renderer && kind == "auto")
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "bench_present: no renderer (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.renderer, &info);
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);

    // Constructing the rig loads the scenes and plays the warm-up, all before any timer starts.
    bench::DuelRig rig;
    sf::SdlRenderBackend window(sdl.renderer);
    TimedBackend timed(window);
    for (int i = 0; i < 10; ++i) {  // fonts, text textures, the first uploads
        rig.frame();
        rig.engine().render(timed);
    }
    // Drops the present time gathered during the warm-up, so that the total matches the frames
    // counted in wall.
    timed.presentSeconds = 0;
    double logic = 0, wall = 0;
    double cpu0 = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        // Emptying the queue keeps the window responsive. It happens before t0, so it is left out
        // of the wall times but still counts towards the process CPU time.
        while (SDL_PollEvent(&e)) {
        }
        Clock::time_point t0 = Clock::now();
        rig.frame();
        Clock::time_point t1 = Clock::now();
        rig.engine().render(timed);
        logic += Seconds(t1 - t0);
        // Covers the whole render call, including the present() that TimedBackend measures
        // separately; drawing is the difference between the two.
        wall += Seconds(Clock::now() - t1);
    }
    double cpu = CpuSeconds() - cpu0;
    double n = frames;
    // The same frame again and again: what getting a finished frame to the window costs.
    SDL_RenderPresent(sdl.renderer);
    // The timers start after one untimed present, so the loop measures repeated presents with no
    // drawing in between.
    Clock::time_point r0 = Clock::now();
    double rcpu0 = CpuSeconds();
    for (int i = 0; i < frames; ++i)
        SDL_RenderPresent(sdl.renderer);
    double again = Seconds(Clock::now() - r0), againCpu = CpuSeconds() - rcpu0;
    std::printf("video driver %s, renderer %s, SDL_FRAMEBUFFER_ACCELERATION=%s, %d frames:\n",
                SDL_GetCurrentVideoDriver(), info.name, hint ? hint : "(unset)", frames);
    // Totals in seconds become milliseconds per frame. With 120 frames, wall = 0.6 and
    // presentSeconds = 0.24, this prints draw 3 ms, present 2 ms and together 5 ms.
    std::printf(
        "  per frame: draw %.3f ms, present %.3f ms, together %.3f ms wall; "
        "process CPU %.3f ms (logic %.3f ms included)\n",
        (wall - timed.presentSeconds) / n * 1e3, timed.presentSeconds / n * 1e3, wall / n * 1e3,
        cpu / n * 1e3, logic / n * 1e3);
    std::printf("  presenting a finished frame again: %.3f ms wall, %.3f ms process CPU\n",
                again / n * 1e3, againCpu / n * 1e3);
    return 0;
}
