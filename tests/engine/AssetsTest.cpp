// The data loader over small data folders written for each test: error messages, templates
// with parameters and overrides, references, and the phases of loading.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "TempFolder.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

// Points at the running test's log, from SetUp to TearDown. The loader creates the probes and
// knows nothing of the fixture, so they reach the log through this global. While it is null, notes
// are dropped.
std::vector<std::string>* gLog = nullptr;

// Records its hooks as "<object>.<hook>" and offers one field of each kind.
struct AssetProbe : Behaviour {
    int32_t count = 0;
    float ratio = 0;
    bool flag = false;
    std::string text;
    Color tint;
    Ref<GameObject> target;
    // The data names an object by path here too, but the field receives that object's RigidBody.
    // An object without one is an error, as a row of kBroken checks.
    Ref<RigidBody> body;
    std::vector<Ref<GameObject>> list;
    bool keep = false;        // survives scene loads
    std::string loadOnTick;   // requests this scene in its first physics tick
    std::string spawnOnTick;  // instantiates this template in its first physics tick
    // Entries carry the object's name only, so two probes on one object write the same entry and
    // count() adds them together.
    void note(const std::string& what) {
        if (gLog) gLog->push_back(gameObject().name + "." + what);
    }
    void OnLoad() override {
        note("load");
        // The whole object is handed over, not just this probe, so its children survive with it
        // even when they did not ask to be kept.
        if (keep) world().keepAcrossLoads(&gameObject());
    }
    void OnStart() override { note("start"); }
    void OnEnable() override { note("enable"); }
    void PhysicsTick() override {
        note("tick");
        if (!loadOnTick.empty()) world().requestLoad(loadOnTick);
        // Cleared after use, so the request is made once and not again in each later tick.
        loadOnTick.clear();
        if (!spawnOnTick.empty()) world().instantiate(spawnOnTick);
        // Cleared for the same reason: a spawner makes one instance, however many ticks follow.
        spawnOnTick.clear();
    }
    // The scene's name is part of the entry, which shows on which side of a scene change this hook
    // ran.
    void LateFrameTick() override { note("late@" + world().activeSceneName()); }
    // These names are the keys the test data uses. A probe field that is not listed here would be
    // refused by the loader as unknown.
    static void Describe(TypeBuilder<AssetProbe>& t) {
        t.field("count", &AssetProbe::count)
            .field("ratio", &AssetProbe::ratio)
            .field("flag", &AssetProbe::flag)
            .field("text", &AssetProbe::text)
            .field("tint", &AssetProbe::tint)
            .field("target", &AssetProbe::target)
            .field("body", &AssetProbe::body)
            .field("list", &AssetProbe::list)
            .field("keep", &AssetProbe::keep)
            .field("loadOnTick", &AssetProbe::loadOnTick)
            .field("spawnOnTick", &AssetProbe::spawnOnTick);
    }
};

// The project most tests run on. The order of the scenes matters: the first one is what the world
// falls back to when a load during play fails.
const char* kProject = R"({"format": 1, "scenes": ["first", "second"]})";

// A test writes its data into the folder, loads it, and then looks at the world or at the log the
// probes filled. Members are destroyed from the last to the first, so the world goes before the
// physics world and the library it was given pointers to.
struct AssetsTest : ::testing::Test {
    TempFolder folder{"assets"};
    fs::path root;
    std::vector<std::string> log;
    std::unique_ptr<AssetLibrary> lib;
    PhysicsWorld physics;
    std::unique_ptr<World> world;

