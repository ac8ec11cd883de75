/*
 * Reads, parses and replaces files whose contents or state cannot be relied on. Reading and
 * parsing are separate steps, each with its own limit: a byte cap in ReadOutsideFile() and a
 * nesting cap in ParseOutsideJson(). Writing goes through a temporary file renamed over the
 * target, and RemoveStaleTemporaries() clears up what an interrupted write left. FileLock lets
 * processes take turns around these steps; the functions do not take it themselves.
 */
#include "engine/platform/Files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace sf {

namespace {

std::string Errno(int err) {
    return std::strerror(err);
}

// Uses a larger unit only when it divides evenly: 2097152 is "2 MiB", but 1536 stays "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// "save.json" gives ".", "/save.json" gives "/", and "a/save.json" gives "a".
std::string DirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes the descriptor on every way out of a scope. Setting fd to -1 hands the closing back to
// the caller.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Line and column (1-based) of a byte offset.
void Place(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Finds nesting deeper than `maxDepth`, outside strings and comments. False with the place.
bool DepthWithin(const std::string& text, int maxDepth, bool comments, JsonProblem& problem) {
    // Runs ahead of the parser and only counts brackets; whether they match is left to the parser.
    int depth = 0;
    for (size_t i = 0, n = text.size(); i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) return true;  // the parser reports it
            // Leaves i on the closing slash, which the loop's own ++i then passes.
            i = end + 1;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" is accepted and the third "[" is reported.
            if (++depth > maxDepth) {
                Place(text, i, problem.line, problem.column);
                problem.what = "nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::string JsonProblem::str() const {
    if (line == 0) return what;
    return std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

FileRead ReadOutsideFile(const std::string& path, size_t maxBytes, std::string& text,
                         std::string& why) {
    text.clear();
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            why = "does not exist";
            return FileRead::Missing;
        }
        why = "cannot be opened (" + Errno(err) + ")";
        // ENXIO comes from special files such as sockets, which exist but cannot be opened this
        // way.
        return err == ENXIO ? FileRead::NotRegular : FileRead::Unreadable;
    }
    Fd closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one that is read.
    if (::fstat(fd, &st) != 0) {
        why = "cannot be read (" + Errno(errno) + ")";
        return FileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is not a regular file (a folder)" : "is not a regular file";
        return FileRead::NotRegular;
    }
    // Tested before reserve(), so a huge file cannot cause a huge allocation.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        why = "is larger than " + SizeText(maxBytes);
        return FileRead::TooLarge;
    }
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            why = "cannot be read (" + Errno(errno) + ")";
            text.clear();
            return FileRead::Unreadable;
        }
        if (got == 0) break;
        text.append(buf, static_cast<size_t>(got));
        if (text.size() > maxBytes) {  // it grew while being read
            why = "is larger than " + SizeText(maxBytes);
            text.clear();
            return FileRead::TooLarge;
        }
    }
    return FileRead::Done;
}

bool ParseOutsideJson(const std::string& text, int maxDepth, bool comments, nlohmann::json& out,
                      JsonProblem& problem) {
    problem = {};
    // Returns with the place already filled in by the scan and with `out` untouched; a failure in
    // the parser sets `out` to null instead.
    if (!DepthWithin(text, maxDepth, comments, problem)) return false;
    try {
        out = nlohmann::json::parse(text, nullptr, true, comments);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts the bytes it has read, starting at 1, so the offset is one less; 0 is
        // kept from wrapping round.
        Place(text, e.byte > 0 ? e.byte - 1 : 0, problem.line, problem.column);
        std::string what = e.what();
        // Cuts the library's own prefix and position, as the place is reported separately.
        size_t p = what.find("syntax error");
        problem.what = p == std::string::npos ? what : what.substr(p);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double: the message quotes it, find it in the text.
        std::string what = e.what();
        size_t q = what.find('\'');
        size_t q2 = q == std::string::npos ? q : what.find('\'', q + 1);
        if (q2 != std::string::npos) {
            size_t at = text.find(what.substr(q + 1, q2 - q - 1));
            if (at != std::string::npos) Place(text, at, problem.line, problem.column);
        }
        size_t p = what.find("] ");
        problem.what = p == std::string::npos ? what : what.substr(p + 2);
    } catch (const std::exception& e) {
        problem.what = std::string("cannot be parsed (") + e.what() + ")";
    }
    out = nullptr;
    return false;
}

