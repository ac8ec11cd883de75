/*
 * Turns JSON scene and template descriptions into live game objects in two stages. Preparing walks
 * the JSON once, expands templates with their parameters and overrides, checks keys, and flattens
 * the result into a Prepared batch: objects with parents ahead of children, plus parts whose
 * fields point back into the JSON. Building walks that list, creates the objects and components,
 * and hands field values to the component types through JsonFieldSource. References met on the way
 * are queued in the scratch and resolved after the whole batch exists. The batch also keeps inline
 * art and resolved targets, so later builds of it do less work.
 */
#include "engine/assets/Builder.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>

#include "engine/core/Log.hpp"
#include "engine/render/Art.hpp"

namespace sf {

namespace {

// An object's own keys; the keys of component slots come from the type table.
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                           "position", "rotation", "scale", "behaviours",
                                           "children", "doc"};

// Besides the fixed keys, a key is accepted when the type table has a component slot of that name,
// so registering a slot is enough to make its key legal here.
void CheckObjectKeys(const Json& j, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key()) && !Types().slot(it.key()))
            w.with(it.key()).fail("unknown field");
}

// An object's place, turn and size, within what the physics can hold.
Vec3 ReadPosition(const Json& j, const Where& w) {
    Vec3 v = GetVec3(j, w);
    // The comparison is written as a negated "<=" so that NaN, for which every comparison is
    // false, is refused along with values that are too large.
    for (float c : {v.x, v.y, v.z})
        if (!(std::fabs(c) <= kMaxWorldExtent)) w.fail("a position is within 100000 units");
    return v;
}
float ReadRotation(const Json& j, const Where& w) {
    float r = GetFloat(j, w);
    // Negated for the same reason as in ReadPosition: a NaN angle must fail too. Exactly 1000000
    // and -1000000 still pass.
    if (!(std::fabs(r) <= 1e6f)) w.fail("a rotation is within a million degrees");
    return r;
}
Vec3 ReadScale(const Json& j, const Where& w) {
    Vec3 v = GetVec3(j, w);
    // Just the magnitude is bounded, so zero and negative scales are accepted; NaN is not.
    for (float c : {v.x, v.y, v.z})
        if (!(std::fabs(c) <= 1e4f)) w.fail("a scale is within 10000");
    return v;
}

int ReadLayer(const Json& j, const Where& w) {
    int l = GetInt(j, w);
    if (l < 0 || l > 31) w.fail("layer numbers are 0..31");
    return l;
}

// A whole number written as text ("2" of "colliders": {"2": ...} or "Type#1"); false when it
// is not one.
bool ParseIndex(const std::string& s, size_t& out) {
    // Six digits at most keep the value at or below 999999, so the sum below cannot overflow. The
    // empty text left by "Type#" is refused here as well.
    if (s.empty() || s.size() > 6) return false;
    // Written before the digits are checked: "1x" returns false but leaves 1 in `out`, so callers
    // must use it only after a true result.
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

// The keys an object with "template" may carry. Component slots, "behaviours" and "children" are
// not among them; an instance changes those through "overrides".
const std::set<std::string> kInstanceKeys = {"template", "params", "overrides", "name",
                                             "tag",      "layer",  "active",    "position",
                                             "rotation", "scale",  "doc"};

// Replaces "$name" values and "${name}" inside strings by template parameters; `w` says
// where the value sits, for messages.
void Substitute(Json& j, const Json& params, const Where& w) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // A string that is wholly "$name" takes the parameter's JSON value with its type, so a
        // number stays a number and a list stays a list. A lone "$" is left as plain text.
        if (s.size() > 1 && s[0] == '$' && s[1] != '{') {
            std::string key = s.substr(1);
            if (!params.contains(key)) w.fail("unknown template parameter '" + key + "'");
            // The inserted value is not scanned again, so a "$" inside a parameter's value stays
            // as it is. The check for the key must come first, because reading a missing key from
            // a const Json is not allowed.
            j = params[key];
            return;
        }
        size_t p = s.find("${");
        if (p == std::string::npos) return;
        std::string out;
        size_t i = 0;
        // With n = 3, "a${n}b" finds p = 1 and e = 4, takes the one-character key at 3, appends
        // "a" and "3", and goes on at i = 5; the tail "b" then gives "a3b". The result is always a
        // string, with non-string parameters written as their JSON text.
        while ((p = s.find("${", i)) != std::string::npos) {
            size_t e = s.find('}', p);
            if (e == std::string::npos) w.fail("unclosed ${ in '" + s + "'");
            std::string key = s.substr(p + 2, e - p - 2);
            if (!params.contains(key)) w.fail("unknown template parameter '" + key + "'");
            const Json& v = params[key];
            out += s.substr(i, p - i) + (v.is_string() ? v.get<std::string>() : v.dump());
            i = e + 1;
        }
        out += s.substr(i);
        j = out;
    } else if (j.is_array()) {
        // Values are replaced in place, however deep they sit. In objects the keys are left alone,
        // so a parameter cannot supply a field's name.
        for (auto& v : j)
            Substitute(v, params, w);
    } else if (j.is_object()) {
        // A nested instance's own parameters are substituted, its template is expanded later.
        for (auto it = j.begin(); it != j.end(); ++it)
            Substitute(it.value(), params, w);
    }
}