    void SetUp() override {
        Types().add<AssetProbe>("AssetProbe");
        SetLogQuiet(true);
        gLog = &log;
        root = folder.path;
        write("project.json", kProject);
    }
    void TearDown() override {
        // The world goes before the log pointer is cleared, so the probes are gone by the time
        // gLog is null.
        world.reset();
        gLog = nullptr;
    }
    // Makes the parent folders as needed and replaces a file that is already there, which the
    // table tests rely on between rows. The stream is a temporary, so the text is on disk when the
    // call returns.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // Builds a new library and world over the folder as it is now, so all files must be written
    // before the call. `world` is assigned before loadNow runs: when a broken scene throws, the
    // test still has that world to examine.
    World& load(const std::string& scene) {
        lib = std::make_unique<AssetLibrary>(root.string());
        Services s;
        s.physics = &physics;
        s.scenes = lib.get();
        world = std::make_unique<World>(s);
        world->loadNow(scene);
        return *world;
    }
    // Splits the path at its first slash: "Pair/Inner/Lid" finds the object "Pair" in the world
    // and then its child "Inner/Lid". A path without a slash is a world name as a whole. `index`
    // chooses among several probes on one object, counted from 0. A missing object or an index
    // past the last probe gives null, so callers check the result before using it.
    AssetProbe* probe(const std::string& path, int index = 0) {
        GameObject* o = world->find(path.substr(0, path.find('/')));
        if (o && path.find('/') != std::string::npos)
            o = o->findChild(path.substr(path.find('/') + 1));
        if (!o) return nullptr;
        std::vector<AssetProbe*> all;
        o->getAll(all);
        return index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
    }
    // Gives the place of the entry's first appearance, or log.size() when it is absent. A missing
    // entry therefore seems to come after all the others, and a test that compares places must
    // also make sure that the later entry exists.
    size_t first(const std::string& entry) const {
        return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

// --- broken data ---------------------------------------------------------------------------

struct BrokenCase {
    // Printed only when a check fails, to tell the rows apart.
    const char* what;
    const char* scene;   // scenes/first.json
    const char* crate;   // templates/crate.json, or null
    const char* file;    // expected in the message
    const char* object;  // the message's object starts with it, or null
    const char* field;   // the message's field starts with it, or null
};

// A sound template whose parameter n is not used inside it. It serves the rows where the mistake
// lies in the scene that places the crate.
const char* kCrate = R"({"format": 1, "params": {"n": 1}, "root": {"name": "Crate"}})";

// Each row holds one mistake, so the field in the message can come only from that. Where a
// template takes part, the row also fixes which file is blamed: an unknown parameter used inside
// crate.json is the template's mistake, while one passed to it is the scene's. Some numbers probe
// a particular limit: 4294967301 is 2^32 + 5 and would turn into layer 5 if cut to 32 bits, 1e39
// is too large for a float (about 3.4e38), and 3e38 fits a float but lies outside the world.
const BrokenCase kBroken[] = {
    {"unknown behaviour type",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "NoSuchThing"}]}]})",
     nullptr, "scenes/first.json", "A", "behaviours[0].type"},
    {"unknown behaviour field",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "cuont": 1}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.cuont"},
    {"unknown component field",
     R"({"format": 1, "objects": [{"name": "A", "children": [{"name": "B", "sprite": {"colour": [1, 1, 1]}}]}]})",
     nullptr, "scenes/first.json", "A/B", "sprite.colour"},
    {"unknown object field", R"({"format": 1, "objects": [{"name": "A", "positon": [0, 0]}]})",
     nullptr, "scenes/first.json", "A", "positon"},
    {"text for a whole number",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "count": "three"}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.count"},
    {"fraction for a whole number",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "count": 2.5}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.count"},
    {"number for a flag",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "flag": 1}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.flag"},
    {"short colour",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "tint": [1, 0]}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.tint"},
    {"text for a position", R"({"format": 1, "objects": [{"name": "A", "position": "up"}]})",
     nullptr, "scenes/first.json", "A", "position"},
    {"dangling reference",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "target": "Nowhere"}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.target"},
    {"dangling reference in a list",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "list": ["A", "@Ghost"]}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.list"},
    {"reference to an object without the component",
     R"({"format": 1, "objects": [{"name": "A", "behaviours": [{"type": "AssetProbe", "body": "A"}]}]})",
     nullptr, "scenes/first.json", "A", "AssetProbe.body"},
    {"unknown parameter used in a template", R"({"format": 1, "objects": [{"template": "crate"}]})",
     R"({"format": 1, "params": {"n": 1}, "root": {"name": "Crate", "children": [{"name": "Lid", "behaviours": [{"type": "AssetProbe", "text": "lid ${size}"}]}]}})",
     "templates/crate.json", "Crate/Lid", "AssetProbe.text"},
    {"unknown whole-value parameter used in a template",
     R"({"format": 1, "objects": [{"template": "crate"}]})",
     R"({"format": 1, "params": {"n": 1}, "root": {"name": "Crate", "layer": "$layer"}})",
     "templates/crate.json", "Crate", "layer"},
    {"unknown parameter given to a template",
     R"({"format": 1, "objects": [{"template": "crate", "name": "Box", "params": {"size": 2}}]})",
     kCrate, "scenes/first.json", "Box", "params.size"},
    {"override of a behaviour the template lacks",
     R"({"format": 1, "objects": [{"template": "crate", "name": "Box", "overrides": {".": {"behaviours": {"AssetProbe": {"count": 2}}}}}]})",
     kCrate, "scenes/first.json", "Box", "overrides"},
    {"missing format", R"({"objects": []})", nullptr, "scenes/first.json", nullptr, "format"},
    {"wrong format", R"({"format": 2, "objects": []})", nullptr, "scenes/first.json", nullptr,
     "format"},
    {"template that contains itself", R"({"format": 1, "objects": [{"template": "crate"}]})",
     R"({"format": 1, "root": {"name": "Crate", "children": [{"template": "crate"}]}})",
     "templates/crate.json", "Crate", nullptr},
    {"syntax error", "{\"format\": 1,\n \"objects\": [}", nullptr, "scenes/first.json:2:", nullptr,
     nullptr},
    {"list at the top", R"([{"name": "A"}])", nullptr, "scenes/first.json", nullptr, nullptr},
    {"template without format", R"({"format": 1, "objects": [{"template": "crate"}]})",
     R"({"root": {"name": "Crate"}})", "templates/crate.json", nullptr, "format"},
    {"a field of another collider kind",
     R"({"format": 1, "objects": [{"name": "A", "colliders": [{"type": "circle"}, {"type": "box", "radius": 1}]}]})",
     nullptr, "scenes/first.json", "A", "colliders[1].radius"},
    {"unknown collider kind",
     R"({"format": 1, "objects": [{"name": "A", "colliders": [{"type": "oval"}]}]})", nullptr,
     "scenes/first.json", "A", "colliders[0].type"},
    {"polygon without its points",
     R"({"format": 1, "objects": [{"name": "A", "colliders": [{"type": "polygon"}]}]})", nullptr,
     "scenes/first.json", "A", "colliders[0].points"},
    {"hinge motor with an unknown key",
     R"({"format": 1, "objects": [{"name": "A", "body": {}, "joints": [{"type": "hinge", "motor": {"speeed": 1}}]}]})",
     nullptr, "scenes/first.json", "A", "joints[0].motor.speeed"},
    {"joint connected to an object without a body",
     R"({"format": 1, "objects": [{"name": "A", "body": {}, "joints": [{"type": "fixed", "connected": "/B"}]}, {"name": "B"}]})",
     nullptr, "scenes/first.json", "A", "joints[0].connected"},
    {"unknown sorting layer",
     R"({"format": 1, "objects": [{"name": "A", "sprite": {"layer": "Nowhere"}}]})", nullptr,
     "scenes/first.json", "A", "sprite.layer"},
    {"non-positive mass", R"({"format": 1, "objects": [{"name": "A", "body": {"mass": 0}}]})",
     nullptr, "scenes/first.json", "A", "body.mass"},
    {"number beyond float range in a list",
     R"({"format": 1, "objects": [{"name": "A", "line": {"points": [[0, 0], [1e39, 0]]}}]})",
     nullptr, "scenes/first.json", "A", "line.points[1][0]"},
    {"layer beyond the whole-number range",
     R"({"format": 1, "objects": [{"name": "A", "layer": 4294967301}]})", nullptr,
     "scenes/first.json", "A", "layer"},
    {"a collider larger than the world",
     R"({"format": 1, "objects": [{"name": "A", "colliders": [{"type": "box", "size": [1e6, 1]}]}]})",
     nullptr, "scenes/first.json", "A", "colliders[0].size"},
    {"a drag that speeds bodies up",
     R"({"format": 1, "objects": [{"name": "A", "body": {"linearDrag": -1}}]})", nullptr,
     "scenes/first.json", "A", "body.linearDrag"},
    {"a place beyond the world",
     R"({"format": 1, "objects": [{"name": "A", "position": [3e38, 0]}]})", nullptr,
     "scenes/first.json", "A", "position"},
    {"override of a collider that is not there",
     R"({"format": 1, "objects": [{"template": "crate", "name": "Box", "overrides": {".": {"colliders": {"x1": {"radius": 2}}}}}]})",
     R"({"format": 1, "root": {"name": "Crate", "colliders": [{"type": "circle"}]}})",
     "scenes/first.json", "Box", "overrides."},
};

