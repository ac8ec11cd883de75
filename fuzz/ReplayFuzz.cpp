// The replay reader: any bytes are a replay or a message; a replay read back writes the
// same file again.
#include "FuzzTarget.hpp"
#include "app/ReplayFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ReplayFile file;
    std::string error;
    if (!app::ReplayFile::Parse(fuzz::Text(data, size), "fuzz", file, error)) {
        fuzz::Require(!error.empty());
        return 0;
    }
    fuzz::Require(file.frameCount() <= app::ReplayFile::kMaxFrames &&
                  file.tickCount() <= app::ReplayFile::kMaxTicks);
    // What was read is what the game would write: once more round, the same text.
    std::string text = file.text();
    app::ReplayFile again;
    fuzz::Require(app::ReplayFile::Parse(text, "again", again, error));
    fuzz::Require(again.text() == text);
    // Reading a frame or a tick anywhere in the recording is safe.
    if (file.frameCount() > 0) file.frame(file.frameCount() - 1);
    if (file.tickCount() > 0) file.tick(file.tickCount() / 2);
    return 0;
}
