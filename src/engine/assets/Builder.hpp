// Builds scene objects from scene and template files (internal to src/engine/assets).
//
// Building runs in two steps. Preparing reads a scene file, or a template with its
// parameters, into a Prepared batch: templates expanded, parameters put in, overrides merged,
// every key checked and every type found. It happens once per process for each file and set
// of parameters (a round reload prepares nothing). Building a prepared batch creates its
// objects (inactive in hierarchy) and their components, reads each field by its type's table,
// then resolves references by path; only then does the world run load and start hooks.
//
// Reference paths: "Arm/Hand" is relative to the root of the file being read (the template
// instance's root, or the scene); "." is that root; "/Perso/Tete" starts at the scene's roots;
// "@Name" is any object of that name (the batch being built first, then the live world). A
// "#n" suffix picks the n-th component of the wanted type on that object.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"

namespace sf {

struct Prepared {
    struct Field {
        uint32_t index;     // in the type's table
        const Json* value;  // inside `trees` or the documents kept below
    };
    // A component or a behaviour.
    struct Part {
        const TypeInfo* type = nullptr;
        const Json* json = nullptr;  // its own object (what a table's finish hook sees)
        std::string where;           // the prefix of its fields in messages: "colliders[1]"
        std::vector<Field> fields;   // the fields given, in table order
    };
    struct Object {
        std::string name;
        std::string path;  // in the batch, for messages
        int parent = -1;   // in the batch; -1: the object the batch is built under
        int scope = -1;    // the template instance root its relative paths start at; -1: scene
        uint32_t file = 0;
        uint32_t children = 0;
        bool hasTag = false, hasLayer = false, hasActive = false;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        std::vector<Part> parts;  // engine components in slot order, then behaviours
    };
    std::vector<std::string> files;
    std::vector<Object> objects;  // parents before their children
    // The expanded templates the fields point into, and the files read: kept alive with it.
    std::vector<std::unique_ptr<Json>> trees;
    std::vector<std::pair<std::string, std::shared_ptr<const AssetLibrary::Doc>>> docs;

    // Where each reference of a build led, learnt at the first whole build: an object of the
    // batch (and the component index of "#n"), or -1 when it leaves the batch and is looked
    // up at each build.
    struct Target {
        int object;
        int index;
    };
    mutable std::vector<Target> targets;
    mutable bool targetsKnown = false;
    // Art written inline in the batch, made at its first build.
    mutable std::map<const Json*, std::shared_ptr<const Art>> inlineArt;
};

class Builder;

// A value of a prepared batch being read into a field. Where it sits is composed only for a
// message: building reads thousands of values and names none of them.
class JsonFieldSource : public FieldSource {
  public:
    struct Place {
        const Prepared* batch = nullptr;
        uint32_t object = 0, part = 0, field = 0;
    };
    void reset(Builder* b, const Json* j, Place place, const JsonFieldSource* up, const char* key,
               size_t index);
    bool isNull() const override { return j_->is_null(); }
    bool isArray() const override { return j_->is_array(); }
    bool isObject() const override { return j_->is_object(); }
    bool asBool() override;
    double asNumber() override;
    int64_t asInteger() override;
    std::string asString() override;
    size_t size() const override { return j_->is_array() ? j_->size() : 0; }
    FieldSource& at(size_t i) override;
    FieldSource* member(const char* key) override;
    void checkKeys(std::initializer_list<const char*> allowed) override;
    void reference(const std::string& path, const char* wanted,
                   std::function<bool(GameObject*, int)> resolve) override;
    void referenceHere(const char* wanted, std::function<bool(GameObject*, int)> resolve) override;
    std::string templateName() override;
    uint32_t clipId() override;
    std::shared_ptr<const Art> art() override;
    int sortingLayer() override;
    [[noreturn]] void fail(const std::string& message) override;
    // "file: object 'path', field 'prefix.field[2].speed'".
    Where place() const;
    std::string where() const;

  private:
    Builder* b_ = nullptr;
    const Json* j_ = nullptr;
    Place place_;
    const JsonFieldSource* up_ = nullptr;
    const char* key_ = nullptr;  // under `up_`: a key, or else an index
    size_t index_ = 0;
};

// What a build needs besides the objects it makes, kept from build to build so that a
// round reload allocates only what its objects hold.
struct BuildScratch {
    struct Fixup {
        uint32_t object;
        uint32_t part;
        uint32_t field;  // in the type's table
        const std::string* path;
        std::string ownPath;  // when the path is not a value of the file
        const char* wanted;
        std::function<bool(GameObject*, int)> resolve;
    };
    std::vector<GameObject*> built;
    std::vector<Fixup> fixups;
    size_t fixupCount = 0;
    std::deque<JsonFieldSource> sources;  // handed out in turn, taken back after each field
    size_t sourcesUsed = 0;
    bool busy = false;
};

class Builder {
  public:
    Builder(AssetLibrary& lib, World& world, Scene* scene)
        : lib_(lib), world_(world), scene_(scene) {}
    ~Builder();
    void buildSceneFile(const std::string& relPath);
    // `params` (a JSON object) sets parameters of the template, as an instance in a file would.
    GameObject* buildTemplateInstance(const std::string& name, GameObject* parent,
                                      const Json& params = Json::object());
    // A template built on its own, to check it: references that leave it ("@Name", scene
    // paths, ".." above its root) name objects of the scene it will be placed in and are
    // left unresolved; every reference inside it is still checked.
    // `open`, when given, receives those references.
    void setStandalone(bool on, std::vector<AssetLibrary::Checked::Reference>* open = nullptr) {
        standalone_ = on;
        open_ = open;
    }
    // Destroys whatever a failed build left (the first object built holds all the others).
    void discard();

    // Preparing (AssetLibrary keeps the results); throw AssetError naming file, object and
    // field.
    static std::shared_ptr<const Prepared> PrepareScene(AssetLibrary& lib, const std::string& rel);
    static std::shared_ptr<const Prepared> PrepareTemplate(AssetLibrary& lib,
                                                           const std::string& name,
                                                           const Json& params);

    struct Scope {
        GameObject* root = nullptr;  // template instance root
        bool scene = false;          // a scene file: relative paths start at the scene's roots
    };
    // Message for a value of a batch: "file: object 'path', field 'prefix.field'" (a field
    // of UINT32_MAX: the part itself).
    static Where PlaceOf(const Prepared& p, uint32_t object, uint32_t part, uint32_t field);
    static std::string WhereOf(const Prepared& p, uint32_t object, uint32_t part, uint32_t field);

  private:
    friend class JsonFieldSource;
    GameObject* build(const Prepared& p, GameObject* parent);
    void readPart(const Prepared& p, uint32_t object, uint32_t part, Component& c);
    void resolveAll(const Prepared& p);
    GameObject* lookup(const std::string& path, const Scope& scope) const;
    bool leavesBatch(const std::string& path, const Scope& scope) const;
    Scope scopeOf(const Prepared& p, uint32_t object) const;
    JsonFieldSource& source();

    AssetLibrary& lib_;
    World& world_;
    Scene* scene_;
    BuildScratch own_;  // when the library's scratch is taken (a build inside a build)
    BuildScratch* scratch_ = nullptr;
    std::vector<GameObject*> firstBuilt_;  // the first object of each build, for discard()
    bool standalone_ = false;
    std::vector<AssetLibrary::Checked::Reference>* open_ = nullptr;
};

}  // namespace sf