TEST_F(AssetsTest, BrokenDataNamesTheFileTheObjectAndTheField) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        write("scenes/first.json", c.scene);
        // A crate left by the previous row would hide a fault or add one. Removing a file that
        // does not exist is not an error, so the first row needs no special case.
        fs::remove(root / "templates/crate.json");
        if (c.crate) write("templates/crate.json", c.crate);
        // A new library for each row, so nothing read for the previous row can answer for the
        // files just written.
        AssetLibrary library(root.string());
        std::string message;
        try {
            library.validateScene("first");
        } catch (const AssetError& e) {
            // Only the loader's own error type is caught. Any other exception leaves the test body
            // and fails it, and `message` stays empty if nothing was thrown.
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "loaded without complaint";
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to open with the file. For the syntax error that includes the line: the stray bracket is
        // on the second line, hence "scenes/first.json:2:".
        EXPECT_EQ(message.rfind(c.file, 0), 0u) << message;
        if (c.object) {
            // The closing quote is left out of the search, so a row may give just the beginning of
            // a path. "overrides" also accepts a message that goes on to name the exact key.
            EXPECT_NE(message.find(std::string("object '") + c.object), std::string::npos)
                << message;
        }
        if (c.field) {
            EXPECT_NE(message.find(std::string("field '") + c.field), std::string::npos) << message;
        }
    }
}

// Damaged or hostile data of every file kind: the loader's own message, never a crash.
TEST_F(AssetsTest, HostileDataGivesTheFilesOwnMessage) {
    // Like BrokenCase, but a row also says which file it replaces, so the project, art and sound
    // files can be broken as well as scenes.
    struct Case {
        const char* what;
        const char* file;  // written (relative to the data folder)
        // Owns its text, because the deeply nested row is built at run time and is not a literal.
        std::string text;
        const char* expect;  // the message starts with it
        const char* field;   // the message names it, or null
    };
    const std::string scene = R"({"format": 1, "objects": [{"name": "A"}]})";
    std::string deep = R"({"format": 1, "objects": [)";
    for (int i = 0; i < 20000; ++i)
        deep += R"({"name": "n", "children": [)";
    // Several rows are valid JSON with a value that must still be refused. 2147483647 is the
    // largest 32-bit whole number, so it fits its type and only a range check can stop it. 1e400
    // is beyond a double (about 1.8e308), so the error comes with a line number and no field.
    // "../project" would lead from the templates folder to project.json, which exists, so the
    // refusal cannot come from a missing file.
    const std::vector<Case> cases = {
        {"layers as a list", "project.json", R"({"format": 1, "scenes": ["first"], "layers": []})",
         "project.json", "layers"},
        {"collisions as a list", "project.json",
         R"({"format": 1, "scenes": ["first"], "physics": {"collisions": [1]}})", "project.json",
         "physics.collisions"},
        {"links as a list", "project.json", R"({"format": 1, "scenes": ["first"], "links": ["x"]})",
         "project.json", "links"},
        {"gravity beyond any game", "project.json",
         R"({"format": 1, "scenes": ["first"], "physics": {"gravity": [0, -3e38]}})",
         "project.json", "physics.gravity"},
        {"endless solver iterations", "project.json",
         R"({"format": 1, "scenes": ["first"], "physics": {"velocityIterations": 2147483647}})",
         "project.json", "physics.velocityIterations"},
        {"art as a list", "art/a.json", R"({"format": 1, "art": [1]})", "art", "art"},
        {"clips as a list", "sounds/a.json", R"({"format": 1, "clips": [1]})", "sounds", "clips"},
        {"music as a list", "sounds/a.json", R"({"format": 1, "music": [1]})", "sounds", "music"},
        {"a number beyond a double", "scenes/first.json",
         R"({"format": 1, "objects": [{"name": "A", "rotation": 1e400}]})",
         "scenes/first.json:1:", nullptr},
        {"a name that is a number", "scenes/first.json",
         R"({"format": 1, "objects": [{"template": "crate", "name": 5}]})", "scenes/first.json",
         "name"},
        {"children nested 20,000 deep", "scenes/first.json", deep, "scenes/first.json:1:", nullptr},
        {"a template outside the data folder", "scenes/first.json",
         R"({"format": 1, "objects": [{"template": "../project"}]})", "scenes/first.json",
         "template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the folder removes art or sound files left by earlier rows, which would
        // otherwise be read again. The sound files are then written back, and the row's own file
        // must come last because it may replace one of them.
        fs::remove_all(root);
        write("project.json", kProject);
        write("scenes/first.json", scene);
        write("templates/crate.json", kCrate);
        write(c.file, c.text);
        std::string message;
        try {
            // The library is built inside the try, so an error counts whether it is raised while
            // opening the folder or while checking the scene.
            AssetLibrary library(root.string());
            library.validateScene("first");
        } catch (const AssetError& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty()) << "loaded without complaint";
        EXPECT_EQ(message.rfind(c.expect, 0), 0u) << message;
        if (c.field) {
            EXPECT_NE(message.find(std::string("field '") + c.field), std::string::npos) << message;
        }
    }
    // A template whose root is a list, and one that is a FIFO (it must not block the start).
    fs::remove_all(root);
    write("project.json", kProject);
    write("scenes/first.json", R"({"format": 1, "objects": [{"template": "crate"}]})");
    write("templates/crate.json", R"({"format": 1, "root": [{"name": "Crate"}]})");
    AssetLibrary library(root.string());
    EXPECT_THROW(library.validateScene("first"), AssetError);
    // mkfifo fails if the name is taken, so the ordinary file has to go first. Opening a FIFO for
    // reading normally waits until someone writes to it, so a loader that opens before looking at
    // the kind of file would hang this test instead of failing it.
    fs::remove(root / "templates/crate.json");
    ASSERT_EQ(mkfifo((root / "templates/crate.json").c_str(), 0600), 0);
    try {
        AssetLibrary again(root.string());
        again.validateScene("first");
        ADD_FAILURE() << "a FIFO loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
}

TEST_F(AssetsTest, UnknownFieldNamesItsTypeAndANearMiss) {
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "A", "behaviours": [{"type": "AssetProbe", "cuont": 1}]}]})");
    write("scenes/second.json", R"({"format": 1, "objects": [
      {"name": "A", "colliders": [{"type": "circle", "raduis": 1}]}]})");
    AssetLibrary library(root.string());
    // One row is a behaviour with fields of its own, the other an engine component, and both must
    // give the hint. Each misspelling swaps two neighbouring letters. The message uses the type's
    // name, CircleCollider, although the file says "circle".
    for (auto [scene, type, suggestion] :
         {std::tuple{"first", "AssetProbe", "count"}, {"second", "CircleCollider", "radius"}}) {
        try {
            library.validateScene(scene);
            ADD_FAILURE() << scene << " loaded";
        } catch (const AssetError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(std::string("unknown field of ") + type), std::string::npos) << m;
            EXPECT_NE(m.find(std::string("did you mean '") + suggestion + "'"), std::string::npos)
                << m;
        }
    }
}

