/*
 * Turns parsed JSON into checked engine values, and a value of the wrong shape into an AssetError
 * saying where it sits. ReadJsonFile yields the tree, the Check functions test an object's keys or
 * format number, and the Get functions each convert one value. ReadArt combines them through
 * ReadPrimitive and finishes with Tessellate. No state is kept between calls: the caller passes a
 * Where, which with() extends on the way down. Its fail() throws and never returns, so the lines
 * after a check may rely on what was checked.
 */
#include "engine/assets/Json.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/platform/Files.hpp"

namespace sf {

// Empty parts are left out. With no object the field follows the file directly: "a.json" and
// "format" give "a.json, field 'format'".
std::string Where::str() const {
    std::string s = file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s;
}

// Only fullPath is opened; shownPath serves the messages alone.
Json ReadJsonFile(const std::string& fullPath, const std::string& shownPath) {
    std::string text, why;
    if (ReadOutsideFile(fullPath, kMaxDataFileBytes, text, why) != FileRead::Done)
        throw AssetError(shownPath + ": " + why);
    Json j;
    JsonProblem problem;
    if (!ParseOutsideJson(text, kMaxDataDepth, true, j, problem))
        throw AssetError(shownPath + ":" + problem.str());
    return j;
}

std::string TextOf(const Json& j, const std::string& fallback) {
    return j.is_string() ? j.get<std::string>() : fallback;
}

std::string KeyText(const Json& j, const char* key, const std::string& fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it == j.end() ? fallback : TextOf(*it, fallback);
}

// Tests only that the keys present are allowed. A key that must be there is for the caller to look
// up, as ReadPrimitive does for "type".
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) w.with(it.key()).fail("unknown field");
}

void CheckFormat(const Json& j, const Where& w) {
    if (!j.is_object()) w.fail("expected an object at the top");
    auto f = j.find("format");
    if (f == j.end()) w.with("format").fail("missing format number");
    // The type test comes first because get<int>() on a string would throw the JSON library's
    // exception instead of an AssetError. A format written with a decimal point, such as 1.0, is a
    // float to the parser and is refused.
    if (!f->is_number_integer() || f->get<int>() != kAssetFormat)
        w.with("format").fail("unsupported format (this build reads format " +
                              std::to_string(kAssetFormat) + ")");
}

double GetDouble(const Json& j, const Where& w) {
    if (!j.is_number()) w.fail("expected a number");
    double d = j.get<double>();
    // NaN has to stop here: GetFloat's own test would let it through, since fabs(NaN) > FLT_MAX is
    // false.
    if (!std::isfinite(d)) w.fail("number out of range");
    return d;
}
float GetFloat(const Json& j, const Where& w) {
    double d = GetDouble(j, w);
    // Compared as a double, because converting a value beyond float's range is undefined. 1e39
    // fails here, while a tiny value such as 1e-50 passes and becomes 0.
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) w.fail("number out of range");
    return static_cast<float>(d);
}
int64_t GetInt64(const Json& j, const Where& w) {
    if (!j.is_number_integer()) w.fail("expected a whole number");
    // The parser keeps non-negative whole numbers as unsigned 64-bit. Without this test
    // 9223372036854775808, one above INT64_MAX, would come back negative.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        w.fail("whole number out of range");
    return j.get<int64_t>();
}
int GetInt(const Json& j, const Where& w) {
    int64_t v = GetInt64(j, w);
    if (v < INT_MIN || v > INT_MAX) w.fail("whole number out of range");
    return static_cast<int>(v);
}
// Returns j itself, not a copy, so the result lives only as long as the caller's tree.
const Json& GetObject(const Json& j, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    return j;
}
const Json& GetArray(const Json& j, const Where& w) {
    if (!j.is_array()) w.fail("expected a list");
    return j;
}
int GetLayerKey(const std::string& key, const Where& w) {
    int n = -1;
    // Two digits at most keep stoi within range, and refusing a leading zero gives each layer a
    // single spelling: "7" passes, "07" does not. A refused key leaves n at -1, so it fails below
    // together with "32".
    if (!key.empty() && key.size() <= 2 &&
        key.find_first_not_of("0123456789") == std::string::npos &&
        (key.size() == 1 || key[0] != '0'))
        n = std::stoi(key);
    if (n < 0 || n > 31) w.fail("layer numbers are 0..31");
    return n;
}
bool GetBool(const Json& j, const Where& w) {
    if (!j.is_boolean()) w.fail("expected true or false");
    return j.get<bool>();
}
std::string GetString(const Json& j, const Where& w) {
    if (!j.is_string()) w.fail("expected a string");
    return j.get<std::string>();
}
Vec2 GetVec2(const Json& j, const Where& w) {
    // The order matters: j[0] and j[1] may be read only once j is known to be a list of two.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        w.fail("expected [x, y]");
    return {GetFloat(j[0], w), GetFloat(j[1], w)};
}
Vec3 GetVec3(const Json& j, const Where& w) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) w.fail("expected [x, y] or [x, y, z]");
    for (auto& v : j)
        if (!v.is_number()) w.fail("expected numbers");
    // With two numbers z is 0, so [3, 4] reads as (3, 4, 0).
    return {GetFloat(j[0], w), GetFloat(j[1], w), j.size() == 3 ? GetFloat(j[2], w) : 0.0f};
}
Color GetColor(const Json& j, const Where& w) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Reads the two digits at i as 0..255 and scales them to 0..1. "#ff8000" gives 1,
            // 128/255 (about 0.502) and 0, with alpha 1 because the string has no fourth pair.
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            // stoi throws standard exceptions, which callers expecting AssetError would miss. They
            // are swallowed so that control falls through to the fail() below.
            try {
                return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            } catch (...) {
            }
        }
        w.fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) w.fail("expected a colour [r, g, b, a]");
    for (auto& v : j)
        if (!v.is_number()) w.fail("expected numbers in the colour");
    return {GetFloat(j[0], w), GetFloat(j[1], w), GetFloat(j[2], w),
            j.size() == 4 ? GetFloat(j[3], w) : 1.0f};
}

