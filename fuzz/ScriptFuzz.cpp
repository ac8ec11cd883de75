// The input-script reader: any text is events or a message with a line number, and the events
// feed the input without overflow.
#include "FuzzTarget.hpp"
#include "app/ScriptInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScriptInput script;
    std::string error;
    if (!script.parse(fuzz::Text(data, size), "fuzz", error)) {
        fuzz::Require(error.rfind("fuzz:", 0) == 0);
        return 0;
    }
    sf::Input input;
    input.setScreenSize({1280, 720});
    int64_t last = -1;
    for (const app::ScriptEvent& e : script.events()) {
        if (e.tick == last) continue;
        last = e.tick;
        input.beginTick();
        script.apply(e.tick, input);
        input.beginFrame();
        fuzz::Require(input.touchCount() <= sf::Input::kMaxFingers);
    }
    return 0;
}
