// The benchmarks' entry point: Google Benchmark's usual output, then the tick cost of the duel
// as a multiple of Box2D alone, from the medians of this run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps the usual console output and, on the side, the time of each benchmark in seconds, so that
// different benchmarks can be set against each other once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions only the median aggregate is stored; a benchmark run once has no
            // aggregates, so its single run stands in.
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!median && !single) continue;
            // The adjusted time is in the benchmark's own unit, and dividing by units per second
            // gives seconds: 2.5 ms / 1000 = 0.0025.
            double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            // Function name and arguments only, as in BM_HeadlessDemo/20000, without the suffixes
            // the library adds for options such as repetitions. The lookups below depend on this
            // form.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            seconds_[name] = r.GetAdjustedRealTime() / unit;
            cpuSeconds_[name] = r.GetAdjustedCPUTime() / unit;
        }
    }
    // Call it after the benchmarks have run. A figure whose benchmarks were filtered out or failed
    // is left out without a message.
    void printSummary() const {
        std::printf("\nmachine: %u cores\n", std::thread::hardware_concurrency());
        throughput();
        ratio("duel physics tick", "BM_DuelTick", "raw Box2D step", "BM_RawBox2DStep");
        ratio("duel logic per tick", "BM_DuelLogicPerTick", "raw Box2D step", "BM_RawBox2DStep");
        print("round reload (load)", "BM_RoundReload", seconds_, 1e3, "ms");
        print("round reload to first tick", "BM_RoundReloadToFirstTick", seconds_, 1e3, "ms");
        print("draw one duel frame, CPU", "BM_DrawDuelFrame", cpuSeconds_, 1e3, "ms");
        cpuRatio("duel frame", "BM_DrawDuelFrame", "SDL2 drawing as many triangles, opaque",
                 "BM_Sdl2Triangles/opaque/0");
        cpuRatio("duel frame", "BM_DrawDuelFrame", "SDL2 drawing as many triangles, blended",
                 "BM_Sdl2Triangles/blended/0");
        cpuRatio("one caught duel frame", "BM_DrawCaughtDuelFrame",
                 "SDL2 drawing its own triangles and blend modes", "BM_Sdl2CaughtDuelFrame");
    }

  private:
    // Ticks per second of whole headless runs (the run of one tick taken off), against steps
    // per second of Box2D alone on the same bodies.
    void throughput() const {
        auto one = seconds_.find("BM_HeadlessDemo/1"),
             many = seconds_.find("BM_HeadlessDemo/20000");
        auto raw = seconds_.find("BM_RawBox2DDemoStep");
        if (one == seconds_.end() || many == seconds_.end() || !(many->second > one->second))
            return;
        // The two runs differ by 19999 ticks, so the subtraction cancels the start-up: 0.5 s and
        // 20.499 s give 0.001 s per tick, printed as 1000 ticks/s and, divided by 50, as 20 x real
        // time.
        double perTick = (many->second - one->second) / 19999;
        std::printf(
            "headless computer-vs-computer: %.0f ticks/s (%.0f x real time), start-up %.1f ms\n",
            1 / perTick, 1 / perTick / 50, one->second * 1e3);
        if (raw == seconds_.end() || !(raw->second > 0)) return;
        // Step time over tick time is the share of Box2D's speed that the whole game reaches:
        // 0.0005 s against 0.001 s prints 0.50.
        std::printf(
            "raw Box2D of the same bodies: %.0f steps/s (%.0f x real time); throughput "
            "ratio %.2f\n",
            1 / raw->second, 1 / raw->second / 50, raw->second / perTick);
        auto cold = seconds_.find("BM_RawBox2DDemoStepInTurn");
        if (cold == seconds_.end() || !(cold->second > 0)) return;
        std::printf(
            "  the same steps taken one world after another (caches cold, as between the "
            "game's ticks): %.0f steps/s; ratio %.2f\n",
            1 / cold->second, cold->second / perTick);
    }
    // Unlike the ratio in throughput, this is cost over cost, so higher means slower: 30 us
    // against 20 us prints 1.50 x.
    void ratio(const char* what, const std::string& a, const char* base,
               const std::string& b) const {
        auto ia = seconds_.find(a), ib = seconds_.find(b);
        if (ia == seconds_.end() || ib == seconds_.end() || ib->second <= 0) return;
        std::printf("%s: %.2f us = %.2f x %s (%.2f us)\n", what, ia->second * 1e6,
                    ia->second / ib->second, base, ib->second * 1e6);
    }
    // The same comparison on CPU time, printed in milliseconds. The base must be above zero, as it
    // divides.
    void cpuRatio(const char* what, const std::string& a, const char* base,
                  const std::string& b) const {
        auto ia = cpuSeconds_.find(a), ib = cpuSeconds_.find(b);
        if (ia == cpuSeconds_.end() || ib == cpuSeconds_.end() || ib->second <= 0) return;
        std::printf("%s: %.3f ms CPU = %.2f x %s (%.3f ms)\n", what, ia->second * 1e3,
                    ia->second / ib->second, base, ib->second * 1e3);
    }
    static void print(const char* what, const std::string& name,
                      const std::map<std::string, double>& from, double scale, const char* unit) {
        auto it = from.find(name);
        if (it != from.end()) std::printf("%s: %.3f %s\n", what, it->second * scale, unit);
    }
    std::map<std::string, double> seconds_, cpuSeconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistake and ends the
    // program.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colours only on a terminal (the figures are often piped into a file).
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    // Passing the reporter here makes the library call its ReportRuns, which fills the maps
    // printSummary reads.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