// Engine components are read by their tables: fields in table order whatever the file's
// order, defaults for what is left out, one component per list entry, in slot order.
TEST_F(AssetsTest, EngineComponentsReadByTheirTables) {
    // The order of this list gives the layer numbers checked below: Back is 0, Default 1 and Front
    // 2.
    write("project.json",
          R"({"format": 1, "scenes": ["first"], "sortingLayers": ["Back", "Default", "Front"]})");
    // The keys are deliberately out of order: sound stands first and body last, and startWidth
    // comes before width. A reader that followed the file would create the components in another
    // order and let width overwrite startWidth.
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "A", "sound": {"volume": 0.5}, "line": {"startWidth": 0.2, "width": 0.5, "endColor": [1, 0, 0], "color": [0, 1, 0]},
       "sprite": {"order": 3}, "texture": {"width": 8}, "text": {"align": "left", "layer": "Front"},
       "camera": {"excludeLayers": [3], "layers": [1, 3, 4]},
       "joints": [{"type": "distance", "distance": 2}, {"type": "hinge", "limits": [-10, 20], "motor": {"speed": 90}}],
       "colliders": [{"type": "edge", "points": [[0, 0], [1, 0]], "thickness": 0.3}, {"type": "box", "enabled": false}],
       "body": {"type": "kinematic", "constraints": "freezeRotation", "mass": 2}}]})");
    load("first");
    GameObject* a = world->find("A");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> kinds;
    for (auto& c : a->components())
        kinds.push_back(c->kindName());
    // The body comes first although the file gives it last. Within colliders and joints the list
    // order holds: edge before box, distance before hinge.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"RigidBody", "EdgeCollider", "BoxCollider", "DistanceJoint",
                                        "HingeJoint", "Sprite", "TextLabel", "LineStrip",
                                        "WritableTexture", "Camera", "SoundPlayer"}));
    auto* rb = a->get<RigidBody>();
    EXPECT_EQ(rb->bodyType, BodyType::Kinematic);
    EXPECT_EQ(rb->authoredConstraints, Constraints::FreezeRotation);
    EXPECT_FLOAT_EQ(rb->authoredMass, 2);
    EXPECT_FLOAT_EQ(a->get<EdgeCollider>()->thickness, 0.3f);
    EXPECT_FALSE(a->get<BoxCollider>()->enabled());
    auto* hinge = a->get<HingeJoint>();
    // The file has no separate switch for either. Giving "limits" or "motor" is what turns them
    // on.
    EXPECT_TRUE(hinge->useLimits && hinge->useMotor);
    EXPECT_FLOAT_EQ(hinge->upperAngle, 20);
    EXPECT_FLOAT_EQ(hinge->motorSpeed, 90);
    EXPECT_FLOAT_EQ(a->get<DistanceJoint>()->distance, 2);
    // "width" sets both ends before "startWidth" refines one; "color" before "endColor".
    auto* line = a->get<LineStrip>();
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.5f);
    EXPECT_EQ(line->startColor, Color(0, 1, 0, 1));
    // The file gives three numbers for this colour, and the missing alpha becomes 1.
    EXPECT_EQ(line->endColor, Color(1, 0, 0, 1));
    EXPECT_EQ(a->get<Sprite>()->sort.sortingLayer, 1);  // "Default" when not given
    EXPECT_EQ(a->get<Sprite>()->sort.order, 3);
    EXPECT_EQ(a->get<TextLabel>()->sort.sortingLayer, 2);
    EXPECT_EQ(a->get<TextLabel>()->align, TextAlign::Left);
    EXPECT_EQ(a->get<WritableTexture>()->width, 8);
    // The file sets only the width, so 16 is the default height. The pixel buffer must follow
    // both: 8 * 16 = 128 entries.
    EXPECT_EQ(a->get<WritableTexture>()->height, 16);
    EXPECT_EQ(a->get<WritableTexture>()->pixels().size(), 8u * 16u);
    // Layers 1, 3 and 4 without the excluded 3 leave bits 1 and 4, so the mask is 2 + 16 = 18.
    // excludeLayers comes first in the file but has to be applied after layers, or bit 3 would be
    // set again.
    EXPECT_EQ(a->get<Camera>()->cullingMask, (1u << 1) | (1u << 4));
    EXPECT_FLOAT_EQ(a->get<SoundPlayer>()->volume, 0.5f);
}

