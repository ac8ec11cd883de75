#include "engine/input/ControllerMappings.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"

namespace sf {

namespace {

enum class Read { Missing, Done, Refused };

// Reads a file that comes from outside the game: a regular file only (a FIFO or a device is
// refused without blocking), no bigger than `maxBytes`, checked on the open file itself.
Read ReadOutsideFile(const std::string& path, size_t maxBytes, std::string& text,
                     std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return Read::Refused;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return Read::Refused;
    }
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return Read::Refused;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            return Read::Refused;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > maxBytes) {  // grew while being read
            why = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            return Read::Refused;
        }
    }
    return Read::Done;
}

// The line's "platform:" field, or empty.
std::string PlatformOf(const std::string& line) {
    static const std::string field = "platform:";
    size_t at = line.find(field);
    if (at == std::string::npos) return {};
    at += field.size();
    return line.substr(at, line.find(',', at) - at);
}

bool SamePlatform(const std::string& a, const char* b) {
    return SDL_strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

ControllerMappingsLoad LoadControllerMappings(const std::string& dir) {
    ControllerMappingsLoad load;
    if (dir.empty()) return load;
    std::string path = (std::filesystem::path(dir) / kControllerMappingsFile).string();
    std::string text, why;
    Read r = ReadOutsideFile(path, kControllerMappingsMaxBytes, text, why);
    if (r == Read::Missing) return load;
    load.present = true;
    if (r == Read::Done && text.find('\0') != std::string::npos) why = "is not a text file";
    // Each line is a controller, for one system or (without a platform field) for any.
    int lineNo = 0, others = 0, firstBad = 0;
    for (size_t start = 0; r == Read::Done && why.empty() && start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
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
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
            ++load.added;
        } else {
            ++load.rejected;
            if (!firstBad) firstBad = lineNo;
        }
    }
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
