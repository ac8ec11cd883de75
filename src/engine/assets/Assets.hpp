// The game's data: project settings, vector art, sound clips, templates and scenes, all JSON
// files under assets/ (comments allowed). Every file carries a "format" number; a file with
// an unknown field, a bad value or a dangling reference fails to load with a message naming
// the file, the object and the field.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Art.hpp"

namespace sf {

constexpr int kAssetFormat = 1;

class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Prepared;
struct BuildScratch;

struct ProjectSettings {
    std::vector<std::string> scenes;         // build order: index 0 first
    std::vector<std::string> sortingLayers;  // draw order of sorting layers
    std::map<int, std::string> layerNames;
    PhysicsSettings physics;
    std::map<std::string, std::string> links;  // build settings: addresses the game opens
    std::string firstScene;
};

class AssetLibrary : public SceneSource {
  public:
    // Reads project.json, every art file and the sound catalogue. Throws AssetError.
    explicit AssetLibrary(std::string root);
    ~AssetLibrary() override;

    const std::string& root() const { return root_; }
    const ProjectSettings& project() const { return project_; }

    ArtPtr art(const std::string& name) const;  // null when unknown
    bool hasArt(const std::string& name) const { return art_.count(name) != 0; }
    int sortingLayer(const std::string& name) const;  // -1 when unknown

    // Sound clips in catalogue order; ids are 1-based positions in this list.
    struct ClipDef {
        std::string name;
        bool music = false;
        SynthClip synth;
        MusicClip musicClip;
    };
    const std::vector<ClipDef>& clips() const { return clips_; }
    uint32_t clipId(const std::string& name) const;  // 0 when unknown
    // Uploads every clip into `audio`, so that clip ids match.
    void loadClips(Audio& audio) const;

    bool hasTemplate(const std::string& name) const;
    bool hasScene(const std::string& name) const;
    std::vector<std::string> templateNames() const;
    std::vector<std::string> sceneNames() const;

    // SceneSource
    void buildScene(World& world, Scene& scene, const std::string& name) override;
    GameObject* instantiate(World& world, const std::string& templateName, GameObject* parent,
                            const TemplateArgs& args) override;
    std::string sceneNameForIndex(int index) const override;
    int sceneIndexForName(const std::string& name) const override;
    std::string link(const std::string& key) const override {
        auto it = project_.links.find(key);
        return it == project_.links.end() ? std::string() : it->second;
    }

    // Builds a scene or template into a throwaway world to check it. A template on its own
    // leaves the references to the scene around it open; `out` receives them, with the name
    // and path of every object built.
    struct Checked {
        std::vector<std::string> names, paths;
        struct Reference {
            std::string path;   // as written ("@Perso", "/Perso/Tete#1")
            std::string where;  // file, object and field
        };
        std::vector<Reference> openReferences;
    };
    void validateScene(const std::string& name, Checked* out = nullptr);
    void validateTemplate(const std::string& name, Checked* out = nullptr);

    // Files already parsed are kept for the process while their size and time are unchanged;
    // this forgets them (a tool that rewrites files faster than their times change).
    static void ForgetCachedFiles();

    // Parsed file contents, cached (json kept opaque to users of this header).
    struct Doc;
    const Doc& doc(const std::string& relPath) const;
    std::shared_ptr<const Doc> docShared(const std::string& relPath) const;

    // Scene files, and templates with their parameters, made ready to build: once per
    // process (another library on the same unchanged files shares them), so that a round
    // reload only creates objects and reads their fields. Throw AssetError.
    std::shared_ptr<const Prepared> preparedScene(const std::string& relPath);
    std::shared_ptr<const Prepared> preparedTemplate(const std::string& name,
                                                     const nlohmann::json& params);
    BuildScratch& scratch();

  private:
    void loadProject();
    void loadArt();
    void loadSounds();
    std::string root_;
    ProjectSettings project_;
    std::map<std::string, ArtPtr> art_;
    std::vector<ClipDef> clips_;
    std::map<std::string, uint32_t> clipIds_;
    mutable std::map<std::string, std::shared_ptr<Doc>> docs_;
    std::shared_ptr<const Prepared> prepared(
        const std::string& key, const std::function<std::shared_ptr<const Prepared>()>& make);
    std::map<std::string, std::shared_ptr<const Prepared>> prepared_;
    std::unique_ptr<BuildScratch> scratch_;
};

}  // namespace sf