TEST_F(AssetsTest, BrokenSceneLeavesTheWorldUsable) {
    // Layer 40 has no bit in a 32-bit layer mask, and the loader refuses it. The JSON itself is
    // sound, so the failure comes from checking the value and not from parsing.
    write("scenes/first.json", R"({"format": 1, "objects": [{"name": "A", "layer": 40}]})");
    write("scenes/second.json", R"({"format": 1, "objects": [{"name": "B"}]})");
    // A direct load passes the error on to its caller. A requested load, as in the next test, has
    // no caller left to tell and is logged instead.
    EXPECT_THROW(load("first"), AssetError);
    ASSERT_TRUE(world);
    // The same world is used again, so anything the failed load left half done would show up here.
    world->loadNow("second");
    EXPECT_NE(world->find("B"), nullptr);
    EXPECT_EQ(world->find("A"), nullptr);
}

TEST_F(AssetsTest, BrokenSceneLoadedDuringPlayFallsBackToTheFirstScene) {
    write("scenes/first.json", R"({"format": 1, "objects": [{"name": "A"}]})");
    write("scenes/second.json", R"({"format": 1, "objects": [{"name": "B", "layer": 40}]})");
    load("first");
    std::vector<std::string> lines;
    SetLogCapture(&lines);
    world->requestLoad("second");
    // One frame is enough: the request is carried out at its end, the failure is logged, and the
    // first scene is loaded in its place.
    world->runFrame(5);
    // The log was given a pointer to `lines`, so the capture has to stop before that vector goes
    // out of scope.
    SetLogCapture(nullptr);
    EXPECT_EQ(world->activeSceneName(), "first");
    EXPECT_NE(world->find("A"), nullptr);
    EXPECT_EQ(world->find("B"), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("cannot load scene 'second'"), std::string::npos) << lines[0];
}

TEST_F(AssetsTest, BrokenTemplateAtRunTimeIsLoggedAndLeavesNothingBehind) {
    // The fault sits in the child, so the root has already been read when it is found. That makes
    // the cleanup worth checking: the good part must vanish along with the bad one.
    write("templates/crate.json", R"({"format": 1, "root": {"name": "Crate", "children": [
      {"name": "Lid", "behaviours": [{"type": "AssetProbe", "target": "Nowhere"}]}]}})");
    write("scenes/first.json", R"({"format": 1, "objects": [{"name": "Holder"}]})");
    load("first");
    std::vector<std::string> lines;
    SetLogCapture(&lines);
    EXPECT_EQ(world->instantiate("crate"), nullptr);
    // The same failure under a parent, where a leftover would hang on the Holder and not appear
    // among the world's root objects.
    EXPECT_EQ(world->instantiate("crate", world->find("Holder")), nullptr);
    // Running frames gives a leftover object the chance to run its hooks, and lets any removal
    // that waits for a frame finish.
    world->runFrame(5);
    world->runFrame(5);
    SetLogCapture(nullptr);
    EXPECT_EQ(world->find("Crate"), nullptr);
    EXPECT_EQ(world->find("Lid"), nullptr);
    EXPECT_TRUE(world->find("Holder")->children().empty());
    // The reference is checked before the load hooks run, so even the object that carries it has
    // not noted a load.
    EXPECT_EQ(count("Lid.load"), 0);
    // One line for each failed call. The two frames that followed must add nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("templates/crate.json: object 'Crate/Lid'"), std::string::npos)
        << lines[0];
}

// --- templates ------------------------------------------------------------------------------

