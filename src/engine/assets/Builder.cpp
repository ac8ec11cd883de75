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

void CheckObjectKeys(const Json& j, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key()) && !Types().slot(it.key()))
            w.with(it.key()).fail("unknown field");
}

// An object's place, turn and size, within what the physics can hold.
Vec3 ReadPosition(const Json& j, const Where& w) {
    Vec3 v = GetVec3(j, w);
    for (float c : {v.x, v.y, v.z})
        if (!(std::fabs(c) <= kMaxWorldExtent)) w.fail("a position is within 100000 units");
    return v;
}
float ReadRotation(const Json& j, const Where& w) {
    float r = GetFloat(j, w);
    if (!(std::fabs(r) <= 1e6f)) w.fail("a rotation is within a million degrees");
    return r;
}
Vec3 ReadScale(const Json& j, const Where& w) {
    Vec3 v = GetVec3(j, w);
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
    if (s.empty() || s.size() > 6) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

const std::set<std::string> kInstanceKeys = {"template", "params", "overrides", "name",
                                             "tag",      "layer",  "active",    "position",
                                             "rotation", "scale",  "doc"};

// Replaces "$name" values and "${name}" inside strings by template parameters; `w` says
// where the value sits, for messages.
void Substitute(Json& j, const Json& params, const Where& w) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() > 1 && s[0] == '$' && s[1] != '{') {
            std::string key = s.substr(1);
            if (!params.contains(key)) w.fail("unknown template parameter '" + key + "'");
            j = params[key];
            return;
        }
        size_t p = s.find("${");
        if (p == std::string::npos) return;
        std::string out;
        size_t i = 0;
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
    if (j.contains("name")) Substitute(j["name"], params, Where{file, parentPath, "name"});
    std::string name = KeyText(j, "name", j.contains("template") ? "?" : "Object");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        Json& v = it.value();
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
                if (KeyText(b, "type", "") == type && n++ == index) {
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
                if (!ParseIndex(e.key(), i) || i >= target[k].size())
                    w.with(k).fail("no entry " + e.key());
                if (!e.value().is_object() || !target[k][i].is_object())
                    w.with(k + "." + e.key()).fail("expected an object");
                for (auto f = e.value().begin(); f != e.value().end(); ++f)
                    target[k][i][f.key()] = f.value();
            }
        } else if (v.is_object() && target.contains(k) && target[k].is_object() && k != "art") {
            Merge(target[k], v, w.with(k));
        } else {
            target[k] = v;
        }
    }
}

// The object inside a template's JSON at a slash path of names.
Json* FindInJson(Json& root, const std::string& path) {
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
    size_t bestD = std::max<size_t>(2, key.size() / 3) + 1;
    for (const FieldInfo& f : info.fields) {
        size_t d = distance(key, f.name);
        if (d < bestD) bestD = d, best = &f;
    }
    return best ? " (did you mean '" + best->name + "'?)" : std::string();
}

}  // namespace

// ------------------------------------------------------------------ field source

class JsonFieldSource : public FieldSource {
  public:
    JsonFieldSource(Builder& b, const Json& j, Where w, std::shared_ptr<Builder::Scope> scope)
        : b_(b), j_(j), w_(std::move(w)), scope_(std::move(scope)) {}
    bool isNull() const override { return j_.is_null(); }
    bool isArray() const override { return j_.is_array(); }
    bool isObject() const override { return j_.is_object(); }
    bool asBool() override { return GetBool(j_, w_); }
    double asNumber() override { return GetDouble(j_, w_); }
    int64_t asInteger() override { return GetInt64(j_, w_); }
    std::string asString() override { return GetString(j_, w_); }
    size_t size() const override { return j_.is_array() ? j_.size() : 0; }
    FieldSource& at(size_t i) override {
        if (!j_.is_array() || i >= j_.size()) w_.fail("expected a longer list");
        kids_.emplace_back(b_, j_[i], w_.with("[" + std::to_string(i) + "]"), scope_);
        return kids_.back();
    }
    FieldSource* member(const char* key) override {
        if (!j_.is_object()) w_.fail("expected an object");
        auto it = j_.find(key);
        if (it == j_.end()) return nullptr;
        kids_.emplace_back(b_, *it, w_.with(key), scope_);
        return &kids_.back();
    }
    void checkKeys(std::initializer_list<const char*> allowed) override {
        if (!j_.is_object()) w_.fail("expected an object");
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool known = false;
            for (const char* k : allowed)
                known = known || it.key() == k;
            if (!known) w_.with(it.key()).fail("unknown field");
        }
    }
    void reference(const std::string& path, const char* wanted,
                   std::function<bool(GameObject*, int)> resolve) override {
        b_.fixups_.push_back({scope_, w_, path, wanted, std::move(resolve)});
    }
    std::string templateName() override {
        std::string n = asString();
        if (!b_.lib_.hasTemplate(n)) w_.fail("no template '" + n + "'");
        return n;
    }
    uint32_t clipId() override {
        std::string n = asString();
        uint32_t id = b_.lib_.clipId(n);
        if (!id) w_.fail("no sound clip '" + n + "'");
        return id;
    }
    ArtPtr art() override {
        if (j_.is_null()) return nullptr;
        if (j_.is_string()) {
            const std::string& n = j_.get_ref<const std::string&>();
            ArtPtr a = b_.lib_.art(n);
            if (!a) w_.fail("no art named '" + n + "'");
            return a;
        }
        return std::make_shared<Art>(ReadArt(j_, w_));
    }
    int sortingLayer() override {
        if (j_.is_null()) {
            int d = b_.lib_.sortingLayer("Default");
            return d < 0 ? 0 : d;
        }
        std::string n = asString();
        int l = b_.lib_.sortingLayer(n);
        if (l < 0) w_.fail("unknown sorting layer '" + n + "'");
        return l;
    }
    void fail(const std::string& message) override { w_.fail(message); }

  private:
    Builder& b_;
    const Json& j_;
    Where w_;
    std::shared_ptr<Builder::Scope> scope_;
    std::deque<JsonFieldSource> kids_;
};