// Substitutes the parameters in an object description and its children, naming the object
// and the field (behaviour fields as "Type.field") of a value that uses an unknown one.
void SubstituteObject(Json& j, const Json& params, const std::string& file,
                      const std::string& parentPath) {
    if (!j.is_object()) {
        Substitute(j, params, Where{file, parentPath, ""});
        return;
    }
    // The name goes first because the path in the messages for the other fields is built from it.
    if (j.contains("name")) Substitute(j["name"], params, Where{file, parentPath, "name"});
    // An unnamed nested instance gets "?" because its name will come from its own template; an
    // unnamed plain object gets "Object", the same default the Preparer gives it.
    std::string name = KeyText(j, "name", j.contains("template") ? "?" : "Object");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        Json& v = it.value();
        // Already replaced above. A second pass would treat a parameter value that itself starts
        // with "$" as another parameter.
        if (k == "name") continue;
        if (k == "children" && v.is_array()) {
            for (auto& c : v)
                SubstituteObject(c, params, file, path);
        } else if (k == "behaviours" && v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                Json& b = v[i];
                std::string slot = "behaviours[" + std::to_string(i) + "]";
                if (!b.is_object()) {
                    Substitute(b, params, Where{file, path, slot});
                    continue;
                }
                // The type is replaced before the other fields so that their messages can be
                // labelled with the final type name.
                if (b.contains("type"))
                    Substitute(b["type"], params, Where{file, path, slot + ".type"});
                std::string type = KeyText(b, "type", slot);
                for (auto f = b.begin(); f != b.end(); ++f)
                    if (f.key() != "type")
                        Substitute(f.value(), params, Where{file, path, type + "." + f.key()});
            }
        } else {
            Substitute(v, params, Where{file, path, k});
        }
    }
}

void Merge(Json& target, const Json& patch, const Where& w);

// A list adds behaviours at the end; an object changes fields of behaviours that are already
// there. The second form cannot create one: a type or number that isn't found is an error.
void MergeBehaviours(Json& target, const Json& patch, const Where& w) {
    if (patch.is_array()) {
        if (!target.contains("behaviours")) target["behaviours"] = Json::array();
        if (!target["behaviours"].is_array()) w.with("behaviours").fail("nothing to add to");
        for (auto& b : patch)
            target["behaviours"].push_back(b);
        return;
    }
    if (!patch.is_object()) w.fail("expected a list of behaviours to add or {\"Type\": {fields}}");
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        std::string type = it.key();
        size_t index = 0;
        // "Type#n" counts from 0 among the behaviours of that type alone, and a plain "Type" means
        // the first of them.
        size_t hash = type.find('#');
        if (hash != std::string::npos) {
            if (!ParseIndex(type.substr(hash + 1), index))
                w.with("behaviours").fail("expected \"Type#n\" in '" + it.key() + "'");
            type = type.substr(0, hash);
        }
        bool found = false;
        if (!it.value().is_object())
            w.with("behaviours." + it.key()).fail("expected an object of fields");
        if (target.contains("behaviours") && target["behaviours"].is_array()) {
            size_t n = 0;
            for (auto& b : target["behaviours"]) {
                // `n` advances only on a matching type, because && stops before it otherwise. For
                // "Mover#1" in [Mover, Spin, Mover], the first Mover has n = 0 and raises it to 1,
                // Spin leaves it, and the third entry matches.
                if (KeyText(b, "type", "") == type && n++ == index) {
                    // Fields are replaced whole, so an object or list given here does not mix with
                    // the value it replaces.
                    for (auto f = it.value().begin(); f != it.value().end(); ++f)
                        b[f.key()] = f.value();
                    found = true;
                    break;
                }
            }
        }
        if (!found) w.with("behaviours").fail("no behaviour '" + it.key() + "' to override");
    }
}

// Applies an override to a piece of template JSON. Plain values and lists replace what was there
// and objects are merged key by key, while "behaviours", "children" and list slots have rules of
// their own. Those special keys are recognised at every depth of the recursion.
void Merge(Json& target, const Json& patch, const Where& w) {
    if (!patch.is_object()) w.fail("an override must be an object");
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "behaviours") {
            MergeBehaviours(target, v, w);
        } else if (k == "children") {
            if (!v.is_array()) w.with(k).fail("expected a list of children to add");
            if (!target.contains("children")) target["children"] = Json::array();
            if (!target["children"].is_array()) w.with(k).fail("nothing to add children to");
            for (auto& c : v)
                target["children"].push_back(c);
        } else if (Types().slot(k) && Types().slot(k)->list && v.is_object()) {
            // {"1": {fields}} changes fields of the second entry.
            if (!target.contains(k) || !target[k].is_array()) w.with(k).fail("nothing to override");
            for (auto e = v.begin(); e != v.end(); ++e) {
                size_t i = 0;
                // The entry must already exist, so this form cannot lengthen the list. An override
                // that gives a list for the same slot falls through to the last branch and
                // replaces all entries.
                if (!ParseIndex(e.key(), i) || i >= target[k].size())
                    w.with(k).fail("no entry " + e.key());
                if (!e.value().is_object() || !target[k][i].is_object())
                    w.with(k + "." + e.key()).fail("expected an object");
                for (auto f = e.value().begin(); f != e.value().end(); ++f)
                    target[k][i][f.key()] = f.value();
            }
        } else if (v.is_object() && target.contains(k) && target[k].is_object() && k != "art") {
            // Objects on both sides are merged, so fields the override doesn't mention keep the
            // template's values. "art" is kept out of this branch and replaced whole, so no keys
            // of the old art linger in the new one.
            Merge(target[k], v, w.with(k));
        } else {
            target[k] = v;
        }
    }
}