TEST_F(AssetsTest, ParametersAndOverridesShapeAnInstance) {
    // "$n" as the whole value passes on the number itself, while "${n}" inside a text is written
    // into it. The paths in target and list start at the template's root, with "." for the root
    // itself.
    write("templates/crate.json", R"({
      "format": 1,
      "params": {"label": "plain", "n": 1, "tint": [0, 1, 0, 1]},
      "root": {"name": "${label} crate",
        "behaviours": [
          {"type": "AssetProbe", "count": "$n", "text": "n=${n}, ${label}", "tint": "$tint",
           "target": "Lid", "list": [".", "Lid/Knob"]},
          {"type": "AssetProbe", "text": "second", "ratio": 1}],
        "children": [{"name": "Lid", "children": [{"name": "Knob"}],
                      "colliders": [{"type": "box", "size": [1, 1]}, {"type": "circle", "radius": 2}],
                      "sprite": {"color": [0, 0, 1, 1], "flipX": true}}]}})");
    // Override keys are paths from the instance's root. "AssetProbe#1" is the second probe, since
    // the count starts at 0, and collider "1" is the second entry, the circle. The second crate
    // has no changes and shows whether the first one's leak into the template.
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"template": "crate", "params": {"label": "red", "n": 3}, "position": [4, 5],
       "overrides": {".": {"behaviours": {"AssetProbe#1": {"ratio": 2.5}}},
                     "Lid": {"children": [{"name": "Hinge"}], "colliders": {"1": {"radius": 3}},
                             "sprite": {"color": [1, 0, 0, 1]}},
                     "Lid/Knob": {"tag": "handle"}}},
      {"template": "crate"}]})");
    load("first");

    // The name is built from the label parameter, so the two instances can be told apart: "red
    // crate" and "plain crate".
    GameObject* red = world->find("red crate");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->position().xy(), Vec2(4, 5));
    AssetProbe* a = probe("red crate", 0);
    AssetProbe* b = probe("red crate", 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count, 3);  // a whole-value parameter keeps its type
    EXPECT_EQ(a->text, "n=3, red");
    EXPECT_EQ(a->tint, Color(0, 1, 0, 1));  // the template's default
    EXPECT_EQ(a->target.get(), red->findChild("Lid"));
    ASSERT_EQ(a->list.size(), 2u);
    EXPECT_EQ(a->list[0].get(), red);
    EXPECT_EQ(a->list[1].get(), red->findChild("Lid/Knob"));
    // The override reached the second behaviour of the type and left its other fields alone.
    EXPECT_FLOAT_EQ(b->ratio, 2.5f);
    EXPECT_EQ(b->text, "second");
    // The first probe still has the field's own default. A patch that matched by type alone would
    // have put 2.5 here too.
    EXPECT_FLOAT_EQ(a->ratio, 0);
    ASSERT_NE(red->findChild("Lid/Hinge"), nullptr);
    EXPECT_NE(red->findChild("Lid/Knob"), nullptr);  // children are added, not replaced
    EXPECT_EQ(red->findChild("Lid/Knob")->tag, "handle");
    // Components are patched field by field; lists of colliders by index.
    GameObject* lid = red->findChild("Lid");
    EXPECT_EQ(lid->get<Sprite>()->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(lid->get<Sprite>()->flipX);
    // Entry 0 was not named in the override and keeps its size, while entry 1 goes from radius 2
    // to 3.
    EXPECT_EQ(lid->get<BoxCollider>()->size, Vec2(1, 1));
    EXPECT_FLOAT_EQ(lid->get<CircleCollider>()->radius, 3);

    // The other instance of the same template is untouched by the first one's changes.
    AssetProbe* plain = probe("plain crate", 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->ratio, 1);
    ASSERT_NE(probe("plain crate", 0), nullptr);
    EXPECT_EQ(probe("plain crate", 0)->text, "n=1, plain");
    // If the added child had been written into the shared template, the second instance would have
    // a hinge as well.
    EXPECT_EQ(world->find("plain crate")->findChild("Lid/Hinge"), nullptr);
}

TEST_F(AssetsTest, NestedTemplatesAndEveryKindOfReference) {
    // The ".." is written on the Lid but read from the crate's root. It therefore means whatever
    // holds the crate, which is the Pair in this test, and not the crate itself.
    write("templates/crate.json", R"({
      "format": 1, "params": {"label": "plain"},
      "root": {"name": "Crate", "behaviours": [{"type": "AssetProbe", "text": "${label}"}],
               "children": [{"name": "Lid", "behaviours": [{"type": "AssetProbe", "target": ".."}]}]}})");
    // The side travels two levels: the scene gives "blue", the pair turns it into the label "blue
    // side", and the crate puts that into its probe. The override stands in this file, but its
    // paths start at the inner crate, so "../Post" is the crate's neighbour.
    write("templates/pair.json", R"({
      "format": 1, "params": {"side": "left"},
      "root": {"name": "Pair", "behaviours": [{"type": "AssetProbe", "target": "@Anchor"}],
        "children": [
          {"name": "Post", "body": {"type": "static"}},
          {"template": "crate", "name": "Inner", "params": {"label": "${side} side"},
           "overrides": {".": {"behaviours": {"AssetProbe": {"target": "../Post", "body": "../Post"}}}}}]}})");
    // The Watcher comes first and refers to objects further down, so references can be resolved
    // only after the whole file has been built. Its paths say "Inner", the name given where the
    // crate is placed, and not the template's own "Crate".
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "Watcher", "behaviours": [{"type": "AssetProbe", "target": "Pair/Inner/Lid",
                                          "list": ["/Pair/Post", "@Lid", "Anchor"]}]},
      {"template": "pair", "params": {"side": "blue"}},
      {"name": "Anchor"}]})");
    load("first");

    GameObject* pair = world->find("Pair");
    ASSERT_NE(pair, nullptr);
    GameObject* inner = pair->findChild("Inner");
    ASSERT_NE(inner, nullptr);
    GameObject* post = pair->findChild("Post");
    AssetProbe* innerProbe = probe("Pair/Inner");
    ASSERT_NE(innerProbe, nullptr);
    EXPECT_EQ(innerProbe->text, "blue side");   // a parameter passed through
    EXPECT_EQ(innerProbe->target.get(), post);  // ".." climbs out of the inner root
    // The path is the same as for target, but this field receives the body found on the Post.
    EXPECT_EQ(innerProbe->body.get(), post->get<RigidBody>());
    // Relative paths start at the instance's root wherever they are written.
    ASSERT_TRUE(probe("Pair/Inner/Lid") && probe("Pair") && probe("Watcher"));
    EXPECT_EQ(probe("Pair/Inner/Lid")->target.get(), pair);
    EXPECT_EQ(probe("Pair")->target.get(), world->find("Anchor"));  // "@" finds any object

    AssetProbe* w = probe("Watcher");
    EXPECT_EQ(w->target.get(), inner->findChild("Lid"));  // scene paths start at the roots
    ASSERT_EQ(w->list.size(), 3u);
    EXPECT_EQ(w->list[0].get(), post);
    EXPECT_EQ(w->list[1].get(), inner->findChild("Lid"));
    EXPECT_EQ(w->list[2].get(), world->find("Anchor"));  // a later object of the same file
}

