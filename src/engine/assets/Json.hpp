// JSON helpers shared by the asset loader's files (internal to src/engine/assets).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/Math.hpp"

namespace sf {

using Json = nlohmann::json;

struct AssetLibrary::Doc {
    std::string path;  // relative to the assets folder, for messages
    Json json;
};

// Where a value sits, for error messages: "scenes/duel.json: object 'Perso/Tete', field 'layer'".
struct Where {
    std::string file;
    std::string object;
    std::string field;
    std::string str() const;
    [[noreturn]] void fail(const std::string& message) const {
        throw AssetError(str() + ": " + message);
    }
    Where with(const std::string& f) const {
        return {file, object, field.empty() ? f : field + (f[0] == '[' ? "" : ".") + f};
    }
};

// A data file is read whole only when it is a regular file of at most this size, and parsed
// only when nested at most this deep (the shipped files are 11 deep at most).
constexpr size_t kMaxDataFileBytes = 16u << 20;
constexpr int kMaxDataDepth = 64;

// Reads and parses a JSON file (comments allowed); throws AssetError with line and column.
Json ReadJsonFile(const std::string& fullPath, const std::string& shownPath);
// A string value, or `fallback` for anything else (for names in messages).
std::string TextOf(const Json& j, const std::string& fallback);
// j[key] as a string, or `fallback` when j is no object, lacks the key or holds no string.
std::string KeyText(const Json& j, const char* key, const std::string& fallback);
// Fails on keys outside `allowed`.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const Where& w);
void CheckFormat(const Json& j, const Where& w);

// Numbers are checked in their own type before they are narrowed: a float must be finite
// and within float range, a whole number within the range of the type asked for.
float GetFloat(const Json& j, const Where& w);
double GetDouble(const Json& j, const Where& w);
int GetInt(const Json& j, const Where& w);
int64_t GetInt64(const Json& j, const Where& w);
bool GetBool(const Json& j, const Where& w);
const Json& GetObject(const Json& j, const Where& w);
const Json& GetArray(const Json& j, const Where& w);
// A layer number written as an object key: "0".."31".
int GetLayerKey(const std::string& key, const Where& w);
std::string GetString(const Json& j, const Where& w);
Vec2 GetVec2(const Json& j, const Where& w);
Vec3 GetVec3(const Json& j, const Where& w);
Color GetColor(const Json& j, const Where& w);

// Reads an art description: {"primitives":[...]} or a bare list of primitives.
Art ReadArt(const Json& j, const Where& w);

}  // namespace sf