// Accepts only numbers written as integers, so 1.0 is refused. `out` is written before the range
// test and means something only when the result is true.
bool WholeIn(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out) {
    if (!v.is_number_integer()) return false;
    // Converting a larger unsigned value to int64_t would turn it negative, and it could then pass
    // a range it is far outside of.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return false;
    out = v.get<int64_t>();
    return out >= lo && out <= hi;
}

bool NumberIn(const nlohmann::json& v, double lo, double hi, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The negated form refuses NaN too. The range is tested on the double, before narrowing to
    // float can round it.
    if (!(d >= lo && d <= hi)) return false;
    out = static_cast<float>(d);
    return true;
}

// Shared by the writer and the clean-up, so that both agree on the names.
std::string TemporaryPrefix(const std::string& path) {
    return path + ".tmp-";
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error,
                         FileSync sync) {
    // The temporary file sits beside the target because rename() cannot cross file systems.
    std::string pattern = TemporaryPrefix(path) + "XXXXXX";
    // mkostemp() writes the chosen name over the X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + " (" + Errno(errno) + ")";
        return false;
    }
    std::string tmp(name.data());
    // Takes the error number as an argument, since unlink() may change errno.
    auto fail = [&](const std::string& what, int err) {
        error = what + " (" + Errno(err) + ")";
        ::unlink(tmp.c_str());
        return false;
    };
    {
        // mkostemp() creates the file readable by its owner only; the mode is widened before the
        // contents go in.
        Fd closer{fd};
        ::fchmod(fd, 0644);
        size_t done = 0;
        // write() may take only part of the data, so the rest is sent from where it stopped.
        while (done < text.size()) {
            ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail("cannot write " + tmp, errno);
            done += static_cast<size_t>(n);
        }
        // The contents have to be on the disk before the rename, or a power cut could leave the
        // real name on an incomplete file.
        if (sync == FileSync::Disk && ::fsync(fd) != 0) return fail("cannot sync " + tmp, errno);
        // Disarmed first so that the descriptor is not closed twice. The explicit close is checked
        // because some file systems report write errors only then.
        closer.fd = -1;
        if (::close(fd) != 0) return fail("cannot write " + tmp, errno);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename " + tmp, errno);
    if (sync == FileSync::None) return true;
    // The rename itself reaches the disk only with the folder.
    std::string dir = DirOf(path);
    // From here on the new file is already in place; false then means only that its survival of a
    // power cut is not assured.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error = "cannot open " + dir + " (" + Errno(errno) + ")";
        return false;
    }
    Fd dcloser{dfd};
    if (::fsync(dfd) != 0 && errno != EINVAL) {  // some file systems cannot sync folders
        error = "cannot sync " + dir + " (" + Errno(errno) + ")";
        return false;
    }
    return true;
}

// A write in progress uses the same prefix, so this must not run while another writer is at work
// on `path`.
int RemoveStaleTemporaries(const std::string& path) {
    std::string dir = DirOf(path);
    std::string base = BaseOf(path);
    std::string prefix = BaseOf(TemporaryPrefix(path));
    std::string legacy = base + ".tmp";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        // For "save.json" this matches "save.json.tmp" and "save.json.tmp-a1B2c3", but not
        // "save.json.tmpx".
        if (n != legacy && n.compare(0, prefix.size(), prefix) != 0) continue;
        std::string full = dir + "/" + n;
        struct stat st {};
        // lstat() does not follow links, so a symbolic link with a matching name is left alone, as
        // are folders.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

FileLock::FileLock(const std::string& path, Mode mode) {
    // The lock is on a file of its own: a rename replaces the target, and a lock on the old file
    // would no longer guard the new one.
    std::string lock = path + ".lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot open " + lock + " (" + Errno(errno) + ")";
        return;
    }
    struct stat st {};
    // Leaves fd_ open on failure; the destructor closes it, and held_ stays false.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = lock + " is not a regular file";
        return;
    }
    int op = mode == Shared ? LOCK_SH : LOCK_EX;
    int r;
    // Waits until the lock is free, starting again when a signal interrupts it.
    while ((r = ::flock(fd_, op)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        error_ = "cannot lock " + lock + " (" + Errno(errno) + ")";
        return;
    }
    held_ = true;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace sf