// The object inside a template's JSON at a slash path of names.
Json* FindInJson(Json& root, const std::string& path) {
    // An empty path or "." gives the root itself, and empty parts are skipped, so "a//b" and
    // "a/b/" both lead to b under a. Among children of the same name the first wins. A nested
    // instance is still unexpanded at this point, so a path can reach the instance but not the
    // objects its template will add.
    Json* cur = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            Json* next = nullptr;
            if (cur->is_object() && cur->contains("children") && (*cur)["children"].is_array())
                for (auto& c : (*cur)["children"])
                    if (KeyText(c, "name", "") == part) {
                        next = &c;
                        break;
                    }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// " (did you mean 'count'?)" when a field of the type is a near miss of `key`.
std::string SuggestField(const TypeInfo& info, const std::string& key) {
    // Edit distance that ignores case, kept in a single row: before row[k] is overwritten, its old
    // value is saved as the diagonal for the next column.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t k = 0; k <= b.size(); ++k)
            row[k] = k;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diag = row[0];
            row[0] = i;
            for (size_t k = 1; k <= b.size(); ++k) {
                size_t up = row[k];
                row[k] =
                    std::min({row[k] + 1, row[k - 1] + 1,
                              diag + (std::tolower(a[i - 1]) == std::tolower(b[k - 1]) ? 0 : 1)});
                diag = up;
            }
        }
        return row[b.size()];
    };
    const FieldInfo* best = nullptr;
    // The limit grows with the key: up to 2 edits for short keys, a third of the length for longer
    // ones, so 4 for a key of 12 letters. The 1 is added because the test below is strict. "cuont"
    // is 2 edits from "count", and 2 < 3 makes it a suggestion. On a tie the earlier field stays.
    size_t bestD = std::max<size_t>(2, key.size() / 3) + 1;
    for (const FieldInfo& f : info.fields) {
        size_t d = distance(key, f.name);
        if (d < bestD) bestD = d, best = &f;
    }
    return best ? " (did you mean '" + best->name + "'?)" : std::string();
}

}  // namespace

// ------------------------------------------------------------------ preparing

namespace {

// Fills a Prepared by walking descriptions depth first. Parts keep pointers into the JSON instead
// of copies, so each document and each expanded tree they come from is stored in the batch
// (`docs`, `trees`) and must stay there unchanged for as long as the batch is used.
class Preparer {
  public:
    Preparer(AssetLibrary& lib, Prepared& p) : lib_(lib), p_(p) {}

    // Top-level objects get parent -1, meaning none in this batch, and scope -1, meaning that
    // their references are looked up from the scene. A file without "objects" gives an empty
    // batch.
    void scene(const std::string& rel) {
        const Json& d = doc(rel);
        Where w{rel, "", ""};
        CheckKeys(d, {"format", "objects", "doc"}, w);
        uint32_t file = fileIndex(rel);
        if (d.contains("objects")) {
            if (!d["objects"].is_array()) w.with("objects").fail("expected a list of objects");
            for (auto& o : d["objects"])
                object(o, -1, -1, file, "", 0);
        }
    }

    void instance(const std::string& name, const Json& params) {
        // The request is wrapped as an instance object so that it takes the same route as an
        // instance written in a scene, including the parameter checks.
        auto inst = std::make_unique<Json>(Json{{"template", name}});
        if (!params.empty()) (*inst)["params"] = params;
        const Json& j = *inst;
        // Moving the pointer does not move the Json it owns, so `j` stays valid.
        p_.trees.push_back(std::move(inst));
        object(j, -1, -1, fileIndex("templates/" + name + ".json"), "", 0);
    }

  private:
    // A new scope: the first object made under it is its root.
    static constexpr int kNewScope = -2;

    // The batch holds a shared pointer to the document, so the returned reference and pointers
    // into it outlive whatever the library does with its own copy. Asking again for the same file
    // gives the same document during this preparation.
    const Json& doc(const std::string& rel) {
        for (auto& [name, d] : p_.docs)
            if (name == rel) return d->json;
        std::shared_ptr<const AssetLibrary::Doc> d = lib_.docShared(rel);
        p_.docs.emplace_back(rel, d);
        return d->json;
    }

    // Each file name is stored once, and objects carry its index for their messages.
    uint32_t fileIndex(const std::string& f) {
        for (size_t i = 0; i < p_.files.size(); ++i)
            if (p_.files[i] == f) return static_cast<uint32_t>(i);
        p_.files.push_back(f);
        return static_cast<uint32_t>(p_.files.size() - 1);
    }