TEST_F(AssetsTest, TemplateCheckedAloneLeavesOnlyOutsideReferencesOpen) {
    write("scenes/first.json", R"({"format": 1, "objects": []})");
    // All three references lead out of the part: one to a neighbour, two to objects somewhere in
    // the world. Checked alone, the part cannot tell whether they exist, so they must not count as
    // errors.
    write("templates/part.json", R"({"format": 1, "root": {"name": "Part",
      "behaviours": [{"type": "AssetProbe", "target": "../Arm", "list": ["@Left Stick", "/Perso/Tete"]}]}})");
    write("templates/holder.json", R"({"format": 1, "root": {"name": "Holder",
      "children": [{"name": "Arm"}, {"template": "part"}]}})");
    // This differs from the holder only in having a Leg where the part expects an Arm. The holder
    // passes with the same two world references still open, so "../Arm" is what makes this one
    // fail.
    write("templates/broken.json", R"({"format": 1, "root": {"name": "Holder",
      "children": [{"name": "Leg"}, {"template": "part"}]}})");
    AssetLibrary library(root.string());
    EXPECT_NO_THROW(library.validateTemplate("part"));
    EXPECT_NO_THROW(library.validateTemplate("holder"));
    // Inside a holder, "../Arm" must exist.
    EXPECT_THROW(library.validateTemplate("broken"), AssetError);
}

// --- loading phases -------------------------------------------------------------------------

TEST_F(AssetsTest, EveryLoadHookOfASceneRunsBeforeAnyStartHook) {
    write("templates/crate.json", R"({"format": 1, "root": {"name": "Crate",
      "behaviours": [{"type": "AssetProbe"}], "children": [{"name": "Lid", "behaviours": [{"type": "AssetProbe"}]}]}})");
    // The scene mixes plain objects, a template with a child, and an object with two probes.
    // Loading and starting object by object would place A's start before B's load, which is the
    // order this test rules out.
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "A", "behaviours": [{"type": "AssetProbe"}]},
      {"template": "crate"},
      {"name": "Hidden", "active": false, "behaviours": [{"type": "AssetProbe"}]},
      {"name": "B", "behaviours": [{"type": "AssetProbe"}, {"type": "AssetProbe"}]}]})");
    load("first");
    EXPECT_EQ(count("A.start"), 0);  // nothing starts inside the load itself
    world->runFrame(5);
    world->runFrame(5);
    // B carries two probes that write the same entry, so the checks ask for at least one and not
    // exactly one.
    for (const char* o : {"A", "Crate", "Lid", "B"}) {
        EXPECT_GE(count(std::string(o) + ".load"), 1) << o;
        EXPECT_GE(count(std::string(o) + ".start"), 1) << o;
    }
    // Hidden is inactive, so even after two frames its load hook must not have run.
    EXPECT_EQ(count("Hidden.load"), 0);
    // firstStart begins at the end of the log, so the first start found replaces it. The loop
    // above has already required that starts exist, otherwise this comparison would pass with
    // none.
    size_t lastLoad = 0, firstStart = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(".load") != std::string::npos) lastLoad = i;
        if (log[i].find(".start") != std::string::npos) firstStart = std::min(firstStart, i);
    }
    EXPECT_LT(lastLoad, firstStart);
}

TEST_F(AssetsTest, LoadRequestTakesEffectAtTheEndOfTheFrameAndKeptObjectsSurvive) {
    // The Loader asks for the second scene in its first tick. The Keeper asks to be kept when it
    // loads, while its child Badge asks for nothing and must be carried along.
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "Loader", "behaviours": [{"type": "AssetProbe", "loadOnTick": "second"}]},
      {"name": "Keeper", "behaviours": [{"type": "AssetProbe", "keep": true, "count": 7}],
       "children": [{"name": "Badge", "behaviours": [{"type": "AssetProbe"}]}]}]})");
    write("scenes/second.json", R"({"format": 1, "objects": [
      {"name": "Fresh", "behaviours": [{"type": "AssetProbe", "target": "@Keeper"}]}]})");
    load("first");
    // A frame need not contain a physics tick, so frames are run until the Loader has ticked. The
    // scene change belongs to that same frame and is complete when the loop ends.
    while (count("Loader.tick") == 0)
        world->runFrame(5);
    // The rest of the frame still ran in the first scene.
    EXPECT_NE(std::find(log.begin() + static_cast<long>(first("Loader.tick")), log.end(),
                        "Loader.late@first"),
              log.end());
    // The Loader must be gone before the world changes the scene's name, or its last hook would
    // have noted the new one.
    EXPECT_EQ(count("Loader.late@second"), 0);
    EXPECT_EQ(world->activeSceneName(), "second");
    EXPECT_EQ(world->find("Loader"), nullptr);
    // The new scene's load hooks ran before the frame returned, without waiting for another.
    EXPECT_EQ(count("Fresh.load"), 1);

    GameObject* keeper = world->find("Keeper");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(probe("Keeper"), nullptr);
    // Only the first file gives 7. A Keeper made anew would have the default 0.
    EXPECT_EQ(probe("Keeper")->count, 7);
    EXPECT_NE(keeper->findChild("Badge"), nullptr);
    ASSERT_NE(probe("Fresh"), nullptr);
    EXPECT_EQ(probe("Fresh")->target.get(), keeper);  // the new scene can refer to it
    // The log already holds ticks from the first scene. Only entries after this point prove that
    // the kept objects are still running.
    size_t before = log.size();
    world->runFrame(5);
    world->runFrame(5);
    EXPECT_EQ(count("Keeper.load"), 1);  // not loaded or started again
    EXPECT_EQ(count("Keeper.start"), 1);
    EXPECT_GT(std::count(log.begin() + static_cast<long>(before), log.end(), "Keeper.tick"), 0);
    EXPECT_GT(std::count(log.begin() + static_cast<long>(before), log.end(), "Badge.tick"), 0);
}

