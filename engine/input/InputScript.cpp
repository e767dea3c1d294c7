/*
 * Reads timed input events from JSON text, writes them back as text, and replays them into an
 * InputState. Loading reads the file and hands its text to the parser, which checks each event as
 * soon as it is complete and finally sorts all of them by time. Replay depends on that order: it
 * finds the events of one frame by binary search and feeds them in turn. Errors in the text are
 * thrown as InputScriptError with the source name and, for an event, its index.
 */
#include "InputScript.h"

#include "InputState.h"
#include "engine/json/JsonText.h"
#include "engine/log/Utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Checks and converts one element of the events array. It holds references only, so it must not
// outlive the parser callback that creates it.
struct EventReader {
    const std::string& source;
    size_t index;
    const Json& json;

    // The index counts from 0. Being noreturn, it lets the checks below go on as if their
    // condition held.
    [[noreturn]] void fail(const std::string& what) const {
        throw InputScriptError(fmt::format("{}: events[{}]: {}", source, index, what));
    }

    // at() throws its own error for a missing field, so callers make sure that the field exists
    // first.
    std::string text(const char* field, const char* oneOf) const {
        const Json& v = json.at(field);
        if (!v.is_string()) fail(fmt::format("expected \"{}\" to be one of {}", field, oneOf));
        return v.get<std::string>();
    }

    // Coordinates come as a pair or not at all: a lone "x" is an error even where the position is
    // optional.
    std::optional<glm::vec2> position(bool required, const char* what) const {
        bool hasX = json.contains("x"), hasY = json.contains("y");
        if (!hasX && !hasY && !required) return std::nullopt;
        auto pixels = [&](const char* axis) {
            const Json& v = json[axis];
            // The type is tested before the read, since get() throws on a non-number. The 0.0 is
            // never returned, because the next check fails for such values.
            const double value = v.is_number() ? v.get<double>() : 0.0;
            if (!v.is_number() || !std::isfinite(value) || std::fabs(value) > 1e9)
                fail(fmt::format("expected numbers \"x\" and \"y\" (pixels, within ±1e9) for {}", what));
            return static_cast<float>(value);
        };
        // Has to come before pixels() is called, as indexing a const JSON object with a missing
        // key is undefined.
        if (!hasX || !hasY) fail(fmt::format("expected numbers \"x\" and \"y\" (pixels) for {}", what));
        return glm::vec2(pixels("x"), pixels("y"));
    }

    // Down and up are accepted for every caller; the flags admit the other two names where the
    // event kind has them.
    InputEvent::Action action(const std::string& name, bool allowMove, bool allowCancel, const char* field,
                              const char* oneOf) const {
        if (name == "down") return InputEvent::Action::Down;
        if (name == "up") return InputEvent::Action::Up;
        if (allowMove && name == "move") return InputEvent::Action::Move;
        if (allowCancel && name == "cancel") return InputEvent::Action::Cancel;
        fail(fmt::format("expected \"{}\" to be one of {}", field, oneOf));
    }