    // Returns a fresh tree for one instance. Later steps win over earlier ones: the template's
    // default parameters, the instance's parameters, substitution into the root, the overrides,
    // then the instance's own name, tag, placement and so on. Substitution comes before the
    // overrides, so "$" text in an override is not looked up among this template's parameters.
    Json expandTemplate(const Json& instance, const Where& w, std::string& fileOut, int depth) {
        // Depth grows by one per expansion, not per child, so ordinary hierarchies are not limited
        // by it. A template that contains itself would otherwise recurse without end; here it
        // stops when depth reaches 17.
        if (depth > 16) w.fail("templates nest too deep (a template that contains itself?)");
        CheckKeys(instance, kInstanceKeys, w);
        std::string name = GetString(instance["template"], w.with("template"));
        if (!lib_.hasTemplate(name)) w.with("template").fail("no template '" + name + "'");
        fileOut = "templates/" + name + ".json";
        const Json& d = doc(fileOut);
        Where tw{fileOut, "", ""};
        CheckKeys(d, {"format", "params", "root", "doc"}, tw);
        if (!d.contains("root") || !d["root"].is_object())
            tw.with("root").fail("a template needs a root object");
        Json params = Json::object();
        if (d.contains("params")) params = GetObject(d["params"], tw.with("params"));
        if (instance.contains("params")) {
            const Json& p = instance["params"];
            if (!p.is_object()) w.with("params").fail("expected an object");
            for (auto it = p.begin(); it != p.end(); ++it) {
                // The template's "params" is both the list of accepted names and their defaults,
                // so a parameter must be declared there before an instance can set it.
                if (!params.contains(it.key()))
                    w.with("params." + it.key())
                        .fail("template '" + name + "' has no such parameter");
                params[it.key()] = it.value();
            }
        }
        // Works on a copy, since the document is shared and other instances need it untouched.
        Json root = d["root"];
        SubstituteObject(root, params, fileOut, "");
        if (instance.contains("overrides")) {
            const Json& ov = instance["overrides"];
            if (!ov.is_object()) w.with("overrides").fail("expected {path: {fields}}");
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                Json* target = FindInJson(root, it.key());
                if (!target)
                    w.with("overrides")
                        .fail("template '" + name + "' has no object '" + it.key() + "'");
                Merge(*target, it.value(), w.with("overrides." + it.key()));
            }
        }
        // The instance's own values are checked here, so a bad one names the instance's file.
        if (instance.contains("name")) GetString(instance["name"], w.with("name"));
        if (instance.contains("tag")) GetString(instance["tag"], w.with("tag"));
        if (instance.contains("layer")) ReadLayer(instance["layer"], w.with("layer"));
        if (instance.contains("active")) GetBool(instance["active"], w.with("active"));
        if (instance.contains("position")) ReadPosition(instance["position"], w.with("position"));
        if (instance.contains("rotation")) ReadRotation(instance["rotation"], w.with("rotation"));
        if (instance.contains("scale")) ReadScale(instance["scale"], w.with("scale"));
        // These replace the root's values even when an override has just set them. If the root is
        // itself an instance of another template, they are legal keys there too and are carried
        // into the next expansion.
        for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (instance.contains(k)) root[k] = instance[k];
        return root;
    }

    // Adds one description and its children to the batch. An instance is expanded first and the
    // result goes through this same method, so a template whose root is another instance unfolds
    // step by step. `parent` and `scope` are indexes into p_.objects, or negative.
    void object(const Json& jIn, int parent, int scope, uint32_t file,
                const std::string& parentPath, int depth) {
        // Refers into p_.files, so it is used only ahead of the recursive calls, which may append
        // to that list.
        const std::string& fileName = p_.files[file];
        if (!jIn.is_object()) Where{fileName, parentPath, ""}.fail("expected an object");
        if (jIn.contains("template")) {
            std::string name = KeyText(jIn, "name", "?");
            Where w{fileName, parentPath.empty() ? name : parentPath + "/" + name, ""};
            std::string inner;
            auto expanded = std::make_unique<Json>(expandTemplate(jIn, w, inner, depth));
            const Json& j = *expanded;
            // The tree must be owned by the batch before the recursion, because the parts made
            // there point into it. The parent's path is passed on, not the instance's, as the
            // expanded root adds its own name; the file becomes the template's, so errors inside
            // it name that file.
            p_.trees.push_back(std::move(expanded));
            object(j, parent, kNewScope, fileIndex(inner), parentPath, depth + 1);
            return;
        }
        std::string name = jIn.contains("name")
                               ? GetString(jIn["name"], Where{fileName, parentPath, "name"})
                               : std::string("Object");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        Where w{fileName, path, ""};
        CheckObjectKeys(jIn, w);
        // An object is appended before its children are visited, so a parent's index is always
        // lower than its child's. Builder::build depends on this to find the parent already made.
        int index = static_cast<int>(p_.objects.size());
        p_.objects.emplace_back();
        {
            // This reference is confined to the block because the recursion below appends to
            // p_.objects; after it, objects are reached by index again.
            Prepared::Object& o = p_.objects.back();
            o.name = name;
            o.path = path;
            o.parent = parent;
            // The root of an expanded template is its own scope. If it lands at index 4, it and
            // its plain descendants all get scope 4, until a nested instance starts another.
            o.scope = scope == kNewScope ? index : scope;
            o.file = file;
            // What the object sets of its own, each read when it is there.
            auto own = [&](const char* key, bool& has, auto& value, auto read) {
                if (!jIn.contains(key)) return;
                has = true;
                value = read(jIn[key], w.with(key));
            };
            own("tag", o.hasTag, o.tag, GetString);
            own("layer", o.hasLayer, o.layer, ReadLayer);
            own("active", o.hasActive, o.active, GetBool);
            own("position", o.hasPosition, o.position, ReadPosition);
            own("rotation", o.hasRotation, o.rotation, ReadRotation);
            own("scale", o.hasScale, o.scale, ReadScale);
            // A scale of two entries leaves the depth unscaled, whatever GetVec3 put in z.
            if (o.hasScale && jIn["scale"].size() == 2) o.scale.z = 1;
            // Parts are created in the order they are added, so an object's components exist
            // before its first behaviour is read.
            components(jIn, o, w);
            behaviours(jIn, o, w);
        }
        // Counts direct children, so that build can reserve room for them.
        if (parent >= 0) ++p_.objects[static_cast<size_t>(parent)].children;
        if (jIn.contains("children")) {
            const Json& ch = jIn["children"];
            if (!ch.is_array()) w.with("children").fail("expected a list of objects");
            int childScope = p_.objects[static_cast<size_t>(index)].scope;
            for (auto& c : ch)
                object(c, index, childScope, file, path, depth);
        }
    }

