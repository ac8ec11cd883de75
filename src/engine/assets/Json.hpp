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

// Reads and parses a JSON file (comments allowed); throws AssetError with line and column.
Json ReadJsonFile(const std::string& fullPath, const std::string& shownPath);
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
std::string GetString(const Json& j, const Where& w);
Vec2 GetVec2(const Json& j, const Where& w);
Vec3 GetVec3(const Json& j, const Where& w);
Color GetColor(const Json& j, const Where& w);

// Reads an art description: {"primitives":[...]} or a bare list of primitives.
Art ReadArt(const Json& j, const Where& w);

}  // namespace sf
