#pragma once
// A timed list of pointer, key and touch events that drives InputState in headless runs.
//
// File format (JSON, screen pixels of the run's screen, origin bottom-left, y up):
//   {"events": [{"time": 0.5, "pointer": "down", "x": 270, "y": 300},
//               {"time": 0.6, "pointer": "move", "x": 300, "y": 300},
//               {"time": 1.0, "pointer": "up"},
//               {"time": 2.0, "key": "R", "action": "down"},
//               {"time": 2.1, "key": "R", "action": "up"},
//               {"time": 3.0, "touch": "down", "id": 1, "x": 10, "y": 20},
//               {"time": 4.0, "focus": "lost"}]}
// Timing: an event at time t is fed in the frame whose unscaled time range [start, end) contains t.

#include "Key.h"
#include "Touch.h"

#include <glm/vec2.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class InputState;

/// A script that cannot be read; the message names the file, the event and what was expected.
class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One event of a script.
struct InputEvent {
    enum class Kind {
        Pointer, ///< mouse button 0 and the pointer position (and so touch 0)
        Key,     ///< a keyboard key
        Touch,   ///< a finger with an id
        Focus    ///< the window lost the input focus (action Up; no key, id or position)
    };
    /// What happens; Move is for pointers and touches, Cancel for touches only.
    enum class Action { Down, Move, Up, Cancel };

    double time = 0.0;                 ///< unscaled seconds since the run started, >= 0
    Kind kind = Kind::Pointer;         ///< what the event drives
    Action action = Action::Down;      ///< what happens to it
    Key key = Key::Unknown;            ///< Key events
    int touchId = 0;                   ///< Touch events
    std::optional<glm::vec2> position; ///< pixels; always set for pointer and touch down and move
};

/// A parsed script: immutable events sorted by time. A script with no events is valid.
class InputScript {
  public:
    /// Read a script file. @throw InputScriptError naming the file, the event and what was expected
    ///        (also when the file cannot be opened)
    static InputScript load(const std::string& path);
    /// Read a script from text; `source` names it in error messages. @throw InputScriptError for
    ///        malformed JSON, unknown fields or a bad event (the first one found)
    static InputScript parse(const std::string& text, const std::string& source);

    /// Feed every event whose time lies in [frameStart, frameEnd) to the state, in time order (events of
    /// equal time in file order). The bounds are taken as given: headless frames have exact bounds
    /// (frame n covers [(n-1)/60, n/60) s), so an event on a boundary belongs to the frame it opens.
    void apply(double frameStart, double frameEnd, InputState& state) const;

    /// @return the events sorted by time
    const std::vector<InputEvent>& events() const { return events_; }

    /// @return events as the text of a script file, one event per line, times written so that they
    /// read back exactly
    static std::string toText(const std::vector<InputEvent>& events);

  private:
    std::vector<InputEvent> events_;
};

} // namespace engine