    // Goes through the type table, not the JSON, so the order of parts follows the table and does
    // not depend on how the file orders its keys.
    void components(const Json& j, Prepared::Object& o, const Where& w) {
        for (const ComponentSlot& slot : Types().slots()) {
            auto it = j.find(slot.key);
            if (it == j.end()) continue;
            if (!slot.list) {
                component(slot, *it, o, w.with(slot.key), slot.key);
                continue;
            }
            if (!it->is_array()) w.with(slot.key).fail("expected a list");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string where = slot.key + "[" + std::to_string(i) + "]";
                component(slot, (*it)[i], o, w.with(where), where);
            }
        }
    }

    // A slot with several kinds picks one by "type"; any other slot uses its first kind. A missing
    // "type" is passed on as an empty name, which slot.kind accepts or refuses.
    void component(const ComponentSlot& slot, const Json& j, Prepared::Object& o, const Where& w,
                   const std::string& where) {
        if (!j.is_object()) w.fail("expected an object");
        const TypeInfo* info = slot.kinds.front();
        if (slot.typed()) {
            auto t = j.find("type");
            std::string type = t == j.end() ? std::string() : GetString(*t, w.with("type"));
            info = slot.kind(type);
            if (!info) w.with("type").fail("expected " + slot.variantList());
        }
        o.parts.push_back(part(*info, j, w, where));
    }

    void behaviours(const Json& j, Prepared::Object& o, const Where& w) {
        auto it = j.find("behaviours");
        if (it == j.end()) return;
        const Json& list = *it;
        if (!list.is_array()) w.with("behaviours").fail("expected a list of behaviours");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& b = list[i];
            Where bw = w.with("behaviours[" + std::to_string(i) + "]");
            if (!b.is_object() || !b.contains("type")) bw.fail("a behaviour needs a type");
            std::string type = GetString(b["type"], bw.with("type"));
            const TypeInfo* info = Types().find(type);
            if (!info) bw.with("type").fail("unknown behaviour type '" + type + "'");
            // Once the type is known, messages name the behaviour by it instead of by its place in
            // the list.
            o.parts.push_back(part(*info, b, Where{w.file, w.object, type}, type));
        }
    }

    // The fields given, checked against the type's table and put in its order, so a field
    // that sets several members comes before the ones that refine it, whatever the order of
    // the file.
    Prepared::Part part(const TypeInfo& info, const Json& j, const Where& w,
                        const std::string& where) {
        Prepared::Part p;
        p.type = &info;
        p.json = &j;
        p.where = where;
        // "type" is skipped only where it selects the type. For any other component it is looked
        // up like an ordinary field and fails if the table has none.
        bool typed = info.behaviour || !info.variant.empty();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "doc" || (typed && k == "type")) continue;
            int i = info.fieldIndex(k);
            if (i < 0) w.with(k).fail("unknown field of " + info.name + SuggestField(info, k));
            // Stores the address of the value, not a copy, which is why the JSON has to outlive
            // the batch.
            p.fields.push_back({static_cast<uint32_t>(i), &it.value()});
        }
        // readPart matches these against the type's table in a single pass and relies on the
        // ascending order.
        std::sort(
            p.fields.begin(), p.fields.end(),
            [](const Prepared::Field& a, const Prepared::Field& b) { return a.index < b.index; });
        return p;
    }

    AssetLibrary& lib_;
    Prepared& p_;
};

}  // namespace

std::shared_ptr<const Prepared> Builder::PrepareScene(AssetLibrary& lib, const std::string& rel) {
    auto p = std::make_shared<Prepared>();
    Preparer(lib, *p).scene(rel);
    return p;
}

std::shared_ptr<const Prepared> Builder::PrepareTemplate(AssetLibrary& lib, const std::string& name,
                                                         const Json& params) {
    auto p = std::make_shared<Prepared>();
    Preparer(lib, *p).instance(name, params);
    return p;
}

// ------------------------------------------------------------------ field source

void JsonFieldSource::reset(Builder* b, const Json* j, Place place, const JsonFieldSource* up,
                            const char* key, size_t index) {
    // Sources are pooled and reused, so every member is set again. `up` and `key` are kept as bare
    // pointers and must live as long as this source is in use.
    b_ = b;
    j_ = j;
    place_ = place;
    up_ = up;
    key_ = key;
    index_ = index;
}

// UINT32_MAX as the field stands for the part as a whole, as in the `finish` step; the place is
// then, for instance, "colliders[1]" with no field after it.
Where Builder::PlaceOf(const Prepared& p, uint32_t object, uint32_t part, uint32_t field) {
    const Prepared::Object& o = p.objects[object];
    const Prepared::Part& pa = o.parts[part];
    std::string f = pa.where;
    if (field != UINT32_MAX) f += "." + pa.type->fields[field].name;
    return Where{p.files[o.file], o.path, f};
}

std::string Builder::WhereOf(const Prepared& p, uint32_t object, uint32_t part, uint32_t field) {
    return PlaceOf(p, object, part, field).str();
}

Where JsonFieldSource::place() const {
    std::string tail;
    // Walks from the innermost value outwards, putting each step in front of the tail. For x of
    // the third entry of a list field, ".x" comes first and then "[2].x". The outermost source has
    // no `up_` and adds nothing, since PlaceOf supplies the field's own name.
    for (const JsonFieldSource* s = this; s->up_; s = s->up_)
        tail =
            (s->key_ ? "." + std::string(s->key_) : "[" + std::to_string(s->index_) + "]") + tail;
    Where w = Builder::PlaceOf(*place_.batch, place_.object, place_.part, place_.field);
    w.field += tail;
    return w;
}

std::string JsonFieldSource::where() const {
    return place().str();
}

