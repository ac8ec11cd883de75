#include "engine/assets/Builder.hpp"

#include <deque>

#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"

namespace sf {

namespace {

const std::set<std::string> kObjectKeys = {
    "name",        "tag",    "layer", "active",     "position", "rotation", "scale",     "body",
    "colliders",   "joints", "field", "sprite",     "text",     "line",     "particles", "texture",
    "screenImage", "camera", "sound", "behaviours", "children", "doc"};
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
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                       : j.contains("template")                    ? std::string("?")
                                                                   : std::string("Object");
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
                std::string type = b.contains("type") && b["type"].is_string()
                                       ? b["type"].get<std::string>()
                                       : slot;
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
        for (auto& b : patch)
            target["behaviours"].push_back(b);
        return;
    }
    if (!patch.is_object()) w.fail("expected a list of behaviours to add or {\"Type\": {fields}}");
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        std::string type = it.key();
        int index = 0;
        size_t hash = type.find('#');
        if (hash != std::string::npos) {
            index = std::atoi(type.c_str() + hash + 1);
            type = type.substr(0, hash);
        }
        bool found = false;
        if (target.contains("behaviours")) {
            int n = 0;
            for (auto& b : target["behaviours"]) {
                if (b.is_object() && b.value("type", "") == type && n++ == index) {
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
            for (auto& c : v)
                target["children"].push_back(c);
        } else if ((k == "colliders" || k == "joints") && v.is_object()) {
            if (!target.contains(k) || !target[k].is_array()) w.with(k).fail("nothing to override");
            for (auto e = v.begin(); e != v.end(); ++e) {
                size_t i = static_cast<size_t>(std::atoi(e.key().c_str()));
                if (i >= target[k].size()) w.with(k).fail("no entry " + e.key());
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
            if (cur->contains("children"))
                for (auto& c : (*cur)["children"])
                    if (c.is_object() && c.value("name", "") == part) {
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

SortKey ReadSort(const Json& j, const AssetLibrary& lib, const Where& w) {
    SortKey k;
    if (j.contains("layer")) {
        std::string n = GetString(j["layer"], w.with("layer"));
        k.sortingLayer = lib.sortingLayer(n);
        if (k.sortingLayer < 0) w.with("layer").fail("unknown sorting layer '" + n + "'");
    } else {
        int d = lib.sortingLayer("Default");
        k.sortingLayer = d < 0 ? 0 : d;
    }
    if (j.contains("order")) k.order = GetInt(j["order"], w.with("order"));
    return k;
}

uint32_t ReadLayerMask(const Json& j, const Where& w) {
    if (!j.is_array()) w.fail("expected a list of layer numbers");
    uint32_t m = 0;
    for (auto& v : j) {
        int n = GetInt(v, w);
        if (n < 0 || n > 31) w.fail("layer numbers are 0..31");
        m |= 1u << n;
    }
    return m;
}

}  // namespace

// ------------------------------------------------------------------ field source

class JsonFieldSource : public FieldSource {
  public:
    JsonFieldSource(Builder& b, const Json& j, Where w, std::shared_ptr<Builder::Scope> scope)
        : b_(b), j_(j), w_(std::move(w)), scope_(std::move(scope)) {}
    bool isNull() const override { return j_.is_null(); }
    bool isArray() const override { return j_.is_array(); }
    bool asBool() override { return GetBool(j_, w_); }
    double asNumber() override {
        if (!j_.is_number()) w_.fail("expected a number");
        return j_.get<double>();
    }
    int64_t asInteger() override {
        if (!j_.is_number_integer()) w_.fail("expected a whole number");
        return j_.get<int64_t>();
    }
    std::string asString() override { return GetString(j_, w_); }
    size_t size() const override { return j_.is_array() ? j_.size() : 0; }
    FieldSource& at(size_t i) override {
        kids_.emplace_back(b_, j_.at(i), w_.with("[" + std::to_string(i) + "]"), scope_);
        return kids_.back();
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

GameObject* Builder::buildTemplateInstance(const std::string& name, GameObject* parent) {
    Json inst = {{"template", name}};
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
    if (!d.json.contains("root")) tw.with("root").fail("a template needs a root object");
    Json params = d.json.value("params", Json::object());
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
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (instance.contains(k)) root[k] = instance[k];
    return root;
}

GameObject* Builder::build(const Json& jIn, GameObject* parent, std::shared_ptr<Scope> scope,
                           int depth) {
    std::string parentPath = parent ? parent->path() : std::string();
    if (!jIn.is_object()) Where{scope->file, parentPath, ""}.fail("expected an object");
    if (jIn.contains("template")) {
        std::string name = jIn.value("name", std::string("?"));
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
    CheckKeys(jIn, kObjectKeys, w);
    GameObject* o = world_.createDetached(name, parent, parent ? nullptr : scene_);
    if (!scope->root && !scope->scene) scope->root = o;
    built_.push_back(o);
    if (jIn.contains("tag")) o->tag = GetString(jIn["tag"], w.with("tag"));
    if (jIn.contains("layer")) {
        int l = GetInt(jIn["layer"], w.with("layer"));
        if (l < 0 || l > 31) w.with("layer").fail("layer numbers are 0..31");
        o->setLayer(l);
    } else if (parent) {
        o->setLayer(parent->layer());
    }
    if (jIn.contains("active")) o->setActive(GetBool(jIn["active"], w.with("active")));
    if (jIn.contains("position")) o->setLocalPosition(GetVec3(jIn["position"], w.with("position")));
    if (jIn.contains("rotation"))
        o->setLocalRotation(GetFloat(jIn["rotation"], w.with("rotation")));
    if (jIn.contains("scale")) {
        Vec3 s = GetVec3(jIn["scale"], w.with("scale"));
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

ArtPtr Builder::readArtRef(const Json& j, const Where& w) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        std::string n = j.get<std::string>();
        ArtPtr a = lib_.art(n);
        if (!a) w.fail("no art named '" + n + "'");
        return a;
    }
    return std::make_shared<Art>(ReadArt(j, w));
}

void Builder::readComponents(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                             const Where& w) {
    if (j.contains("body")) {
        const Json& b = j["body"];
        Where bw = w.with("body");
        CheckKeys(
            b,
            {"type", "mass", "linearDrag", "angularDrag", "gravityScale", "constraints", "bullet"},
            bw);
        auto* rb = world_.addComponent<RigidBody>(o);
        if (b.contains("type")) {
            std::string t = GetString(b["type"], bw.with("type"));
            if (t == "dynamic")
                rb->bodyType = BodyType::Dynamic;
            else if (t == "kinematic")
                rb->bodyType = BodyType::Kinematic;
            else if (t == "static")
                rb->bodyType = BodyType::Static;
            else
                bw.with("type").fail("expected dynamic, kinematic or static");
        }
        if (b.contains("mass")) {
            rb->authoredMass = GetFloat(b["mass"], bw.with("mass"));
            if (!(rb->authoredMass > 0)) bw.with("mass").fail("mass must be above 0");
        }
        if (b.contains("linearDrag"))
            rb->authoredLinearDrag = GetFloat(b["linearDrag"], bw.with("linearDrag"));
        if (b.contains("angularDrag"))
            rb->authoredAngularDrag = GetFloat(b["angularDrag"], bw.with("angularDrag"));
        if (b.contains("gravityScale"))
            rb->authoredGravityScale = GetFloat(b["gravityScale"], bw.with("gravityScale"));
        if (b.contains("bullet")) rb->bullet = GetBool(b["bullet"], bw.with("bullet"));
        if (b.contains("constraints")) {
            std::string c = GetString(b["constraints"], bw.with("constraints"));
            if (c == "none")
                rb->authoredConstraints = Constraints::None;
            else if (c == "freezeRotation")
                rb->authoredConstraints = Constraints::FreezeRotation;
            else if (c == "freezeAll")
                rb->authoredConstraints = Constraints::FreezeAll;
            else
                bw.with("constraints").fail("expected none, freezeRotation or freezeAll");
        }
    }
    if (j.contains("colliders")) {
        const Json& list = j["colliders"];
        if (!list.is_array()) w.with("colliders").fail("expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            Where cw = w.with("colliders[" + std::to_string(i) + "]");
            CheckKeys(c,
                      {"type", "size", "angle", "radius", "points", "thickness", "offset",
                       "trigger", "friction", "bounciness", "enabled"},
                      cw);
            std::string t = c.contains("type") ? GetString(c["type"], cw.with("type")) : "";
            Collider* col = nullptr;
            if (t == "box") {
                auto* b = world_.addComponent<BoxCollider>(o);
                if (c.contains("size")) b->size = GetVec2(c["size"], cw.with("size"));
                if (c.contains("angle")) b->angle = GetFloat(c["angle"], cw.with("angle"));
                col = b;
            } else if (t == "circle") {
                auto* b = world_.addComponent<CircleCollider>(o);
                if (c.contains("radius")) b->radius = GetFloat(c["radius"], cw.with("radius"));
                col = b;
            } else if (t == "polygon" || t == "edge") {
                std::vector<Vec2> pts;
                if (!c.contains("points") || !c["points"].is_array())
                    cw.with("points").fail("expected points");
                for (auto& p : c["points"])
                    pts.push_back(GetVec2(p, cw.with("points")));
                if (t == "polygon") {
                    if (pts.size() < 3)
                        cw.with("points").fail("a polygon needs three points or more");
                    auto* b = world_.addComponent<PolygonCollider>(o);
                    b->points = pts;
                    col = b;
                } else {
                    if (pts.size() < 2) cw.with("points").fail("an edge needs two points or more");
                    auto* b = world_.addComponent<EdgeCollider>(o);
                    b->points = pts;
                    if (c.contains("thickness"))
                        b->thickness = GetFloat(c["thickness"], cw.with("thickness"));
                    col = b;
                }
            } else {
                cw.with("type").fail("expected box, circle, polygon or edge");
            }
            if (c.contains("offset")) col->offset = GetVec2(c["offset"], cw.with("offset"));
            if (c.contains("trigger")) col->trigger = GetBool(c["trigger"], cw.with("trigger"));
            if (c.contains("friction"))
                col->material.friction = GetFloat(c["friction"], cw.with("friction"));
            if (c.contains("bounciness"))
                col->material.bounciness = GetFloat(c["bounciness"], cw.with("bounciness"));
            if (c.contains("enabled") && !GetBool(c["enabled"], cw.with("enabled")))
                col->setEnabled(false);
        }
    }
    if (j.contains("joints")) {
        const Json& list = j["joints"];
        if (!list.is_array()) w.with("joints").fail("expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            Where jw = w.with("joints[" + std::to_string(i) + "]");
            CheckKeys(
                c,
                {"type", "connected", "anchor", "connectedAnchor", "collide", "enabled", "limits",
                 "motor", "distance", "autoDistance", "maxDistanceOnly", "frequency"},
                jw);
            std::string t = c.contains("type") ? GetString(c["type"], jw.with("type")) : "";
            Joint* joint = nullptr;
            if (t == "hinge") {
                auto* h = world_.addComponent<HingeJoint>(o);
                if (c.contains("limits")) {
                    Vec2 l = GetVec2(c["limits"], jw.with("limits"));
                    h->useLimits = true;
                    h->lowerAngle = l.x;
                    h->upperAngle = l.y;
                }
                if (c.contains("motor")) {
                    const Json& m = c["motor"];
                    CheckKeys(m, {"speed", "torque"}, jw.with("motor"));
                    h->useMotor = true;
                    if (m.contains("speed"))
                        h->motorSpeed = GetFloat(m["speed"], jw.with("motor.speed"));
                    if (m.contains("torque"))
                        h->maxMotorTorque = GetFloat(m["torque"], jw.with("motor.torque"));
                }
                joint = h;
            } else if (t == "distance") {
                auto* d = world_.addComponent<DistanceJoint>(o);
                if (c.contains("distance"))
                    d->distance = GetFloat(c["distance"], jw.with("distance"));
                if (c.contains("autoDistance"))
                    d->autoDistance = GetBool(c["autoDistance"], jw.with("autoDistance"));
                if (c.contains("maxDistanceOnly"))
                    d->maxDistanceOnly = GetBool(c["maxDistanceOnly"], jw.with("maxDistanceOnly"));
                if (c.contains("frequency"))
                    d->frequency = GetFloat(c["frequency"], jw.with("frequency"));
                joint = d;
            } else if (t == "fixed") {
                auto* f = world_.addComponent<FixedJoint>(o);
                if (c.contains("frequency"))
                    f->frequency = GetFloat(c["frequency"], jw.with("frequency"));
                joint = f;
            } else {
                jw.with("type").fail("expected hinge, distance or fixed");
            }
            if (c.contains("anchor")) joint->anchor = GetVec2(c["anchor"], jw.with("anchor"));
            if (c.contains("connectedAnchor")) {
                joint->connectedAnchor = GetVec2(c["connectedAnchor"], jw.with("connectedAnchor"));
                joint->autoConnectedAnchor = false;
            }
            if (c.contains("collide"))
                joint->enableCollision = GetBool(c["collide"], jw.with("collide"));
            if (c.contains("enabled") && !GetBool(c["enabled"], jw.with("enabled")))
                joint->setEnabled(false);
            if (c.contains("connected") && !c["connected"].is_null()) {
                std::string path = GetString(c["connected"], jw.with("connected"));
                Joint* target = joint;
                fixups_.push_back({scope, jw.with("connected"), path, "rigid body",
                                   [target](GameObject* g, int index) {
                                       RigidBody* rb = PickComponent<RigidBody>(g, index);
                                       if (!rb) return false;
                                       target->connectedBody = rb;
                                       return true;
                                   }});
            }
        }
    }
    if (j.contains("field")) {
        const Json& f = j["field"];
        Where fw = w.with("field");
        CheckKeys(f, {"type", "magnitude", "angle", "globalAngle", "layers", "enabled"}, fw);
        std::string t = f.contains("type") ? GetString(f["type"], fw.with("type")) : "";
        ForceField* field = nullptr;
        if (t == "radial") {
            field = world_.addComponent<RadialField>(o);
        } else if (t == "area") {
            auto* a = world_.addComponent<AreaField>(o);
            if (f.contains("angle")) a->forceAngle = GetFloat(f["angle"], fw.with("angle"));
            if (f.contains("globalAngle"))
                a->useGlobalAngle = GetBool(f["globalAngle"], fw.with("globalAngle"));
            field = a;
        } else {
            fw.with("type").fail("expected radial or area");
        }
        if (f.contains("magnitude"))
            field->forceMagnitude = GetFloat(f["magnitude"], fw.with("magnitude"));
        if (f.contains("layers")) field->layerMask = ReadLayerMask(f["layers"], fw.with("layers"));
        if (f.contains("enabled")) field->enabled = GetBool(f["enabled"], fw.with("enabled"));
    }
    if (j.contains("sprite")) {
        const Json& s = j["sprite"];
        Where sw = w.with("sprite");
        CheckKeys(s, {"art", "color", "flipX", "flipY", "enabled", "layer", "order"}, sw);
        auto* sp = world_.addComponent<Sprite>(o);
        if (s.contains("art")) sp->art = readArtRef(s["art"], sw.with("art"));
        if (s.contains("color")) sp->color = GetColor(s["color"], sw.with("color"));
        if (s.contains("flipX")) sp->flipX = GetBool(s["flipX"], sw.with("flipX"));
        if (s.contains("flipY")) sp->flipY = GetBool(s["flipY"], sw.with("flipY"));
        if (s.contains("enabled")) sp->enabled = GetBool(s["enabled"], sw.with("enabled"));
        sp->sort = ReadSort(s, lib_, sw);
    }
    if (j.contains("text")) {
        const Json& s = j["text"];
        Where tw = w.with("text");
        CheckKeys(
            s, {"text", "color", "size", "pointSize", "bold", "align", "enabled", "layer", "order"},
            tw);
        auto* t = world_.addComponent<TextLabel>(o);
        if (s.contains("text")) t->text = GetString(s["text"], tw.with("text"));
        if (s.contains("color")) t->color = GetColor(s["color"], tw.with("color"));
        if (s.contains("size")) t->fontSize = GetFloat(s["size"], tw.with("size"));
        if (s.contains("pointSize")) t->pointSize = GetFloat(s["pointSize"], tw.with("pointSize"));
        if (s.contains("bold")) t->bold = GetBool(s["bold"], tw.with("bold"));
        if (s.contains("enabled")) t->enabled = GetBool(s["enabled"], tw.with("enabled"));
        if (s.contains("align")) {
            std::string a = GetString(s["align"], tw.with("align"));
            if (a == "left")
                t->align = TextAlign::Left;
            else if (a == "center")
                t->align = TextAlign::Center;
            else if (a == "right")
                t->align = TextAlign::Right;
            else
                tw.with("align").fail("expected left, center or right");
        }
        t->sort = ReadSort(s, lib_, tw);
    }
    if (j.contains("line")) {
        const Json& s = j["line"];
        Where lw = w.with("line");
        CheckKeys(s,
                  {"points", "world", "color", "startColor", "endColor", "width", "startWidth",
                   "endWidth", "enabled", "layer", "order"},
                  lw);
        auto* l = world_.addComponent<LineStrip>(o);
        if (s.contains("points")) {
            if (!s["points"].is_array()) lw.with("points").fail("expected a list of points");
            for (auto& p : s["points"])
                l->points.push_back(GetVec3(p, lw.with("points")));
        }
        if (s.contains("world")) l->useWorldSpace = GetBool(s["world"], lw.with("world"));
        if (s.contains("color"))
            l->startColor = l->endColor = GetColor(s["color"], lw.with("color"));
        if (s.contains("startColor"))
            l->startColor = GetColor(s["startColor"], lw.with("startColor"));
        if (s.contains("endColor")) l->endColor = GetColor(s["endColor"], lw.with("endColor"));
        if (s.contains("width"))
            l->startWidth = l->endWidth = GetFloat(s["width"], lw.with("width"));
        if (s.contains("startWidth"))
            l->startWidth = GetFloat(s["startWidth"], lw.with("startWidth"));
        if (s.contains("endWidth")) l->endWidth = GetFloat(s["endWidth"], lw.with("endWidth"));
        if (s.contains("enabled")) l->enabled = GetBool(s["enabled"], lw.with("enabled"));
        l->sort = ReadSort(s, lib_, lw);
    }
    if (j.contains("particles")) {
        const Json& s = j["particles"];
        Where pw = w.with("particles");
        CheckKeys(s,
                  {"startColor", "endColor", "size", "speed", "lifetime", "gravity", "drag",
                   "spread", "burst", "rate", "duration", "loop", "playOnEnable", "trail",
                   "trailColor", "trailLength", "layer", "order"},
                  pw);
        auto* p = world_.addComponent<ParticleEmitter>(o);
        if (s.contains("startColor"))
            p->startColor = GetColor(s["startColor"], pw.with("startColor"));
        if (s.contains("endColor")) p->endColor = GetColor(s["endColor"], pw.with("endColor"));
        if (s.contains("size")) {
            Vec2 v = GetVec2(s["size"], pw.with("size"));
            p->startSizeMin = v.x, p->startSizeMax = v.y;
        }
        if (s.contains("speed")) {
            Vec2 v = GetVec2(s["speed"], pw.with("speed"));
            p->startSpeedMin = v.x, p->startSpeedMax = v.y;
        }
        auto f = [&](const char* k, float& v) {
            if (s.contains(k)) v = GetFloat(s[k], pw.with(k));
        };
        f("lifetime", p->startLifetime);
        f("gravity", p->gravity);
        f("drag", p->drag);
        f("spread", p->spread);
        f("rate", p->rate);
        f("duration", p->duration);
        f("trailLength", p->trailLength);
        if (s.contains("burst")) p->burst = GetInt(s["burst"], pw.with("burst"));
        if (s.contains("loop")) p->loop = GetBool(s["loop"], pw.with("loop"));
        if (s.contains("playOnEnable"))
            p->playOnEnable = GetBool(s["playOnEnable"], pw.with("playOnEnable"));
        if (s.contains("trail")) p->trail = GetBool(s["trail"], pw.with("trail"));
        if (s.contains("trailColor"))
            p->trailColor = GetColor(s["trailColor"], pw.with("trailColor"));
        p->sort = ReadSort(s, lib_, pw);
    }
    if (j.contains("texture")) {
        const Json& s = j["texture"];
        Where tw = w.with("texture");
        CheckKeys(s, {"width", "height", "size", "enabled", "layer", "order"}, tw);
        auto* t = world_.addComponent<WritableTexture>(o);
        int wd = s.contains("width") ? GetInt(s["width"], tw.with("width")) : 16;
        int ht = s.contains("height") ? GetInt(s["height"], tw.with("height")) : 16;
        if (wd < 1 || ht < 1 || wd > 4096 || ht > 4096) tw.fail("texture size must be 1..4096");
        t->resize(wd, ht);
        if (s.contains("size")) t->size = GetVec2(s["size"], tw.with("size"));
        if (s.contains("enabled")) t->enabled = GetBool(s["enabled"], tw.with("enabled"));
        t->sort = ReadSort(s, lib_, tw);
    }
    if (j.contains("screenImage")) {
        const Json& s = j["screenImage"];
        Where iw = w.with("screenImage");
        CheckKeys(s,
                  {"art", "color", "enabled", "anchor", "anchorMin", "anchorMax", "pivot",
                   "position", "size", "order"},
                  iw);
        auto* im = world_.addComponent<ScreenImage>(o);
        if (s.contains("art")) im->art = readArtRef(s["art"], iw.with("art"));
        if (s.contains("color")) im->color = GetColor(s["color"], iw.with("color"));
        if (s.contains("enabled")) im->enabled = GetBool(s["enabled"], iw.with("enabled"));
        if (s.contains("anchor"))
            im->anchorMin = im->anchorMax = GetVec2(s["anchor"], iw.with("anchor"));
        if (s.contains("anchorMin")) im->anchorMin = GetVec2(s["anchorMin"], iw.with("anchorMin"));
        if (s.contains("anchorMax")) im->anchorMax = GetVec2(s["anchorMax"], iw.with("anchorMax"));
        if (s.contains("pivot")) im->pivot = GetVec2(s["pivot"], iw.with("pivot"));
        if (s.contains("position"))
            im->anchoredPosition = GetVec2(s["position"], iw.with("position"));
        if (s.contains("size")) im->sizeDelta = GetVec2(s["size"], iw.with("size"));
        if (s.contains("order")) im->order = GetInt(s["order"], iw.with("order"));
    }
    if (j.contains("camera")) {
        const Json& s = j["camera"];
        Where cw = w.with("camera");
        CheckKeys(s, {"size", "background", "layers", "excludeLayers", "depth", "clear"}, cw);
        auto* c = world_.addComponent<Camera>(o);
        if (s.contains("size")) c->viewSize = GetFloat(s["size"], cw.with("size"));
        if (s.contains("background"))
            c->background = GetColor(s["background"], cw.with("background"));
        if (s.contains("layers")) c->cullingMask = ReadLayerMask(s["layers"], cw.with("layers"));
        if (s.contains("excludeLayers"))
            c->cullingMask &= ~ReadLayerMask(s["excludeLayers"], cw.with("excludeLayers"));
        if (s.contains("depth")) c->depth = GetInt(s["depth"], cw.with("depth"));
        if (s.contains("clear")) c->clear = GetBool(s["clear"], cw.with("clear"));
    }
    if (j.contains("sound")) {
        const Json& s = j["sound"];
        Where sw = w.with("sound");
        CheckKeys(s, {"clip", "volume", "mute", "loop", "playOnStart"}, sw);
        auto* p = world_.addComponent<SoundPlayer>(o);
        if (s.contains("clip") && !s["clip"].is_null()) {
            std::string n = GetString(s["clip"], sw.with("clip"));
            p->clip.id = lib_.clipId(n);
            if (!p->clip.id) sw.with("clip").fail("no sound clip '" + n + "'");
        }
        if (s.contains("volume")) p->volume = GetFloat(s["volume"], sw.with("volume"));
        if (s.contains("mute")) p->mute = GetBool(s["mute"], sw.with("mute"));
        if (s.contains("loop")) p->loop = GetBool(s["loop"], sw.with("loop"));
        if (s.contains("playOnStart"))
            p->playOnStart = GetBool(s["playOnStart"], sw.with("playOnStart"));
    }
}

void Builder::readBehaviours(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                             const Where& w) {
    if (!j.contains("behaviours")) return;
    const Json& list = j["behaviours"];
    if (!list.is_array()) w.with("behaviours").fail("expected a list of behaviours");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& b = list[i];
        Where bw = w.with("behaviours[" + std::to_string(i) + "]");
        if (!b.is_object() || !b.contains("type")) bw.fail("a behaviour needs a type");
        std::string type = GetString(b["type"], bw.with("type"));
        const TypeInfo* info = Types().find(type);
        if (!info) bw.with("type").fail("unknown behaviour type '" + type + "'");
        Behaviour* beh = world_.addBehaviour(o, *info);
        Where tw{w.file, w.object, type};
        for (auto it = b.begin(); it != b.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type" || k == "doc") continue;
            if (k == "enabled") {
                beh->setEnabled(GetBool(it.value(), tw.with("enabled")));
                continue;
            }
            const FieldInfo* f = info->field(k);
            if (!f) tw.with(k).fail("unknown field of " + type);
            JsonFieldSource src(*this, it.value(), tw.with(k), scope);
            f->read(*beh, src);
        }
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
        int index = 0;
        size_t hash = p.rfind('#');
        if (hash != std::string::npos) {
            index = std::atoi(p.c_str() + hash + 1);
            p = p.substr(0, hash);
        }
        GameObject* target = lookup(p, *f.scope);
        if (!target && standalone_ && leavesBatch(p, *f.scope)) continue;
        if (!target) f.where.fail("reference '" + f.path + "' names no object");
        if (!f.resolve(target, index))
            f.where.fail("object '" + target->path() + "' has no " + f.wanted + " for this field");
    }
    fixups_.clear();
}

}  // namespace sf
