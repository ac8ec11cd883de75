#include "engine/assets/DataCheck.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Bytes.hpp"
#include "engine/platform/Files.hpp"

namespace fs = std::filesystem;

namespace sf {

namespace {

constexpr const char* kStampFile = "checked-data";
constexpr size_t kStampsKept = 16;

uint64_t Mix(uint64_t h, const std::string& s) {
    return Fnv1a(s.data(), s.size(), h) * 1099511628211ull;
}

// What the check's answer depends on: the program (its size and time) and every file of the
// data folder (name, size and time).
std::string Fingerprint(const std::string& assetDir) {
    uint64_t h = kFnv1aBasis;
    struct stat st {};
    if (::stat("/proc/self/exe", &st) == 0)
        h = Mix(h, "exe " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
                       "." + std::to_string(st.st_mtim.tv_nsec));
    else
        return {};  // the program cannot be told apart from another build: always check
    std::error_code ec;
    h = Mix(h, fs::absolute(assetDir, ec).string());
    std::vector<std::string> entries;
    for (auto it = fs::recursive_directory_iterator(assetDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat fst {};
        if (::stat(it->path().c_str(), &fst) != 0) continue;
        entries.push_back(it->path().lexically_relative(assetDir).generic_string() + " " +
                          std::to_string(fst.st_mode) + " " + std::to_string(fst.st_size) + " " +
                          std::to_string(fst.st_mtim.tv_sec) + "." +
                          std::to_string(fst.st_mtim.tv_nsec));
    }
    if (ec) return {};
    std::sort(entries.begin(), entries.end());
    for (const std::string& e : entries)
        h = Mix(h, e);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::vector<std::string> Stamps(const std::string& file) {
    std::string text, why;
    std::vector<std::string> out;
    if (ReadOutsideFile(file, 64 << 10, text, why) != FileRead::Done) return out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.size() == 16 && line.find_first_not_of("0123456789abcdef") == std::string::npos)
            out.push_back(line);
    return out;
}

}  // namespace

DataCheck CheckGameData(const std::string& assetDir) {
    DataCheck result;
    std::unique_ptr<AssetLibrary> lib;
    try {
        lib = std::make_unique<AssetLibrary>(assetDir);
    } catch (const AssetError& e) {
        result.problems.push_back(e.what());
        return result;
    }
    std::set<std::string> names, paths;
    std::vector<AssetLibrary::Checked::Reference> open;
    bool scenesBuilt = true;
    for (const std::string& s : lib->sceneNames()) {
        ++result.scenes;
        AssetLibrary::Checked c;
        try {
            lib->validateScene(s, &c);
        } catch (const AssetError& e) {
            result.problems.push_back(e.what());
            scenesBuilt = false;
        }
        names.insert(c.names.begin(), c.names.end());
        paths.insert(c.paths.begin(), c.paths.end());
    }
    for (const std::string& t : lib->templateNames()) {
        ++result.templates;
        AssetLibrary::Checked c;
        try {
            lib->validateTemplate(t, &c);
        } catch (const AssetError& e) {
            result.problems.push_back(e.what());
        }
        // A template's objects may be what another template's "@Name" finds at run time.
        names.insert(c.names.begin(), c.names.end());
        open.insert(open.end(), c.openReferences.begin(), c.openReferences.end());
    }
    // References out of a template, into the scene it is placed in: "@Name" must name an
    // object of some scene or template, "/A/B" a path of some scene. (".." above a
    // template's root depends on where it is placed, and is left to the run.) Only when
    // every scene built: a broken one would make good references look dangling.
    for (const auto& r : scenesBuilt ? open : decltype(open)()) {
        std::string p = r.path.substr(0, r.path.rfind('#'));
        bool found = true;
        if (!p.empty() && p[0] == '@')
            found = names.count(p.substr(1)) != 0;
        else if (!p.empty() && p[0] == '/')
            found = paths.count(p.substr(1)) != 0;
        if (!found)
            result.problems.push_back(r.where + ": reference '" + r.path +
                                      "' names no object of any scene");
    }
    return result;
}

bool CheckGameDataOnce(const std::string& assetDir, const std::string& cacheDir,
                       std::string& error) {
    std::string print = Fingerprint(assetDir);
    std::string stampPath = cacheDir.empty() ? std::string() : cacheDir + "/" + kStampFile;
    if (!print.empty() && !stampPath.empty()) {
        std::vector<std::string> seen = Stamps(stampPath);
        if (std::find(seen.begin(), seen.end(), print) != seen.end()) return true;
    }
    DataCheck check = CheckGameData(assetDir);
    if (!check.ok()) {
        error = check.problems.front();
        if (check.problems.size() > 1)
            error += " (and " + std::to_string(check.problems.size() - 1) +
                     " more: stickfray --check-data lists them)";
        return false;
    }
    if (print.empty() || stampPath.empty()) return true;
    // Remember it, keeping a few other builds' and data folders' stamps.
    std::error_code ec;
    fs::create_directories(cacheDir, ec);
    FileLock lock(stampPath, FileLock::Exclusive);
    std::vector<std::string> seen = Stamps(stampPath);
    seen.erase(std::remove(seen.begin(), seen.end(), print), seen.end());
    seen.push_back(print);
    if (seen.size() > kStampsKept) seen.erase(seen.begin(), seen.end() - kStampsKept);
    std::string text;
    for (const std::string& s : seen)
        text += s + "\n";
    std::string why;
    if (!WriteFileAtomically(stampPath, text, why)) LogInfo("data check: not remembered: " + why);
    return true;
}

}  // namespace sf
