/*
 * Loads a player's controller mappings file into SDL and checks the counts, the problem text and
 * the log. Each case gets a fresh temporary folder, puts something under the expected file name
 * and calls LoadControllerMappings with the folder. The first test attaches a virtual joystick to
 * see a mapping take effect in SDL. The second needs no joystick and goes through files that are
 * absent, refused or only partly usable.
 */
#include "engine/input/ControllerMappings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

// Owns a unique temporary folder and deletes it with its contents at the end of its scope. Pass it
// by reference: a copy would delete the folder when it dies.
struct MappingsFolder {
    fs::path dir;
    MappingsFolder() {
        std::string tmpl = (fs::temp_directory_path() / "sf-pads-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable string, and
        // dir can be set only afterwards.
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    ~MappingsFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / kControllerMappingsFile; }
    // Binary mode keeps line endings and zero bytes as given. The stream closes at the end of the
    // statement, so the file is complete before it is loaded.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
};

// The middle of a mapping line: callers put GUID and name in front and the platform behind. It
// uses buttons 0 to 4 and axes 0 and 1, just what the virtual pad below has.
const std::string kMapping = ",a:b0,b:b1,x:b2,y:b3,start:b4,leftx:a0,lefty:a1,";

// A joystick SDL has no mapping for becomes a game controller once the player's file names it.
TEST(ControllerMappings, TheFileMapsAPadSdlDoesNotKnow) {
    std::vector<std::string> log;
    SetLogCapture(&log);
    // Has to be set before SDL_Init, which starts the joystick drivers.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // An unknown type keeps SDL from treating the pad as a game controller by itself, which is
    // checked before the file is loaded.
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 5;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "odd pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsGameController(index));

    char guid[64];
    // The mapping line must carry the GUID of this very device, so it is asked from SDL at run
    // time.
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    MappingsFolder f;
    // Mixes a comment, a blank line and both kinds of line ending. The Windows line is valid but
    // does not apply, so it counts neither as added nor as rejected.
    f.write("# my pads\r\n\r\n" + std::string(guid) + ",Odd Pad" + kMapping +
            "platform:" + SDL_GetPlatform() + ",\r\n" +
            "03000000000000000000000000000001,Elsewhere" + kMapping + "platform:Windows,\n");
    ControllerMappingsLoad load = LoadControllerMappings(f.dir.string());
    EXPECT_TRUE(load.present);
    EXPECT_EQ(load.added, 1);
    EXPECT_EQ(load.rejected, 0);
    EXPECT_EQ(load.problem, "");
    EXPECT_TRUE(SDL_IsGameController(index));
    EXPECT_STREQ(SDL_GameControllerNameForIndex(index), "Odd Pad");

    SDL_JoystickDetachVirtual(index);
    SDL_Quit();
    SetLogCapture(nullptr);
}

struct BadCase {
    const char* name;
    // Puts the case's file, or whatever takes its place, into the empty folder.
    std::function<void(const MappingsFolder&)> make;
    const char* problem;  // part of the message; empty: no problem
    int added;
};

TEST(ControllerMappings, OnlyARegularTextFileOfBoundedSizeIsRead) {
    const std::string good = "03000000aaaa0000bbbb000000000001,Good Pad" + kMapping +
                             "platform:" + SDL_GetPlatform() + ",\n";
    // The last case has the same good line before and after a broken one. Both copies count, so
    // added is 2, and the broken line does not stop the rest.
    const std::vector<BadCase> cases = {
        {"no file", [](const MappingsFolder&) {}, "", 0},
        {"only comments", [](const MappingsFolder& f) { f.write("# nothing yet\n\n"); }, "", 0},
        {"a folder", [](const MappingsFolder& f) { fs::create_directory(f.file()); },
         "is not a regular file", 0},
        {"a FIFO", [](const MappingsFolder& f) { mkfifo(f.file().c_str(), 0600); },
         "is not a regular file", 0},
        {"too big",
         [&](const MappingsFolder& f) {
             // Growing the file fills it with zero bytes up to one byte past the limit. The
             // message must name the size, so size is checked before content, and the good first
             // line is not added.
             f.write(good);
             fs::resize_file(f.file(), kControllerMappingsMaxBytes + 1);
         },
         "is larger than 4 MiB", 0},
        {"binary", [&](const MappingsFolder& f) { f.write(good + std::string(3, '\0')); },
         "is not a text file", 0},
        {"other systems only",
         [](const MappingsFolder& f) {
             // A file with mappings for other systems only is reported. In the first test such a
             // line was passed over because another one applied.
             f.write("03000000000000000000000000000002,Far Pad" + kMapping +
                     "platform:Mac OS X,\n");
         },
         "has no mapping for", 0},
        {"a broken line among good ones",
         [&](const MappingsFolder& f) { f.write(good + "not a mapping at all\n" + good); },
         "1 line(s) that are not a mapping (first: line 2)", 2},
    };
    std::vector<std::string> log;
    SetLogCapture(&log);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MappingsFolder f;
        c.make(f);
        log.clear();
        auto start = std::chrono::steady_clock::now();
        ControllerMappingsLoad load = LoadControllerMappings(f.dir.string());
        // Opening a FIFO for reading blocks while nobody writes to it, so the file type has to be
        // checked first.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // no block
        EXPECT_EQ(load.added, c.added);
        if (*c.problem) {
            // The problem text must name both the file and the cause, and the last log line must
            // give the cause too.
            EXPECT_NE(load.problem.find(f.file().string()), std::string::npos) << load.problem;
            EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log.back().find(c.problem), std::string::npos) << log.back();
        } else {
            EXPECT_EQ(load.problem, "");
        }
    }
    SetLogCapture(nullptr);
}

}  // namespace
}  // namespace sf::test