    // Checks run from general to specific: unknown fields, time, the kind, the fields of that
    // kind, and last the fields that belong to other kinds. A misspelt optional field is thus
    // reported and not silently ignored.
    InputEvent read() const {
        if (!json.is_object()) fail("expected an object");
        static const char* const known[] = {"time", "pointer", "key", "action", "touch",
                                            "id",   "x",       "y",   "focus"};
        for (const auto& [name, value] : json.items())
            if (std::find(std::begin(known), std::end(known), name) == std::end(known))
                fail(fmt::format("unexpected field \"{}\"", Utf8::printable(name)));

        InputEvent e;
        // Written as a negated >= so that a value which compares false with everything, such as
        // NaN, is refused too.
        if (!json.contains("time") || !json["time"].is_number() || !(json["time"].get<double>() >= 0.0) ||
            !std::isfinite(json["time"].get<double>()))
            fail("expected \"time\" to be a number of seconds >= 0");
        e.time = json["time"].get<double>();

        // The field that names the kind must be unique: an event with both "pointer" and "key"
        // counts 2 and is refused, and one with only "time" counts 0.
        int kinds = int(json.contains("pointer")) + int(json.contains("key")) + int(json.contains("touch")) +
                    int(json.contains("focus"));
        if (kinds != 1) fail("expected exactly one of \"pointer\", \"key\", \"touch\" or \"focus\"");

        if (json.contains("pointer")) {
            e.kind = InputEvent::Kind::Pointer;
            e.action = action(text("pointer", "down, move, up"), true, false, "pointer", "down, move, up");
            // An up may leave out its position; feed() then releases the button wherever the
            // pointer was last.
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
        } else if (json.contains("focus")) {
            e.kind = InputEvent::Kind::Focus;
            if (text("focus", "lost") != "lost") fail("expected \"focus\" to be one of lost");
            // Focus events have no action in the text. The field still needs a valid value because
            // toText() looks up an action name for every kind.
            e.action = InputEvent::Action::Up;
        } else {
            e.kind = InputEvent::Kind::Touch;
            e.action = action(text("touch", "down, move, up, cancel"), true, true, "touch",
                              "down, move, up, cancel");
            const Json* id = json.contains("id") ? &json["id"] : nullptr;
            // Unsigned values are compared as unsigned, since a huge one could turn negative when
            // read as long long. 2147483647 passes and 2147483648 is refused, so the cast to int
            // below loses nothing.
            if (!id || !id->is_number_integer() ||
                !(id->is_number_unsigned()
                      ? id->get<unsigned long long>() <= std::numeric_limits<int>::max()
                      : id->get<long long>() >= 0 && id->get<long long>() <= std::numeric_limits<int>::max()))
                fail("expected \"id\" to be an integer >= 0 (at most 2147483647)");
            e.touchId = static_cast<int>(id->get<long long>());
            // An up or cancel without a position ends the touch at its last known place, which
            // feed() looks up.
            bool needsPosition = e.action == InputEvent::Action::Down || e.action == InputEvent::Action::Move;
            e.position = position(needsPosition, "a touch down or move");
        }
        // These checks wait until the kind is known, because the fields are valid names in general
        // but only fit some kinds.
        if (e.kind != InputEvent::Kind::Key && json.contains("action"))
            fail("unexpected field \"action\" (only key events have one)");
        if (e.kind != InputEvent::Kind::Touch && json.contains("id"))
            fail("unexpected field \"id\" (only touch events have one)");
        if (e.kind == InputEvent::Kind::Key && (json.contains("x") || json.contains("y")))
            fail("unexpected position (key events have none)");
        if (e.kind == InputEvent::Kind::Focus && (json.contains("x") || json.contains("y")))
            fail("unexpected position (focus events have none)");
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
    // Reached only by a value outside the enumerators.
    return TouchPhase::Moved;
}

void feed(const InputEvent& e, InputState& state) {
    switch (e.kind) {
    case InputEvent::Kind::Pointer:
        // The pointer moves before the button changes, so a press lands at the position of its own
        // event.
        if (e.position) state.mouseMove(*e.position);
        if (e.action != InputEvent::Action::Move) state.mouseButton(0, e.action == InputEvent::Action::Down);
        return;
    case InputEvent::Kind::Key:
        if (e.action == InputEvent::Action::Down)
            state.pressKey(e.key);
        else
            state.releaseKey(e.key);
        return;
    case InputEvent::Kind::Focus:
        state.loseFocus();
        return;
    case InputEvent::Kind::Touch: {
        // Without a position the touch stays where it was. If no such touch is known, it is
        // reported at (0, 0).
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

// The printable form of the path is for messages only; the file is opened with the path as given.
InputScript InputScript::load(const std::string& path) {
    const std::string source = Utf8::printable(path);
    std::error_code ec;
    // Tested first because on some platforms a folder opens like a file and then yields no text.
    // The error code overload does not throw, and a failed query counts as "not a folder", leaving
    // the open below to report the problem.
    if (std::filesystem::is_directory(path, ec))
        throw InputScriptError(fmt::format("{}: cannot open the input script (a folder)", source));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(fmt::format("{}: cannot open the input script", source));
    std::string text;
    in.seekg(0, std::ios::end);
    // The size only saves reallocations. A stream that cannot tell its size gives -1 and is read
    // without the reserve.
    if (const auto size = in.tellg(); size > 0) text.reserve(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return parse(text, source);
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    // Events are read one at a time while the text is parsed and then dropped from the document, so
    // a long script takes the memory of its events, not of a parsed JSON tree (ten times the text).
    InputScript script;
    bool rootIsObject = false, inEvents = false, sawEvents = false;
    std::string key;
    std::size_t index = 0;
    // Depth tells where the parser is. For {"events": [{"time": 1}]} the root opens at 0, the key
    // and the array are at 1, the event object is at 2 and its "time" at 3. Returning false drops
    // the value just completed.
    auto take = [&](int depth, Json::parse_event_t event, Json& parsed) -> bool {
        using E = Json::parse_event_t;
        if (depth == 0 && event == E::object_start) rootIsObject = true;
        // Any other root is left to parse to its end, and the check after parsing reports it.
        if (!rootIsObject) return true;
        if (depth == 1 && event == E::key) {
            // Remembered because the array's start event does not say which field it belongs to.
            key = parsed.get<std::string>();
            if (key != "events")
                throw InputScriptError(
                    fmt::format("{}: unexpected field \"{}\"", source, Utf8::printable(key)));
        }
        if (depth == 1 && event == E::array_start && key == "events") inEvents = sawEvents = true;
        if (depth == 1 && event == E::array_end) inEvents = false;
        // Plain values and nested arrays are taken as well, so that read() can refuse them with
        // their index.
        if (inEvents && depth == 2 &&
            (event == E::object_end || event == E::array_end || event == E::value)) {
            script.events_.push_back(EventReader{source, index++, parsed}.read());
            return false;
        }
        return true;
    };
    Json root;
    try {
        root = JsonText::parse(text, source, take);
    } catch (const JsonTextError& e) {
        std::string what = e.what();
        // The parser's message may already begin with the source name; it is cut off so that the
        // name does not appear twice.
        if (what.rfind(source + ": ", 0) == 0) what = what.substr(source.size() + 2);
        throw InputScriptError(fmt::format("{}: not valid JSON: {}", source, what));
    }
    // An empty array is a valid script without events, while a missing "events" or one such as
    // {"events": 5} is an error.
    if (!root.is_object() || !sawEvents || !root.contains("events") || !root["events"].is_array())
        throw InputScriptError(fmt::format("{}: expected an object with an \"events\" array", source));
    // A stable sort keeps events with equal times in file order, so a down and an up both at 1.0
    // are replayed as written.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

// Writes events in the form parse() reads, one per line and in the order given.
std::string InputScript::toText(const std::vector<InputEvent>& events) {
    // Indexed by the numeric value of the action, so the order here must follow the enumerators.
    static const char* const actions[] = {"down", "move", "up", "cancel"};
    std::string out = "{\"events\": [\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        // fmt writes the shortest text that reads back as the same double.
        out += fmt::format("  {{\"time\": {}, ", e.time);
        const char* action = actions[static_cast<int>(e.action)];
        switch (e.kind) {
        case InputEvent::Kind::Pointer:
            out += fmt::format("\"pointer\": \"{}\"", action);
            break;
        case InputEvent::Kind::Key:
            out += fmt::format("\"key\": \"{}\", \"action\": \"{}\"", keyName(e.key), action);
            break;
        case InputEvent::Kind::Touch:
            out += fmt::format("\"touch\": \"{}\", \"id\": {}", action, e.touchId);
            break;
        case InputEvent::Kind::Focus:
            out += "\"focus\": \"lost\"";
            break;
        }
        // Positions of key and focus events are left out because read() refuses them.
        if (e.position && e.kind != InputEvent::Kind::Key && e.kind != InputEvent::Kind::Focus)
            out += fmt::format(", \"x\": {}, \"y\": {}", e.position->x, e.position->y);
        // JSON allows no comma after the last element.
        out += i + 1 < events.size() ? "},\n" : "}\n";
    }
    return out + "]}\n";
}

// Feeds the events with frameStart <= time < frameEnd. No reading position is kept, so consecutive
// frames must share their bounds exactly: with frames 0.5 to 0.75 and 0.75 to 1.0, an event at
// 0.75 is fed once, in the second. A gap would lose events and an overlap would repeat them.
void InputScript::apply(double frameStart, double frameEnd, InputState& state) const {
    // Headless frame bounds are exact (n/60 s), so an event on a boundary opens the later frame.
    const double from = frameStart, to = frameEnd;
    auto first = std::lower_bound(events_.begin(), events_.end(), from,
                                  [](const InputEvent& e, double t) { return e.time < t; });
    for (auto it = first; it != events_.end() && it->time < to; ++it)
        feed(*it, state);
}

} // namespace engine
