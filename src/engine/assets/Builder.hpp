// Builds scene objects from scene and template files (internal to src/engine/assets).
//
// Loading runs in phases: every object of the file is created (inactive in hierarchy), then
// references are resolved by path, and only then does the world run load and start hooks.
//
// Reference paths: "Arm/Hand" is relative to the root of the file being read (the template
// instance's root, or the scene); "." is that root; "/Perso/Tete" starts at the scene's roots;
// "@Name" is any object of that name (the batch being built first, then the live world). A
// "#n" suffix picks the n-th component of the wanted type on that object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.hpp"

namespace sf {

class Builder {
  public:
    Builder(AssetLibrary& lib, World& world, Scene* scene)
        : lib_(lib), world_(world), scene_(scene) {}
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

    struct Scope {
        GameObject* root = nullptr;  // template instance root
        std::string file;
        bool scene = false;  // a scene file: relative paths start at the scene's roots
    };

  private:
    friend class JsonFieldSource;
    GameObject* build(const Json& j, GameObject* parent, std::shared_ptr<Scope> scope, int depth);
    Json expandTemplate(const Json& instance, const Where& w, std::string& fileOut, int depth);
    void readComponents(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                        const Where& w);
    void readComponent(const ComponentSlot& slot, const Json& j, GameObject* o,
                       const std::shared_ptr<Scope>& scope, const Where& w);
    void readBehaviours(const Json& j, GameObject* o, const std::shared_ptr<Scope>& scope,
                        const Where& w);
    // A component's or behaviour's fields, by its type's table.
    void readFields(const TypeInfo& info, Component& c, const Json& j, const Where& w,
                    const std::shared_ptr<Scope>& scope);
    void resolveAll();
    GameObject* lookup(const std::string& path, const Scope& scope) const;
    bool leavesBatch(const std::string& path, const Scope& scope) const;

    struct Fixup {
        std::shared_ptr<Scope> scope;
        Where where;
        std::string path;
        std::string wanted;
        std::function<bool(GameObject*, int)> resolve;
    };
    AssetLibrary& lib_;
    World& world_;
    Scene* scene_;
    std::vector<Fixup> fixups_;
    std::vector<GameObject*> built_;
    std::vector<std::pair<int, const Json*>> present_;  // scratch of readFields
    bool standalone_ = false;
    std::vector<AssetLibrary::Checked::Reference>* open_ = nullptr;
};

}  // namespace sf
