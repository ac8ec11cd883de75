// The settings store: integers, floats and strings by key, with defaults for absent keys,
// kept in one JSON file in the user's data folder.
//
// Every write reaches the disk at once and atomically (a unique temporary file, fsync,
// rename), so a crash never leaves a half-written file and nothing stored is lost. Several
// instances of the game may share the file: each save takes a lock, reads the file, puts in
// the keys this instance changed and replaces the file whole, so no save fails, a reader
// never sees an empty or partial file, and one instance's keys survive another's save.
// A file that reads but does not parse is set aside under a new name and the store starts
// empty; a file that cannot be read at all (permissions, a FIFO, a device) is reported and
// left alone: the store runs on defaults and saves nothing this run.
#pragma once

#include <map>
#include <set>
#include <string>

namespace sf {

// The values of a settings file, by kind.
struct SettingsValues {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

// The values of a settings file's text: empty on success, else what is wrong with it.
std::string ParseSettingsText(const std::string& text, SettingsValues& out);

class Settings {
  public:
    // An empty path keeps the store in memory only.
    explicit Settings(std::string path = {});

    bool has(const std::string& key) const;
    int getInt(const std::string& key, int absent) const;
    float getFloat(const std::string& key, float absent) const;
    std::string getString(const std::string& key, const std::string& absent) const;
    // Each change is saved at once; false when it could not be (it stays in memory).
    bool setInt(const std::string& key, int v);
    bool setFloat(const std::string& key, float v);
    bool setString(const std::string& key, const std::string& v);
    bool remove(const std::string& key);

    // Writes the store now (set* already do); false with a logged message on failure.
    bool save();
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved at load (empty when none was).
    const std::string& setAside() const { return setAside_; }

    // True when the file could not be read at start: nothing is written over it.
    bool readOnly() const { return readOnly_; }

  private:
    enum class Disk { Missing, Read, Broken, Unreadable };
    void load();
    Disk readDisk(SettingsValues& out, std::string& problem) const;
    void setAsideBroken(const std::string& problem);
    std::string path_;
    std::string setAside_;
    bool readOnly_ = false;
    bool warnedReadOnly_ = false;
    std::set<std::string> changed_;  // keys set or removed since the last save
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> strings_;
};

}  // namespace sf