// ------------------------------------------------------------------ builder

void Builder::buildSceneFile(const std::string& relPath) {
    const AssetLibrary::Doc& d = lib_.doc(relPath);
    Where w{relPath, "", ""};
    CheckKeys(d.json, {"format", "objects", "doc"}, w);
    auto scope = std::make_shared<Scope>();
    scope->file = relPath;
    scope->scene = true;
    if (d.json.contains("objects")) {
        if (!d.json["objects"].is_array()) w.with("objects").fail("expected a list of objects");
        for (auto& o : d.json["objects"])
            build(o, nullptr, scope, 0);
    }
    resolveAll();
}

GameObject* Builder::buildTemplateInstance(const std::string& name, GameObject* parent,
                                           const Json& params) {
    Json inst = {{"template", name}};
    if (!params.empty()) inst["params"] = params;
    auto scope = std::make_shared<Scope>();
    scope->file = "templates/" + name + ".json";
    GameObject* root = build(inst, parent, scope, 0);
    resolveAll();
    return root;
}

Json Builder::expandTemplate(const Json& instance, const Where& w, std::string& fileOut,
                             int depth) {
    if (depth > 16) w.fail("templates nest too deep (a template that contains itself?)");
    CheckKeys(instance, kInstanceKeys, w);
    std::string name = GetString(instance["template"], w.with("template"));
    if (!lib_.hasTemplate(name)) w.with("template").fail("no template '" + name + "'");
    fileOut = "templates/" + name + ".json";
    const AssetLibrary::Doc& d = lib_.doc(fileOut);
    Where tw{fileOut, "", ""};
    CheckKeys(d.json, {"format", "params", "root", "doc"}, tw);
    if (!d.json.contains("root") || !d.json["root"].is_object())
        tw.with("root").fail("a template needs a root object");
    Json params = Json::object();
    if (d.json.contains("params")) params = GetObject(d.json["params"], tw.with("params"));
    if (instance.contains("params")) {
        const Json& p = instance["params"];
        if (!p.is_object()) w.with("params").fail("expected an object");
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!params.contains(it.key()))
                w.with("params." + it.key()).fail("template '" + name + "' has no such parameter");
            params[it.key()] = it.value();
        }
    }
    Json root = d.json["root"];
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
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (instance.contains(k)) root[k] = instance[k];
    return root;
}

GameObject* Builder::build(const Json& jIn, GameObject* parent, std::shared_ptr<Scope> scope,
                           int depth) {
    std::string parentPath = parent ? parent->path() : std::string();
    if (!jIn.is_object()) Where{scope->file, parentPath, ""}.fail("expected an object");
    if (jIn.contains("template")) {
        std::string name = KeyText(jIn, "name", "?");
        Where w{scope->file, parentPath.empty() ? name : parentPath + "/" + name, ""};
        std::string file;
        Json expanded = expandTemplate(jIn, w, file, depth);
        auto inner = std::make_shared<Scope>();
        inner->file = file;
        return build(expanded, parent, inner, depth + 1);
    }
    std::string name = jIn.contains("name")
                           ? GetString(jIn["name"], Where{scope->file, parentPath, "name"})
                           : std::string("Object");
    Where w{scope->file, parentPath.empty() ? name : parentPath + "/" + name, ""};
    CheckObjectKeys(jIn, w);
    GameObject* o = world_.createDetached(name, parent, parent ? nullptr : scene_);
    if (!scope->root && !scope->scene) scope->root = o;
    built_.push_back(o);
    if (jIn.contains("tag")) o->tag = GetString(jIn["tag"], w.with("tag"));
    if (jIn.contains("layer")) {
        o->setLayer(ReadLayer(jIn["layer"], w.with("layer")));
    } else if (parent) {
        o->setLayer(parent->layer());
    }
    if (jIn.contains("active")) o->setActive(GetBool(jIn["active"], w.with("active")));
    if (jIn.contains("position"))
        o->setLocalPosition(ReadPosition(jIn["position"], w.with("position")));
    if (jIn.contains("rotation"))
        o->setLocalRotation(ReadRotation(jIn["rotation"], w.with("rotation")));
    if (jIn.contains("scale")) {
        Vec3 s = ReadScale(jIn["scale"], w.with("scale"));
        if (jIn["scale"].size() == 2) s.z = 1;
        o->setLocalScale(s);
    }
    readComponents(jIn, o, scope, w);
    readBehaviours(jIn, o, scope, w);
    if (jIn.contains("children")) {
        const Json& ch = jIn["children"];
        if (!ch.is_array()) w.with("children").fail("expected a list of objects");
        for (auto& c : ch)
            build(c, o, scope, depth);
    }
    return o;
}

