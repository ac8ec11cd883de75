/*
 * Reads a text file of controller mappings and hands the lines that suit this system to SDL one by
 * one, counting what it took and refused. One string, `why`, carries the first trouble found
 * through the whole load: while it is empty the work goes on, and at the end it decides between a
 * warning and a plain log line. A missing file is no trouble and returns early without a message.
 */
#include "engine/input/ControllerMappings.hpp"

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

namespace sf {

namespace {

// The line's "platform:" field, or empty.
std::string PlatformOf(const std::string& line) {
    static const std::string field = "platform:";
    size_t at = line.find(field);
    if (at == std::string::npos) return {};
    at += field.size();
    // Without a closing comma the count is huge and substr stops at the line's end.
    // "platform:Linux," gives "Linux".
    return line.substr(at, line.find(',', at) - at);
}

bool SamePlatform(const std::string& a, const char* b) {
    return SDL_strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

ControllerMappingsLoad LoadControllerMappings(const std::string& dir) {
    ControllerMappingsLoad load;
    // An empty folder would otherwise turn into a path relative to the working directory.
    if (dir.empty()) return load;
    std::string path = (std::filesystem::path(dir) / kControllerMappingsFile).string();
    std::string text, why;
    FileRead r = ReadOutsideFile(path, kControllerMappingsMaxBytes, text, why);
    if (r == FileRead::Missing) return load;
    load.present = true;
    if (r != FileRead::Done) text.clear();
    // From here on a non-empty `why` means trouble, so nothing may be left in it after a good
    // read.
    if (r == FileRead::Done) why.clear();
    if (r == FileRead::Done && text.find('\0') != std::string::npos) why = "is not a text file";
    // Each line is a controller, for one system or (without a platform field) for any.
    int lineNo = 0, others = 0, firstBad = 0;
    for (size_t start = 0; r == FileRead::Done && why.empty() && start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // After a last line without a newline this lands past the end of the text, which stops the
        // loop.
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string platform = PlatformOf(line);
        if (!platform.empty() && !SamePlatform(platform, SDL_GetPlatform())) {
            ++others;
            continue;
        }
        // SDL returns 1 for a new mapping, 0 for a replaced one and -1 for an error, so both good
        // results count.
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
            ++load.added;
        } else {
            ++load.rejected;
            if (!firstBad) firstBad = lineNo;
        }
    }
    // Rejected lines are reported ahead of a lack of lines for this system. A file with only
    // blanks and comments is no problem and logs 0 mappings.
    if (why.empty() && load.rejected > 0)
        why = "has " + std::to_string(load.rejected) +
              " line(s) that are not a mapping (first: line " + std::to_string(firstBad) + ")";
    else if (why.empty() && load.added == 0 && others > 0)
        why = "has no mapping for " + std::string(SDL_GetPlatform());
    if (!why.empty()) {
        load.problem = path + " " + why;
        LogWarning("controller mappings: " + load.problem +
                   (load.added ? "; the other lines are used" : "; using the built-in ones"));
    } else {
        LogInfo("controller mappings: " + std::to_string(load.added) + " from " + path);
    }
    return load;
}

}  // namespace sf
