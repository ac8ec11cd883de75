/*
 * Writes one message at a time under a mutex, either to the capture vector when one is set or to
 * stderr with a prefix for its level.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace sf {

namespace {
std::vector<std::string>* gCapture = nullptr;
bool gQuiet = false;
std::mutex gMutex;  // clips are made on a background thread too
}  // namespace

void Log(LogLevel level, const std::string& message) {
    std::lock_guard<std::mutex> lock(gMutex);
    // Comes before the quiet check, so a capture also receives Info lines, and without the level
    // prefix.
    if (gCapture) {
        gCapture->push_back(message);
        return;
    }
    if (gQuiet && level == LogLevel::Info) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

void SetLogCapture(std::vector<std::string>* sink) {
    gCapture = sink;
}
void SetLogQuiet(bool quiet) {
    gQuiet = quiet;
}

}  // namespace sf