namespace {
Primitive ReadPrimitive(const Json& j, const Where& w) {
    // One key set serves all kinds, so a circle that carries "points" is accepted. A key left out
    // keeps the default of Primitive.
    static const std::set<std::string> keys = {
        "type", "points", "center",   "a",     "b",      "size",         "radius",    "width",
        "from", "to",     "rotation", "color", "color2", "gradientFrom", "gradientTo"};
    CheckKeys(j, keys, w);
    Primitive p;
    auto t = j.find("type");
    if (t == j.end()) w.with("type").fail("missing primitive type");
    std::string type = GetString(*t, w.with("type"));
    static const std::map<std::string, Primitive::Kind> kinds = {
        {"polygon", Primitive::Polygon},     {"circle", Primitive::Circle},
        {"ellipse", Primitive::Ellipse},     {"capsule", Primitive::Capsule},
        {"roundrect", Primitive::RoundRect}, {"ring", Primitive::Ring},
        {"polyline", Primitive::Polyline},   {"arc", Primitive::Arc}};
    auto k = kinds.find(type);
    if (k == kinds.end()) w.with("type").fail("unknown primitive '" + type + "'");
    p.kind = k->second;
    // j is const, and operator[] on a const object requires the key to exist. Hence contains()
    // comes before each read here.
    if (j.contains("points")) {
        const Json& pts = j["points"];
        if (!pts.is_array()) w.with("points").fail("expected a list of [x, y]");
        for (auto& v : pts)
            p.points.push_back(GetVec2(v, w.with("points")));
    }
    if (j.contains("center")) p.center = GetVec2(j["center"], w.with("center"));
    if (j.contains("a")) p.a = GetVec2(j["a"], w.with("a"));
    if (j.contains("b")) p.b = GetVec2(j["b"], w.with("b"));
    if (j.contains("size")) p.size = GetVec2(j["size"], w.with("size"));
    if (j.contains("radius")) p.radius = GetFloat(j["radius"], w.with("radius"));
    if (j.contains("width")) p.width = GetFloat(j["width"], w.with("width"));
    if (j.contains("from")) p.angle0 = GetFloat(j["from"], w.with("from"));
    if (j.contains("to")) p.angle1 = GetFloat(j["to"], w.with("to"));
    if (j.contains("rotation")) p.rotation = GetFloat(j["rotation"], w.with("rotation"));
    if (j.contains("color")) p.color = GetColor(j["color"], w.with("color"));
    // The presence of "color2" is what turns the gradient on; "gradientFrom" or "gradientTo" alone
    // only sets a point.
    if (j.contains("color2")) {
        p.gradient = true;
        p.color2 = GetColor(j["color2"], w.with("color2"));
    }
    if (j.contains("gradientFrom"))
        p.gradientFrom = GetVec2(j["gradientFrom"], w.with("gradientFrom"));
    if (j.contains("gradientTo")) p.gradientTo = GetVec2(j["gradientTo"], w.with("gradientTo"));
    bool needsPoints = p.kind == Primitive::Polygon || p.kind == Primitive::Polyline;
    // A missing "points" leaves the list empty, so this also catches its absence: a polygon needs
    // three points, a polyline two.
    if (needsPoints && p.points.size() < (p.kind == Primitive::Polygon ? 3u : 2u))
        w.with("points").fail("too few points");
    return p;
}
}  // namespace

Art ReadArt(const Json& j, const Where& w) {
    Art art;
    const Json* list = &j;
    if (j.is_object()) {
        CheckKeys(j, {"primitives"}, w);
        if (!j.contains("primitives")) w.fail("missing primitives");
        list = &j["primitives"];
    }
    if (!list->is_array()) w.fail("expected a list of primitives");
    // The index goes into the place for both forms of input, so a bad colour in the third
    // primitive is reported under "primitives[2].color".
    for (size_t i = 0; i < list->size(); ++i)
        art.primitives.push_back(
            ReadPrimitive((*list)[i], w.with("primitives[" + std::to_string(i) + "]")));
    // Runs once all primitives are in, so callers receive an Art already tessellated.
    Tessellate(art);
    return art;
}

}  // namespace sf