// Always throws, so the code after a failed check in the readers below is never reached.
void JsonFieldSource::fail(const std::string& message) {
    throw AssetError(where() + ": " + message);
}

bool JsonFieldSource::asBool() {
    if (!j_->is_boolean()) fail("expected true or false");
    return j_->get<bool>();
}

double JsonFieldSource::asNumber() {
    if (!j_->is_number()) fail("expected a number");
    double d = j_->get<double>();
    if (!std::isfinite(d)) fail("number out of range");
    return d;
}

int64_t JsonFieldSource::asInteger() {
    // A number written as 2.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!j_->is_number_integer()) fail("expected a whole number");
    // Unsigned values above INT64_MAX also count as integers, and would turn into a different
    // number in the conversion below.
    if (j_->is_number_unsigned() && j_->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        fail("whole number out of range");
    return j_->get<int64_t>();
}

std::string JsonFieldSource::asString() {
    if (!j_->is_string()) fail("expected a string");
    return j_->get<std::string>();
}

// The source returned comes from the builder's pool and is valid until readPart moves on to the
// next field, so a reader must not keep it.
FieldSource& JsonFieldSource::at(size_t i) {
    if (!j_->is_array() || i >= j_->size()) fail("expected a longer list");
    JsonFieldSource& s = b_->source();
    s.reset(b_, &(*j_)[i], place_, this, nullptr, i);
    return s;
}

// A missing key gives null, which lets the caller treat the member as optional. A key that is
// present with a JSON null still gives a source.
FieldSource* JsonFieldSource::member(const char* key) {
    if (!j_->is_object()) fail("expected an object");
    auto it = j_->find(key);
    if (it == j_->end()) return nullptr;
    JsonFieldSource& s = b_->source();
    s.reset(b_, &*it, place_, this, key, 0);
    return &s;
}

void JsonFieldSource::checkKeys(std::initializer_list<const char*> allowed) {
    if (!j_->is_object()) fail("expected an object");
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        bool known = false;
        for (const char* k : allowed)
            known = known || it.key() == k;
        if (!known) {
            // A source is made for the offending key just so that the message carries its full
            // place, including the lists and members around it.
            JsonFieldSource& s = b_->source();
            s.reset(b_, &it.value(), place_, this, it.key().c_str(), 0);
            s.fail("unknown field");
        }
    }
}

namespace {
// A reference of the field at `at`, resolved once the whole build is made (its path is left
// to the caller).
BuildScratch::Fixup& AddFixup(BuildScratch& sc, const JsonFieldSource::Place& at,
                              const char* wanted, std::function<bool(GameObject*, int)> resolve) {
    // Entries past fixupCount are left over from earlier builds and are reused, so each member is
    // set here, and the caller must set `path` before the entry is resolved.
    if (sc.fixupCount == sc.fixups.size()) sc.fixups.emplace_back();
    BuildScratch::Fixup& f = sc.fixups[sc.fixupCount++];
    f.object = at.object;
    f.part = at.part;
    f.field = at.field;
    f.wanted = wanted;
    f.resolve = std::move(resolve);
    return f;
}
}  // namespace

void JsonFieldSource::reference(const std::string& path, const char* wanted,
                                std::function<bool(GameObject*, int)> resolve) {
    BuildScratch::Fixup& f = AddFixup(*b_->scratch_, place_, wanted, std::move(resolve));
    // `path` points at the string inside the same entry, so a queued fixup must not be copied or
    // moved.
    f.ownPath = path;
    f.path = &f.ownPath;
}

void JsonFieldSource::referenceHere(const char* wanted,
                                    std::function<bool(GameObject*, int)> resolve) {
    if (!j_->is_string()) fail("expected a string");
    // Points straight at the string in the batch's JSON, without a copy. That holds because the
    // batch stays alive until resolveAll has run.
    AddFixup(*b_->scratch_, place_, wanted, std::move(resolve)).path =
        &j_->get_ref<const std::string&>();
}

std::string JsonFieldSource::templateName() {
    std::string n = asString();
    if (!b_->lib_.hasTemplate(n)) fail("no template '" + n + "'");
    return n;
}

uint32_t JsonFieldSource::clipId() {
    if (!j_->is_string()) fail("expected a string");
    const std::string& n = j_->get_ref<const std::string&>();
    uint32_t id = b_->lib_.clipId(n);
    // Id 0 means that the library has no such clip.
    if (!id) fail("no sound clip '" + n + "'");
    return id;
}

ArtPtr JsonFieldSource::art() {
    if (j_->is_null()) return nullptr;
    if (j_->is_string()) {
        const std::string& n = j_->get_ref<const std::string&>();
        ArtPtr a = b_->lib_.art(n);
        if (!a) fail("no art named '" + n + "'");
        return a;
    }
    // Inline art is made once per batch and shared by every build of it.
    auto& made = place_.batch->inlineArt;
    auto it = made.find(j_);
    if (it != made.end()) return it->second;
    ArtPtr a = std::make_shared<Art>(ReadArt(*j_, place()));
    made.emplace(j_, a);
    return a;
}

int JsonFieldSource::sortingLayer() {
    // Also taken for a field left out of the file, since readPart passes a JSON null then. Without
    // a "Default" layer the result is 0.
    if (j_->is_null()) {
        int d = b_->lib_.sortingLayer("Default");
        return d < 0 ? 0 : d;
    }
    if (!j_->is_string()) fail("expected a string");
    const std::string& n = j_->get_ref<const std::string&>();
    int l = b_->lib_.sortingLayer(n);
    if (l < 0) fail("unknown sorting layer '" + n + "'");
    return l;
}

