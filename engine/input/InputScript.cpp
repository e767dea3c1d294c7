#include "InputScript.h"

#include "InputState.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

struct EventReader {
    const std::string& source;
    size_t index;
    const Json& json;

    [[noreturn]] void fail(const std::string& what) const {
        throw InputScriptError(fmt::format("{}: events[{}]: {}", source, index, what));
    }

    std::string text(const char* field, const char* oneOf) const {
        const Json& v = json.at(field);
        if (!v.is_string()) fail(fmt::format("expected \"{}\" to be one of {}", field, oneOf));
        return v.get<std::string>();
    }

    std::optional<glm::vec2> position(bool required, const char* what) const {
        bool hasX = json.contains("x"), hasY = json.contains("y");
        if (!hasX && !hasY && !required) return std::nullopt;
        if (!hasX || !hasY || !json["x"].is_number() || !json["y"].is_number())
            fail(fmt::format("expected numbers \"x\" and \"y\" (pixels) for {}", what));
        return glm::vec2(json["x"].get<float>(), json["y"].get<float>());
    }

    InputEvent::Action action(const std::string& name, bool allowMove, bool allowCancel, const char* field,
                              const char* oneOf) const {
        if (name == "down") return InputEvent::Action::Down;
        if (name == "up") return InputEvent::Action::Up;
        if (allowMove && name == "move") return InputEvent::Action::Move;
        if (allowCancel && name == "cancel") return InputEvent::Action::Cancel;
        fail(fmt::format("expected \"{}\" to be one of {}", field, oneOf));
    }

    InputEvent read() const {
        if (!json.is_object()) fail("expected an object");
        static const char* const known[] = {"time", "pointer", "key", "action", "touch", "id", "x", "y"};
        for (const auto& [name, value] : json.items())
            if (std::find(std::begin(known), std::end(known), name) == std::end(known))
                fail(fmt::format("unexpected field \"{}\"", name));

        InputEvent e;
        if (!json.contains("time") || !json["time"].is_number() || json["time"].get<double>() < 0.0)
            fail("expected \"time\" to be a number of seconds >= 0");
        e.time = json["time"].get<double>();

        int kinds = int(json.contains("pointer")) + int(json.contains("key")) + int(json.contains("touch"));
        if (kinds != 1) fail("expected exactly one of \"pointer\", \"key\" or \"touch\"");

        if (json.contains("pointer")) {
            e.kind = InputEvent::Kind::Pointer;
            e.action = action(text("pointer", "down, move, up"), true, false, "pointer", "down, move, up");
            e.position = position(e.action != InputEvent::Action::Up, "a pointer down or move");
        } else if (json.contains("key")) {
            e.kind = InputEvent::Kind::Key;
            const Json& k = json["key"];
            auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
            if (!key)
                fail("expected \"key\" to be a key name such as \"R\", \"5\", \"Return\", \"Space\", "
                     "\"Left\"");
            e.key = *key;
            if (!json.contains("action")) fail("expected \"action\" to be one of down, up");
            e.action = action(text("action", "down, up"), false, false, "action", "down, up");
        } else {
            e.kind = InputEvent::Kind::Touch;
            e.action = action(text("touch", "down, move, up, cancel"), true, true, "touch",
                              "down, move, up, cancel");
            if (!json.contains("id") || !json["id"].is_number_integer() || json["id"].get<int>() < 0)
                fail("expected \"id\" to be an integer >= 0");
            e.touchId = json["id"].get<int>();
            bool needsPosition = e.action == InputEvent::Action::Down || e.action == InputEvent::Action::Move;
            e.position = position(needsPosition, "a touch down or move");
        }
        if (e.kind != InputEvent::Kind::Key && json.contains("action"))
            fail("unexpected field \"action\" (only key events have one)");
        if (e.kind != InputEvent::Kind::Touch && json.contains("id"))
            fail("unexpected field \"id\" (only touch events have one)");
        if (e.kind == InputEvent::Kind::Key && (json.contains("x") || json.contains("y")))
            fail("unexpected position (key events have none)");
        return e;
    }
};

TouchPhase touchPhaseOf(InputEvent::Action action) {
    switch (action) {
    case InputEvent::Action::Down:
        return TouchPhase::Began;
    case InputEvent::Action::Move:
        return TouchPhase::Moved;
    case InputEvent::Action::Up:
        return TouchPhase::Ended;
    case InputEvent::Action::Cancel:
        return TouchPhase::Cancelled;
    }
    return TouchPhase::Moved;
}

void feed(const InputEvent& e, InputState& state) {
    switch (e.kind) {
    case InputEvent::Kind::Pointer:
        if (e.position) state.mouseMove(*e.position);
        if (e.action != InputEvent::Action::Move) state.mouseButton(0, e.action == InputEvent::Action::Down);
        return;
    case InputEvent::Kind::Key:
        if (e.action == InputEvent::Action::Down)
            state.pressKey(e.key);
        else
            state.releaseKey(e.key);
        return;
    case InputEvent::Kind::Touch: {
        glm::vec2 at(0.0f);
        if (e.position)
            at = *e.position;
        else if (const Touch* t = state.findTouch(e.touchId))
            at = t->position;
        state.touch(e.touchId, touchPhaseOf(e.action), at);
        return;
    }
    }
}

} // namespace

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(fmt::format("{}: cannot open the input script", path));
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw InputScriptError(fmt::format("{}: not valid JSON: {}", source, e.what()));
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array())
        throw InputScriptError(fmt::format("{}: expected an object with an \"events\" array", source));
    for (const auto& [name, value] : root.items())
        if (name != "events")
            throw InputScriptError(fmt::format("{}: unexpected field \"{}\"", source, name));

    InputScript script;
    const Json& events = root["events"];
    for (size_t i = 0; i < events.size(); ++i)
        script.events_.push_back(EventReader{source, i, events[i]}.read());
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

void InputScript::apply(double frameStart, double frameEnd, InputState& state) const {
    // Headless frame bounds are exact (n/60 s), so an event on a boundary opens the later frame.
    const double from = frameStart, to = frameEnd;
    auto first = std::lower_bound(events_.begin(), events_.end(), from,
                                  [](const InputEvent& e, double t) { return e.time < t; });
    for (auto it = first; it != events_.end() && it->time < to; ++it)
        feed(*it, state);
}

} // namespace engine