void Builder::readComponents(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                             const Where& w) {
    for (const ComponentSlot& slot : Types().slots()) {
        auto it = j.find(slot.key);
        if (it == j.end()) continue;
        if (!slot.list) {
            readComponent(slot, *it, o, scope, w.with(slot.key));
            continue;
        }
        if (!it->is_array()) w.with(slot.key).fail("expected a list");
        for (size_t i = 0; i < it->size(); ++i)
            readComponent(slot, (*it)[i], o, scope,
                          w.with(slot.key + "[" + std::to_string(i) + "]"));
    }
}

void Builder::readComponent(const ComponentSlot& slot, const Json& j, GameObject* o,
                            const std::shared_ptr<Scope>& scope, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    const TypeInfo* info = slot.kinds.front();
    if (slot.typed()) {
        auto t = j.find("type");
        std::string type = t == j.end() ? std::string() : GetString(*t, w.with("type"));
        info = slot.kind(type);
        if (!info) w.with("type").fail("expected " + slot.variantList());
    }
    Component* c = world_.addComponent(o, *info);
    readFields(*info, *c, j, w, scope);
}

void Builder::readBehaviours(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                             const Where& w) {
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
        Behaviour* beh = world_.addBehaviour(o, *info);
        readFields(*info, *beh, b, Where{w.file, w.object, type}, scope);
    }
}

void Builder::readFields(const TypeInfo& info, Component& c, const Json& j, const Where& w,
                         const std::shared_ptr<Scope>& scope) {
    static const Json kAbsent;
    // Read in the order of the type's table, so a field that sets several members comes
    // before the ones that refine it, whatever the order of the file.
    bool typed = info.behaviour || !info.variant.empty();
    present_.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "doc" || (typed && k == "type")) continue;
        int i = info.fieldIndex(k);
        if (i < 0) w.with(k).fail("unknown field of " + info.name + SuggestField(info, k));
        present_.push_back({i, &it.value()});
    }
    std::sort(present_.begin(), present_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    auto next = present_.begin();
    for (size_t i = 0; i < info.fields.size(); ++i) {
        const FieldInfo& f = info.fields[i];
        if (next != present_.end() && next->first == static_cast<int>(i)) {
            JsonFieldSource src(*this, *next->second, w.with(f.name), scope);
            ++next;
            f.read(c, src);
        } else if (f.absent) {
            JsonFieldSource src(*this, kAbsent, w.with(f.name), scope);
            f.absent(c, src);
        }
    }
    if (info.finish) {
        JsonFieldSource src(*this, j, w, scope);
        info.finish(c, src);
    }
}

GameObject* Builder::lookup(const std::string& path, const Scope& scope) const {
    if (path.empty()) return nullptr;
    if (path[0] == '@') {
        std::string name = path.substr(1);
        for (GameObject* g : built_)
            if (g->name == name && !g->destroyed()) return g;
        return world_.find(name);
    }
    if (path[0] == '/' || scope.scene) {
        std::string rest = path[0] == '/' ? path.substr(1) : path;
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        std::vector<GameObject*> roots;
        if (scene_) roots = scene_->roots;
        for (GameObject* r : world_.persistentRoots())
            roots.push_back(r);
        for (GameObject* r : roots)
            if (r->name == first && !r->destroyed())
                return slash == std::string::npos ? r : r->findChild(rest.substr(slash + 1));
        return nullptr;
    }
    if (!scope.root) return nullptr;
    return scope.root->findChild(path);
}

void Builder::discard() {
    if (!built_.empty()) world_.destroy(built_.front());
    built_.clear();
    fixups_.clear();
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

void Builder::resolveAll() {
    for (Fixup& f : fixups_) {
        std::string p = f.path;
        size_t index = 0;
        size_t hash = p.rfind('#');
        if (hash != std::string::npos) {
            if (!ParseIndex(p.substr(hash + 1), index))
                f.where.fail("expected \"path#n\" in reference '" + f.path + "'");
            p = p.substr(0, hash);
        }
        GameObject* target = lookup(p, *f.scope);
        if (!target && standalone_ && leavesBatch(p, *f.scope)) {
            if (open_) open_->push_back({f.path, f.where.str()});
            continue;
        }
        if (!target) f.where.fail("reference '" + f.path + "' names no object");
        if (!f.resolve(target, static_cast<int>(index)))
            f.where.fail("object '" + target->path() + "' has no " + f.wanted + " for this field");
    }
    fixups_.clear();
}

}  // namespace sf
