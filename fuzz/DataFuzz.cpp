// The data loader, and the engine on what it built: any file of a data folder is a scene or a
// message naming the file, never a crash; a scene that loads also runs a few ticks of physics.
//
// An input is one file of a small data folder: its first line names which ("scene",
// "template", "project", "art", "sounds"), the rest is that file's text. The other files keep
// a small sound default: the scene places the template, which has parameters.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "FuzzTarget.hpp"
#include "engine/EngineTypes.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace {

namespace fs = std::filesystem;

// A behaviour with a field of every kind a table can read.
struct FuzzProbe : sf::Behaviour {
    int32_t count = 0;
    float ratio = 0;
    bool flag = false;
    std::string text;
    sf::Color tint;
    sf::Vec2 at;
    sf::Vec3 where;
    sf::Ref<sf::GameObject> target;
    sf::Ref<sf::RigidBody> body;
    std::vector<sf::Ref<sf::GameObject>> list;
    std::vector<float> numbers;
    sf::TemplateRef spawn;
    sf::ClipRef clip;
    static void Describe(sf::TypeBuilder<FuzzProbe>& t) {
        t.field("count", &FuzzProbe::count)
            .field("ratio", &FuzzProbe::ratio)
            .field("flag", &FuzzProbe::flag)
            .field("text", &FuzzProbe::text)
            .field("tint", &FuzzProbe::tint)
            .field("at", &FuzzProbe::at)
            .field("where", &FuzzProbe::where)
            .field("target", &FuzzProbe::target)
            .field("body", &FuzzProbe::body)
            .field("list", &FuzzProbe::list)
            .field("numbers", &FuzzProbe::numbers)
            .field("spawn", &FuzzProbe::spawn)
            .field("clip", &FuzzProbe::clip);
    }
};

const std::map<std::string, std::string> kFiles = {{"project", "project.json"},
                                                   {"scene", "scenes/first.json"},
                                                   {"template", "templates/crate.json"},
                                                   {"art", "art/a.json"},
                                                   {"sounds", "sounds/a.json"}};

const std::map<std::string, std::string> kDefaults = {
    {"project", R"({"format": 1, "scenes": ["first"], "sortingLayers": ["Back", "Default"],
      "physics": {"collisions": {"0": [0, 1], "1": [0]}}})"},
    {"scene",
     R"({"format": 1, "objects": [{"name": "Ground", "colliders": [{"type": "box", "size": [20, 1]}]},
      {"template": "crate", "name": "Box", "position": [0, 3], "params": {"n": 2}}]})"},
    {"template", R"({"format": 1, "params": {"n": 1}, "root": {"name": "Crate", "body": {"mass": 2},
      "colliders": [{"type": "box"}], "sprite": {"art": "dot"},
      "behaviours": [{"type": "FuzzProbe", "count": "$n", "target": "/Ground", "body": "."}]}})"},
    {"art", R"({"format": 1, "art": {"dot": [{"type": "circle", "radius": 0.5}]}})"},
    {"sounds", R"({"format": 1, "clips": {"tick": {"layers": [{"freq": 880, "length": 0.05}]}}})"},
};

struct Folder {
    fs::path root;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "sf-fuzz-data-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        for (auto& [role, text] : kDefaults)
            write(role, text);
        sf::RegisterEngineTypes(sf::Types());
        sf::Types().add<FuzzProbe>("FuzzProbe");
        sf::SetLogQuiet(true);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const std::string& role, const std::string& text) {
        fs::path p = root / kFiles.at(role);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    std::string input = fuzz::Text(data, size);
    size_t nl = input.find('\n');
    std::string role = input.substr(0, nl);
    if (nl == std::string::npos || !kFiles.count(role)) return 0;
    folder.write(role, input.substr(nl + 1));
    sf::AssetLibrary::ForgetCachedFiles();
    try {
        sf::AssetLibrary lib(folder.root.string());
        sf::PhysicsWorld physics(lib.project().physics);
        sf::Services s;
        s.physics = &physics;
        s.scenes = &lib;
        sf::World world(s);
        world.loadNow("first");
        for (int i = 0; i < 3; ++i) {
            world.runFrame(6);
            world.runPhysicsTick();
        }
        for (const std::string& t : lib.templateNames())
            lib.validateTemplate(t);
    } catch (const sf::AssetError& e) {
        fuzz::Require(e.what()[0] != '\0');
    }
    folder.write(role, kDefaults.at(role));
    return 0;
}
