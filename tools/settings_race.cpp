// Many instances of the game saving into one data folder at once, as when a player opens
// several windows: every save must succeed, a reader must never find settings.json empty or
// partial, an instance starting meanwhile must read it whole, and the file left at the end
// must be one instance's whole last save.
//
//   stickfray_settings_race [--instances N] [--seconds S] [--dir DIR]
//
// N writer processes (default 20) save a record of their own for S seconds (default 60);
// two more processes read the file raw and start fresh stores on it meanwhile. Prints the
// counts; exits 1 when anything went wrong.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// "id:seq:" then a body that depends on both, so a record cut or mixed is seen.
std::string Record(int id, long seq) {
    std::string head = std::to_string(id) + ":" + std::to_string(seq) + ":";
    std::string body;
    for (int i = 0; i < 500; ++i)
        body += static_cast<char>('a' + (id * 7 + seq * 13 + i) % 26);
    return head + body;
}

bool ParseRecord(const std::string& r, int& id, long& seq) {
    if (std::sscanf(r.c_str(), "%d:%ld:", &id, &seq) != 2) return false;
    return r == Record(id, seq);
}

struct Counts {
    long saves = 0, failedSaves = 0;
    long reads = 0, badReads = 0;
    long starts = 0, badStarts = 0;
    long lastSeq = 0;
};

void WriteCounts(const fs::path& file, const Counts& c) {
    std::ofstream(file) << c.saves << " " << c.failedSaves << " " << c.reads << " " << c.badReads
                        << " " << c.starts << " " << c.badStarts << " " << c.lastSeq << "\n";
}

Counts ReadCounts(const fs::path& file) {
    Counts c;
    std::ifstream(file) >> c.saves >> c.failedSaves >> c.reads >> c.badReads >> c.starts >>
        c.badStarts >> c.lastSeq;
    return c;
}

int Writer(const std::string& path, int id, Clock::time_point end, const fs::path& out) {
    sf::Settings s(path);
    Counts c;
    while (Clock::now() < end) {
        ++c.lastSeq;
        ++c.saves;
        if (!s.setString("record", Record(id, c.lastSeq))) ++c.failedSaves;
    }
    WriteCounts(out, c);
    return 0;
}

// Reads the file as any other program would, and starts fresh stores on it.
int Reader(const std::string& path, Clock::time_point end, const fs::path& out, bool starts) {
    Counts c;
    while (Clock::now() < end) {
        if (starts) {
            sf::Settings s(path);
            ++c.starts;
            int id;
            long seq;
            if (!s.setAside().empty() || !ParseRecord(s.getString("record", ""), id, seq)) {
                ++c.badStarts;
                std::fprintf(stderr, "a starting instance found no whole record\n");
            }
            continue;
        }
        std::ifstream f(path, std::ios::binary);
        if (!f) continue;  // between two renames there is always a file: count it below
        std::stringstream ss;
        ss << f.rdbuf();
        ++c.reads;
        nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
        int id;
        long seq;
        bool whole = !j.is_discarded() && j.contains("strings") &&
                     j["strings"].contains("record") && j["strings"]["record"].is_string() &&
                     ParseRecord(j["strings"]["record"].get<std::string>(), id, seq);
        if (!whole) {
            ++c.badReads;
            std::fprintf(stderr, "a reader found a %s file\n",
                         ss.str().empty() ? "empty" : "partial");
        }
    }
    WriteCounts(out, c);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int instances = 20;
    double seconds = 60;
    std::string dirArg;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--instances" && i + 1 < argc) {
            instances = std::atoi(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--dir" && i + 1 < argc) {
            dirArg = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: stickfray_settings_race [--instances N] [--seconds S] "
                         "[--dir DIR]\n");
            return 2;
        }
    }
    if (instances < 1 || instances > 200 || !(seconds > 0)) {
        std::fprintf(stderr, "stickfray_settings_race: 1..200 instances, seconds above 0\n");
        return 2;
    }
    sf::SetLogQuiet(true);
    fs::path dir = dirArg;
    bool own = dir.empty();
    if (own) {
        std::string tmpl = (fs::temp_directory_path() / "sf-race-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 1;
        dir = tmpl;
    }
    fs::path results = dir / "results";
    fs::create_directories(results);
    const std::string path = (dir / "settings.json").string();
    // A first record, so that readers always have one to find.
    sf::Settings(path).setString("record", Record(0, 0));

    auto end = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<pid_t> kids;
    for (int k = 0; k < instances + 2; ++k) {
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            fs::path out = results / std::to_string(k);
            int code = k < instances ? Writer(path, k + 1, end, out)
                                     : Reader(path, end, out, k == instances + 1);
            std::fflush(nullptr);
            _exit(code);
        }
        kids.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    Counts total;
    std::vector<long> lastSeq(static_cast<size_t>(instances) + 1, 0);
    for (int k = 0; k < instances + 2; ++k) {
        Counts c = ReadCounts(results / std::to_string(k));
        total.saves += c.saves;
        total.failedSaves += c.failedSaves;
        total.reads += c.reads;
        total.badReads += c.badReads;
        total.starts += c.starts;
        total.badStarts += c.badStarts;
        if (k < instances) lastSeq[static_cast<size_t>(k) + 1] = c.lastSeq;
    }
    sf::Settings final(path);
    int id = -1;
    long seq = -1;
    bool finalWhole = final.setAside().empty() &&
                      ParseRecord(final.getString("record", ""), id, seq) && id >= 1 &&
                      id <= instances && seq == lastSeq[static_cast<size_t>(id)];
    int corrupt = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos ||
            e.path().filename().string().find(".tmp") != std::string::npos)
            ++corrupt;
    std::printf(
        "instances %d, %.0f s: %ld saves, %ld failed; %ld raw reads, %ld empty or partial; "
        "%ld instance starts, %ld without a whole record; files set aside or left "
        "behind: %d; final file: %s\n",
        instances, seconds, total.saves, total.failedSaves, total.reads, total.badReads,
        total.starts, total.badStarts, corrupt,
        finalWhole
            ? ("instance " + std::to_string(id) + "'s last save (" + std::to_string(seq) + ")")
                  .c_str()
            : "NOT one instance's last save");
    ok = ok && total.failedSaves == 0 && total.badReads == 0 && total.badStarts == 0 &&
         corrupt == 0 && finalWhole && total.saves > 0 && total.reads > 0;
    if (own) fs::remove_all(dir);
    return ok ? 0 : 1;
}
