#include "engine/platform/Settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace sf::test {
namespace {

namespace fs = std::filesystem;

struct SettingsTest : ::testing::Test {
    fs::path dir;
    std::string path;
    std::vector<std::string> log;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "sf-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "settings.json").string();
        SetLogCapture(&log);
    }
    void TearDown() override {
        SetLogCapture(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Write(const std::string& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Read(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool logged(const std::string& a, const std::string& b = {}) const {
        for (const std::string& line : log)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SettingsTest, ValuesSurviveAReloadExactly) {
    const std::vector<std::string> keys = {"", "volume", "a.b/c", "with \"quotes\"", "ключ"};
    {
        Settings s(path);
        EXPECT_EQ(s.setAside(), "");
        for (size_t i = 0; i < keys.size(); ++i)
            s.setInt("i" + keys[i], static_cast<int>(i) - 2);
        s.setInt("min", INT32_MIN);
        s.setInt("max", INT32_MAX);
        s.setFloat("tenth", 0.1f);
        s.setFloat("tiny", -3.5e-38f);
        s.setString("text", "line\nbreak \"quoted\" \\ snow ☃");
        s.setString("empty", "");
        s.setInt("gone", 5);
        s.remove("gone");
    }
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    nlohmann::json j = nlohmann::json::parse(Read(path));
    EXPECT_EQ(j["format"], 1);

    Settings s(path);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.getInt("i" + keys[i], 99), static_cast<int>(i) - 2) << keys[i];
    EXPECT_EQ(s.getInt("min", 0), INT32_MIN);
    EXPECT_EQ(s.getInt("max", 0), INT32_MAX);
    EXPECT_EQ(s.getFloat("tenth", 0), 0.1f);
    EXPECT_EQ(s.getFloat("tiny", 0), -3.5e-38f);
    EXPECT_EQ(s.getString("text", "?"), "line\nbreak \"quoted\" \\ snow ☃");
    EXPECT_EQ(s.getString("empty", "?"), "");
    EXPECT_TRUE(s.has("empty"));
    EXPECT_FALSE(s.has("gone"));
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SettingsTest, AbsentAndMismatchedKeysGiveTheDefault) {
    Settings s(path);
    s.setInt("n", 3);
    s.setFloat("f", 2.5f);
    s.setString("s", "x");
    EXPECT_EQ(s.getFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(s.getString("n", "d"), "d");
    EXPECT_EQ(s.getInt("f", -1), -1);
    EXPECT_EQ(s.getInt("s", -1), -1);
    EXPECT_EQ(s.getInt("none", 42), 42);
    EXPECT_FALSE(s.has("none"));

    // Setting a key with another type replaces it, in memory and on disk.
    s.setFloat("n", 0.5f);
    EXPECT_EQ(s.getInt("n", -1), -1);
    Settings again(path);
    EXPECT_EQ(again.getInt("n", -1), -1);
    EXPECT_EQ(again.getFloat("n", 0), 0.5f);

    // A value JSON cannot hold is refused and the old one kept.
    s.setFloat("f", NAN);
    EXPECT_EQ(s.getFloat("f", 0), 2.5f);
    EXPECT_TRUE(logged("\"f\""));
    EXPECT_TRUE(Settings(path).setAside().empty());
}

TEST_F(SettingsTest, CorruptFilesAreSetAsideUnderFreshNames) {
    const std::vector<std::string> broken = {
        "{\"format\":1,\"ints\":{\"a\":1}",            // cut short
        "",                                            // empty
        "[1,2]",                                       // not an object
        "{\"format\":2,\"ints\":{}}",                  // another format
        "{\"ints\":{\"a\":1}}",                        // no format
        "{\"format\":1,\"ints\":{\"a\":\"one\"}}",     // wrong type
        "{\"format\":1,\"ints\":{\"a\":1.5}}",         // not an integer
        "{\"format\":1,\"ints\":{\"a\":4294967296}}",  // does not fit an int
        "{\"format\":1,\"floats\":{\"a\":1e300}}",     // does not fit a float
        "{\"format\":1,\"strings\":[]}",               // section of the wrong kind
        "{\"format\":1,\"ints\":{\"ok\":1},\"strings\":{\"b\":null}}",
        "{\"format\":1,\"floats\":{\"a\":1e400}}",                           // beyond a double
        "{\"format\":1,\"ints\":{\"a\":" + std::string(100000, '[') + "}}",  // deep
        "{\"format\":1,\"ints\":{}}" + std::string(1 << 20, ' '),            // far too large
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(broken[i]);
        log.clear();
        Write(path, broken[i]);
        Settings s(path);
        const std::string aside = path + ".corrupt-" + std::to_string(i + 1);
        EXPECT_EQ(s.setAside(), aside);
        EXPECT_EQ(Read(aside), broken[i]);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(s.has("a"));
        EXPECT_FALSE(s.has("ok"));  // nothing from a broken file is half taken
        EXPECT_TRUE(logged(path, aside));
        s.setInt("fresh", 1);  // the store works, into a new file
        EXPECT_EQ(Settings(path).getInt("fresh", 0), 1);
    }
    // The older ones are all still there, untouched.
    for (size_t i = 0; i < broken.size(); ++i)
        EXPECT_EQ(Read(path + ".corrupt-" + std::to_string(i + 1)), broken[i]);
}

// A file that cannot be read may still be the player's (a permission mistake, a link to a
// device): it is reported, left exactly where it is, and never written over.
TEST_F(SettingsTest, UnreadableFileIsLeftInPlaceAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> intact;
    };
    const std::string stored = R"({"format":1,"ints":{"owned":5}})";
    std::vector<Case> cases = {
        {"a folder", [&] { fs::create_directory(path); }, [&] { return fs::is_directory(path); }},
        {"a FIFO (would block a plain read)", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         [&] { return fs::is_fifo(path); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); },
         [&] { return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero"; }},
    };
    if (geteuid() != 0)  // permissions do not stop root
        cases.push_back({"a file without read permission",
                         [&] {
                             Write(path, stored);
                             fs::permissions(path, fs::perms::none);
                         },
                         [&] {
                             fs::permissions(path, fs::perms::owner_read);
                             return Read(path) == stored;
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::error_code ec;
        fs::remove_all(path, ec);
        c.make();
        Settings s(path);
        EXPECT_TRUE(s.readOnly());
        EXPECT_TRUE(s.setAside().empty());
        EXPECT_TRUE(logged(path, "left as it is"));
        s.setInt("volume", 3);  // the game runs on in memory
        EXPECT_EQ(s.getInt("volume", 0), 3);
        EXPECT_FALSE(s.save());
        EXPECT_TRUE(c.intact());
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
}

TEST_F(SettingsTest, StaleTempFilesAreClearedAtStart) {
    Write(path, R"({"format":1,"ints":{"kept":7}})");
    Write(path + ".tmp", "half a file from a crash");
    Write(path + ".tmp-a1B2c3", "half a file from another crash");
    Write(path + ".tmpfile-of-someone-else", "not ours");
    Settings s(path);
    EXPECT_TRUE(s.setAside().empty());
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(path + ".tmpfile-of-someone-else"));
    EXPECT_EQ(s.getInt("kept", 0), 7);
    s.setInt("new", 8);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
    Settings again(path);
    EXPECT_EQ(again.getInt("kept", 0), 7);
    EXPECT_EQ(again.getInt("new", 0), 8);

    // A temp file alone is no settings file.
    fs::remove(path);
    Write(path + ".tmp", R"({"format":1,"ints":{"x":1}})");
    Settings lone(path);
    EXPECT_FALSE(lone.has("x"));
    EXPECT_TRUE(lone.setAside().empty());
}

// Two windows of the game on one data folder: each save keeps what the other saved.
TEST_F(SettingsTest, TwoInstancesKeepEachOthersKeys) {
    Settings a(path), b(path);
    a.setInt("unlockedInA", 1);
    b.setInt("unlockedInB", 2);
    a.setFloat("volume", 0.5f);   // a's later save keeps b's key
    b.setFloat("volume", 0.25f);  // the same key: the last save wins
    Settings reader(path);
    EXPECT_EQ(reader.getInt("unlockedInA", 0), 1);
    EXPECT_EQ(reader.getInt("unlockedInB", 0), 2);
    EXPECT_EQ(reader.getFloat("volume", 0), 0.25f);
    // A key the other removed is not brought back by a save of something else.
    b.remove("unlockedInA");
    a.setInt("other", 3);
    EXPECT_FALSE(Settings(path).has("unlockedInA"));
}

TEST_F(SettingsTest, SaveIntoAFolderThatCannotExistFailsCleanly) {
    const std::string blocker = (dir / "plain-file").string();
    Write(blocker, "not a folder");
    const std::string bad = blocker + "/settings.json";
    Settings s(bad);
    EXPECT_TRUE(s.setAside().empty());
    s.setInt("volume", 3);
    s.setString("name", "x");
    EXPECT_EQ(s.getInt("volume", 0), 3);  // kept in memory
    EXPECT_EQ(s.getString("name", ""), "x");
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(logged("could not save", bad));
    EXPECT_EQ(Read(blocker), "not a folder");

    Settings memory;
    memory.setInt("a", 1);
    EXPECT_TRUE(memory.save());
    EXPECT_EQ(memory.getInt("a", 0), 1);
}

}  // namespace
}  // namespace sf::test