// ------------------------------------------------------------------ building

Builder::~Builder() {
    // Gives the shared scratch back for the next builder. `own_` belongs to this builder and needs
    // no release.
    if (scratch_ && scratch_ != &own_) scratch_->busy = false;
}

// Hands out the next pooled source, growing the pool when it is used up. Setting sourcesUsed back
// to 0 recycles them all at once.
JsonFieldSource& Builder::source() {
    BuildScratch& sc = *scratch_;
    if (sc.sourcesUsed == sc.sources.size()) sc.sources.emplace_back();
    return sc.sources[sc.sourcesUsed++];
}

void Builder::buildSceneFile(const std::string& relPath) {
    // Holding the shared pointer for the whole call matters: queued references point into the
    // batch's JSON until they are resolved.
    std::shared_ptr<const Prepared> p = lib_.preparedScene(relPath);
    build(*p, nullptr);
}

GameObject* Builder::buildTemplateInstance(const std::string& name, GameObject* parent,
                                           const Json& params) {
    std::shared_ptr<const Prepared> p = lib_.preparedTemplate(name, params);
    return build(*p, parent);
}

// Makes the batch's objects in order, reads their parts, then resolves the references. `parent`
// applies to objects without a parent in the batch; when it is null they go to `scene_`. Returns
// the first object, or null for an empty batch.
GameObject* Builder::build(const Prepared& p, GameObject* parent) {
    // The scratch is claimed on the first build and held until the builder is destroyed. A builder
    // that starts while another holds the shared one falls back to its own.
    if (!scratch_) {
        BuildScratch& shared = lib_.scratch();
        scratch_ = shared.busy ? &own_ : &shared;
        scratch_->busy = true;
    }
    BuildScratch& sc = *scratch_;
    // Both lists start over here, so a build that begins during another one needs a Builder of its
    // own.
    sc.built.assign(p.objects.size(), nullptr);
    sc.fixupCount = 0;
    for (size_t i = 0; i < p.objects.size(); ++i) {
        const Prepared::Object& po = p.objects[i];
        GameObject* up = po.parent >= 0 ? sc.built[static_cast<size_t>(po.parent)] : parent;
        GameObject* o = world_.createDetached(po.name, up, up ? nullptr : scene_);
        if (i == 0) firstBuilt_.push_back(o);
        // `built` has the same indexes as p.objects; parents, scopes and remembered targets are
        // all found through it.
        sc.built[i] = o;
        o->reserve(po.children, po.parts.size());
        if (po.hasTag) o->tag = po.tag;
        // Without a layer of its own an object takes its parent's. The parent comes earlier in the
        // list and has its layer by now, so a layer passes down through several levels. Tags are
        // not inherited.
        if (po.hasLayer)
            o->setLayer(po.layer);
        else if (up)
            o->setLayer(up->layer());
        if (po.hasActive) o->setActive(po.active);
        if (po.hasPosition) o->setLocalPosition(po.position);
        if (po.hasRotation) o->setLocalRotation(po.rotation);
        if (po.hasScale) o->setLocalScale(po.scale);
        for (size_t k = 0; k < po.parts.size(); ++k) {
            Component* c = world_.addComponent(o, *po.parts[k].type);
            if (!c) Where{p.files[po.file], po.path, po.parts[k].where}.fail("type not registered");
            readPart(p, static_cast<uint32_t>(i), static_cast<uint32_t>(k), *c);
        }
    }
    // Comes after the loop so that a reference may name an object or component that appears later
    // in the batch.
    resolveAll(p);
    return p.objects.empty() ? nullptr : sc.built[0];
}

// Reads one part into its component in the order of the type's table, then runs the type's
// `finish`. Fields left out go to their `absent` handler if there is one, and are otherwise
// skipped.
void Builder::readPart(const Prepared& p, uint32_t object, uint32_t part, Component& c) {
    static const Json kAbsent;
    BuildScratch& sc = *scratch_;
    const Prepared::Part& pa = p.objects[object].parts[part];
    const TypeInfo& info = *pa.type;
    size_t next = 0;
    JsonFieldSource::Place place{&p, object, part, 0};
    for (size_t i = 0; i < info.fields.size(); ++i) {
        const FieldInfo& f = info.fields[i];
        // Both lists ascend, so one cursor is enough. With fields 1 and 3 given, field 0 doesn't
        // match, 1 is read and moves `next` to 1, 2 counts as absent, and 3 matches the second
        // entry.
        bool given = next < pa.fields.size() && pa.fields[next].index == i;
        if (!given && !f.absent) continue;
        place.field = static_cast<uint32_t>(i);
        sc.sourcesUsed = 0;
        JsonFieldSource& src = source();
        // An absent field is shown as a JSON null, which art() reads as no art and sortingLayer()
        // as the default layer.
        src.reset(this, given ? pa.fields[next].value : &kAbsent, place, nullptr, nullptr, 0);
        if (given) {
            ++next;
            f.read(c, src);
        } else {
            f.absent(c, src);
        }
    }
    // Runs last and gets the part's whole JSON object, so it can look at several fields together
    // once they have been read.
    if (info.finish) {
        place.field = UINT32_MAX;
        sc.sourcesUsed = 0;
        JsonFieldSource& src = source();
        src.reset(this, pa.json, place, nullptr, nullptr, 0);
        info.finish(c, src);
    }
    sc.sourcesUsed = 0;
}

Builder::Scope Builder::scopeOf(const Prepared& p, uint32_t object) const {
    const Prepared::Object& o = p.objects[object];
    Scope s;
    if (o.scope >= 0)
        s.root = scratch_->built[static_cast<size_t>(o.scope)];
    else
        s.scene = true;
    return s;
}