TEST_F(AssetsTest, RunTimeInstanceLoadsAtOnceAndStartsBeforeTheNextTick) {
    write("templates/crate.json", R"({"format": 1, "root": {"name": "Crate",
      "behaviours": [{"type": "AssetProbe"}], "children": [{"name": "Lid", "behaviours": [{"type": "AssetProbe"}]}]}})");
    write("scenes/first.json", R"({"format": 1, "objects": [
      {"name": "Spawner", "behaviours": [{"type": "AssetProbe", "spawnOnTick": "crate"}]}]})");
    load("first");
    while (count("Spawner.tick") == 0)
        world->runFrame(5);
    // Load and enable hooks ran inside the tick that made it; nothing else yet.
    EXPECT_EQ(count("Crate.load"), 1);
    EXPECT_EQ(count("Crate.enable"), 1);
    EXPECT_EQ(count("Lid.load"), 1);
    EXPECT_EQ(count("Crate.tick"), 0);
    EXPECT_LT(first("Crate.load"), first("Crate.enable"));
    // Run on to the Spawner's second tick: anything that must happen between two ticks has
    // happened by then.
    while (count("Spawner.tick") < 2)
        world->runFrame(5);
    ASSERT_EQ(count("Crate.start"), 1);
    ASSERT_EQ(count("Lid.start"), 1);
    // The search starts one place after the first Spawner tick, so it finds the second.
    size_t secondSpawnerTick =
        static_cast<size_t>(std::find(log.begin() + static_cast<long>(first("Spawner.tick")) + 1,
                                      log.end(), "Spawner.tick") -
                            log.begin());
    EXPECT_LT(first("Crate.start"), secondSpawnerTick);
    EXPECT_LT(first("Lid.start"), secondSpawnerTick);
    // One and not two: the tick that created the crate was already under way and did not include
    // it.
    EXPECT_EQ(count("Crate.tick"), 1);  // and ticks with everyone from then on

    // The same from outside any tick.
    GameObject* again = world->instantiate("crate");
    ASSERT_NE(again, nullptr);
    // No frame has run since the call, so the load hook ran inside instantiate itself. The start
    // count has not moved yet and goes up with the next frame.
    EXPECT_EQ(count("Crate.load"), 2);
    EXPECT_EQ(count("Crate.start"), 1);
    world->runFrame(5);
    EXPECT_EQ(count("Crate.start"), 2);
}

}  // namespace
}  // namespace sf::test

namespace sf::test {
namespace {

TEST_F(AssetsTest, RunTimeInstanceTakesParametersFromCode) {
    // Each parameter has the type of the field it feeds, and all but the name are used as whole
    // values. The name is used both ways: alone it names the object, and inside the text it gives
    // "Box box".
    write("templates/crate.json", R"({"format": 1,
      "params": {"name": "Crate", "count": 1, "ratio": 0.5, "flag": false, "tint": [1, 1, 1, 1]},
      "root": {"name": "$name", "behaviours": [{"type": "AssetProbe", "count": "$count",
        "ratio": "$ratio", "flag": "$flag", "tint": "$tint", "text": "${name} box"}]}})");
    write("scenes/first.json", R"({"format": 1, "objects": []})");
    load("first");
    // The values keep their types on the way in: whole number, fraction, flag and colour. An
    // unknown name is passed over here because callers may offer one set of arguments to many
    // templates, whereas in a scene file it is an error, as the "params.size" row checks.
    GameObject* o = world->instantiate("crate", nullptr,
                                       {{"name", "Box"},
                                        {"count", 7},
                                        {"ratio", 0.25f},
                                        {"flag", true},
                                        {"tint", Color(0, 0, 1, 1)},
                                        {"undeclared", 3}});  // ignored
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "Box");
    auto* p = o->get<AssetProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->ratio, 0.25f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->tint, Color(0, 0, 1, 1));
    EXPECT_EQ(p->text, "Box box");
    // The first call's arguments must not stay in the template, so the count is back to 1.
    GameObject* plain = world->instantiate("crate");  // the template's own values
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->get<AssetProbe>()->count, 1);
}

}  // namespace
}  // namespace sf::test

namespace sf::test {
namespace {

// A template is prepared once and built many times: each build's references lead to its own
// objects, and those that leave it are looked for again in the world as it is now.
TEST_F(AssetsTest, EachBuildOfAPreparedTemplateHasItsOwnReferences) {
    // "Lid", "Lid#0" and "." stay inside the crate and must lead to a different object in each
    // build. "@Anchor" leaves it and depends on what the world holds at the time.
    write("templates/crate.json", R"({"format": 1, "root": {"name": "Crate",
      "sprite": {"art": [{"type": "circle", "radius": 0.5}]},
      "behaviours": [{"type": "AssetProbe", "target": "Lid", "list": ["@Anchor", "Lid#0", "."]}],
      "children": [{"name": "Lid"}]}})");
    write("scenes/first.json", R"({"format": 1, "objects": [{"name": "Anchor"}]})");
    load("first");
    GameObject* a = world->instantiate("crate");
    world->destroy(world->find("Anchor"));
    // The frame lets the destruction finish before a new object takes the same name. A lookup
    // remembered from the first build would then give the second crate the old anchor instead of
    // the new one.
    world->runFrame(5);
    GameObject* anchor = world->createObject("Anchor");
    GameObject* b = world->instantiate("crate");
    ASSERT_TRUE(a && b);
    for (GameObject* c : {a, b}) {
        auto* p = c->get<AssetProbe>();
        EXPECT_EQ(p->target.get(), c->findChild("Lid"));
        ASSERT_EQ(p->list.size(), 3u);
        EXPECT_EQ(p->list[1].get(), c->findChild("Lid"));
        EXPECT_EQ(p->list[2].get(), c);
    }
    // A reference to a destroyed object reads as null. It is not bound again, although an object
    // with the same name now exists.
    EXPECT_EQ(a->get<AssetProbe>()->list[0].get(), nullptr);  // the first anchor has gone
    EXPECT_EQ(b->get<AssetProbe>()->list[0].get(), anchor);
    // Art written in the template is made once, for every build.
    EXPECT_EQ(a->get<Sprite>()->art, b->get<Sprite>()->art);
    // Without this check, two sprites with no art at all would also have compared equal.
    ASSERT_TRUE(a->get<Sprite>()->art);
}

}  // namespace
}  // namespace sf::test
