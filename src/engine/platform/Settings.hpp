// The settings store: integers, floats and strings by key, with defaults for absent keys,
// kept in one JSON file in the user's data folder.
//
// Every write reaches the disk at once and atomically (temporary file, flush, fsync,
// rename), so a crash never leaves a half-written file and nothing stored is lost. A file
// that cannot be read is set aside under a new name, a message is logged and the store
// starts empty.
#pragma once

#include <map>
#include <string>

namespace sf {

class Settings {
  public:
    // An empty path keeps the store in memory only.
    explicit Settings(std::string path = {});

    bool has(const std::string& key) const;
    int getInt(const std::string& key, int absent) const;
    float getFloat(const std::string& key, float absent) const;
    std::string getString(const std::string& key, const std::string& absent) const;
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void remove(const std::string& key);

    // Writes the store now (set* already do); false with a logged message on failure.
    bool save();
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved at load (empty when none was).
    const std::string& setAside() const { return setAside_; }

  private:
    void load();
    std::string path_;
    std::string setAside_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> strings_;
};

}  // namespace sf