// Finds the object a reference names, or null. "@name" searches by name, "/a/b" starts at the
// scene's roots, and other paths start at the scope: the root object of the template, not the
// object holding the reference.
GameObject* Builder::lookup(const std::string& path, const Scope& scope) const {
    if (path.empty()) return nullptr;
    if (path[0] == '@') {
        // Objects of this batch come before those of the world, so a new instance finds its own
        // object even when an older one has the same name. The comparison skips the "@" without
        // making a copy.
        for (GameObject* g : scratch_->built)
            if (g->name.compare(0, std::string::npos, path, 1) == 0 && !g->destroyed()) return g;
        return world_.find(path.substr(1));
    }
    if (path[0] == '/' || scope.scene) {
        // The scene's roots first, then the objects kept across loads.
        std::string rest = path[0] == '/' ? path.substr(1) : path;
        // For "A/B/C" the slash is at 1, so the root must be named exactly "A" and "B/C" is left
        // to findChild. Without a slash the whole text is the root's name.
        size_t slash = rest.find('/');
        auto first = [&](const std::vector<GameObject*>& roots) -> GameObject* {
            for (GameObject* r : roots)
                if (r->name.compare(0, std::string::npos, rest, 0, slash) == 0 && !r->destroyed())
                    return r;
            return nullptr;
        };
        GameObject* r = scene_ ? first(scene_->roots) : nullptr;
        if (!r) r = first(world_.persistentRoots());
        if (!r) return nullptr;
        // The first root of that name decides: if it lacks the rest of the path, no other root is
        // tried.
        return slash == std::string::npos ? r : r->findChild(rest.substr(slash + 1));
    }
    if (!scope.root) return nullptr;
    return scope.root->findChild(path);
}

// Destroys the first object of each build, the latest build first, and drops references still
// waiting, so that none is resolved against objects that are gone.
void Builder::discard() {
    for (auto it = firstBuilt_.rbegin(); it != firstBuilt_.rend(); ++it)
        world_.destroy(*it);
    firstBuilt_.clear();
    if (scratch_) scratch_->fixupCount = 0;
}

bool Builder::leavesBatch(const std::string& path, const Scope& scope) const {
    if (path.empty()) return false;
    if (path[0] == '@' || path[0] == '/' || scope.scene) return true;
    // Leading ".." steps that climb above the outermost object built here.
    const GameObject* o = scope.root;
    size_t start = 0;
    while (o && path.compare(start, 2, "..") == 0 &&
           (start + 2 == path.size() || path[start + 2] == '/')) {
        o = o->parent();
        start += 3;
    }
    return !o;
}

// Resolves the queued references in the order they were queued. The first complete run remembers
// which lead inside the batch, by index, so later builds can skip the lookup for those.
void Builder::resolveAll(const Prepared& p) {
    BuildScratch& sc = *scratch_;
    // A batch built before: references inside it lead where they did then.
    bool known = p.targetsKnown && p.targets.size() == sc.fixupCount && !standalone_;
    bool learn = !p.targetsKnown && !standalone_;
    // -1 marks a target outside the batch. Such a reference is looked up again in each build, as
    // it may lead to another object each time.
    if (learn) p.targets.assign(sc.fixupCount, {-1, 0});
    for (size_t k = 0; k < sc.fixupCount; ++k) {
        BuildScratch::Fixup& f = sc.fixups[k];
        auto fail = [&](const std::string& m) {
            throw AssetError(WhereOf(p, f.object, f.part, f.field) + ": " + m);
        };
        GameObject* target = nullptr;
        int index = 0;
        if (known && p.targets[k].object >= 0) {
            target = sc.built[static_cast<size_t>(p.targets[k].object)];
            index = p.targets[k].index;
        } else {
            const std::string& full = *f.path;
            // The last "#" splits off the number: "Gun/Barrel#2" gives the path "Gun/Barrel" and
            // index 2. Without "#" the index is 0.
            size_t hash = full.rfind('#');
            size_t n = 0;
            if (hash != std::string::npos && !ParseIndex(full.substr(hash + 1), n))
                fail("expected \"path#n\" in reference '" + full + "'");
            index = static_cast<int>(n);
            std::string path = hash == std::string::npos ? full : full.substr(0, hash);
            Scope scope = scopeOf(p, f.object);
            target = lookup(path, scope);
            // In a standalone build, a path that leads out of the batch may have nothing to find.
            // It is noted in `open_`, if that is set, and the field stays unresolved instead of
            // failing the build.
            if (!target && standalone_ && leavesBatch(path, scope)) {
                if (open_) open_->push_back({full, WhereOf(p, f.object, f.part, f.field)});
                continue;
            }
            if (!target) fail("reference '" + full + "' names no object");
            if (learn) {
                auto at = std::find(sc.built.begin(), sc.built.end(), target);
                if (at != sc.built.end())
                    p.targets[k] = {static_cast<int>(at - sc.built.begin()), index};
            }
        }
        // The object was found, but the field's own resolver decides whether it holds what is
        // wanted at that index.
        if (!f.resolve(target, index))
            fail("object '" + target->path() + "' has no " + f.wanted + " for this field");
        // The entry stays in the pool after the build, so the callback is dropped now along with
        // whatever it captured.
        f.resolve = nullptr;
    }
    // Set only after every reference has resolved. If one throws, the half-filled targets are not
    // used and the next build learns them afresh.
    if (learn) p.targetsKnown = true;
    sc.fixupCount = 0;
}

}  // namespace sf
