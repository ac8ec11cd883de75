// Developer log. Lines go to stderr (and to a capture buffer that tests can read); players
// never see them.
#pragma once

#include <string>
#include <vector>

namespace sf {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, const std::string& message);
inline void LogInfo(const std::string& m) {
    Log(LogLevel::Info, m);
}
inline void LogWarning(const std::string& m) {
    Log(LogLevel::Warning, m);
}
inline void LogError(const std::string& m) {
    Log(LogLevel::Error, m);
}

// Tests capture the log instead of printing it.
void SetLogCapture(std::vector<std::string>* sink);
// Silences Info lines on stderr (headless runs keep stdout for JSON).
void SetLogQuiet(bool quiet);

}  // namespace sf
