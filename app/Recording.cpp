/*
 * Collects input events through the input state's recorder and saves them as an input script. The
 * recorder appends to the caller's vector by reference, so the vector must outlive the recording.
 */
#include "app/Recording.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Utf8.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace stickrun {

void recordInput(std::vector<engine::InputEvent>& events) {
    engine::InputState::current().setRecorder([&events](const engine::InputEvent& e) {
        if (e.kind == engine::InputEvent::Kind::Key && e.key == engine::Key::Unknown) return;
        const auto& clock = engine::World::current().clock();
        engine::InputEvent timed = e;
        // Frame 1 is stamped 0 s and frame 31 is stamped 0.5 s. The lower bound keeps an event
        // that arrives before the first frame, at count 0, from getting a negative time.
        timed.time = static_cast<double>(std::max(0L, clock.frameCount - 1)) / 60.0;
        events.push_back(timed);
    });
}

bool writeRecording(const std::string& path, const std::vector<engine::InputEvent>& events) {
    std::ofstream out(path, std::ios::binary);
    out << engine::InputScript::toText(events);
    if (!out) {
        std::cerr << "stickrun: cannot write the recording to " << engine::Utf8::printable(path) << "\n";
        return false;
    }
    return true;
}

} // namespace stickrun
