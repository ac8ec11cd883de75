// Files that come from outside the program (settings, game data, replays, input scripts,
// controller mappings) are read one way: a regular file only (a FIFO or a device is refused
// without blocking on it), no bigger than a cap checked before and while reading, and JSON
// parsed with a nesting limit and every library error turned into the file's own message.
// Files the program writes go through a unique temporary file in the same folder, synced,
// then renamed over the old one, so no reader ever sees a half-written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sf {

enum class FileRead {
    Done,
    Missing,     // no such file (or a folder on the way is missing)
    NotRegular,  // a folder, FIFO, socket or device
    TooLarge,
    Unreadable,  // permissions, I/O error
};

// Reads the whole file into `text`. Anything but Done leaves a reason in `why`, worded to
// follow the file's name ("is not a regular file").
FileRead ReadOutsideFile(const std::string& path, size_t maxBytes, std::string& text,
                         std::string& why);

struct JsonProblem {
    size_t line = 0, column = 0;  // 1-based; 0 when unknown
    std::string what;
    // "3:14: what", or "what" without a place.
    std::string str() const;
};

// Parses JSON text, refusing nesting deeper than `maxDepth` (checked before the parser
// runs, so neither it nor anything that walks the result can run out of stack) and
// catching every error of the JSON library, numbers out of range included. `comments`
// allows // and /* */ comments.
bool ParseOutsideJson(const std::string& text, int maxDepth, bool comments, nlohmann::json& out,
                      JsonProblem& problem);
// True when `v` is a whole number in lo..hi (checked before it is narrowed), put in `out`.
bool WholeIn(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out);
// True when `v` is a number in lo..hi, put in `out` as a float.
bool NumberIn(const nlohmann::json& v, double lo, double hi, float& out);

enum class FileSync {
    Disk,  // the file and its folder reach the disk before it returns
    None,  // for files that can be made again: a reader still never sees half a file
};

// Writes `text` to `path` through a unique temporary file beside it (flushed and, with
// FileSync::Disk, synced), renamed over `path`, then syncs the folder. False with a message
// on failure; the temporary file is removed then.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error,
                         FileSync sync = FileSync::Disk);
// The prefix of the temporary files WriteFileAtomically makes for `path`.
std::string TemporaryPrefix(const std::string& path);
// Removes temporary files of `path` left by a run that died while writing (call it while
// holding the file's lock, so that no live writer's file is taken). Returns how many.
int RemoveStaleTemporaries(const std::string& path);

// An advisory lock (flock) on `path` + ".lock", held while the object lives. Two instances
// of the game on one data folder take it around every read-modify-write of a file.
class FileLock {
  public:
    enum Mode { Shared, Exclusive };
    FileLock(const std::string& path, Mode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // False when the lock file could not be opened or locked (the caller goes on unlocked).
    bool held() const { return held_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    bool held_ = false;
    std::string error_;
};

}  // namespace sf
