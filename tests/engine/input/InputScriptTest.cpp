/*
 * Checks that JSON input scripts are parsed, sorted by time and fed into an InputState frame by
 * frame, and that recorded input survives being written out as a script and replayed. The tests
 * follow one path: parse the text, then for each frame call beginFrame, apply the events of that
 * frame's time range and read the state. The order matters, because beginFrame ends the one-frame
 * edges of the frame before and apply sets the new ones. Adjoining half-open ranges deliver each
 * event once, in the frame that its time opens or falls in.
 */
#include "engine/input/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

using namespace engine;

namespace {

// Frame n (1-based) of a 60 Hz run covers the unscaled time range [(n-1)/60, n/60).
void runFrame(const InputScript& script, int n, InputState& state) {
    // Must come before apply: it ends the last frame's down and up edges, and called afterwards it
    // would wipe the ones just fed.
    state.beginFrame();
    // The end of frame n and the start of frame n + 1 are the same division, n / 60.0, so
    // neighbouring ranges have neither a gap nor an overlap, whatever the rounding.
    script.apply((n - 1) / 60.0, n / 60.0, state);
}

// Shared by several tests. The pointer "up" has no x and y, so it ends where the last move left
// the pointer, and the file loading test counts on there being five events.
const char* kScript = R"({"events": [
    {"time": 0.5, "pointer": "down", "x": 270, "y": 300},
    {"time": 0.6, "pointer": "move", "x": 300, "y": 300},
    {"time": 1.0, "pointer": "up"},
    {"time": 2.0, "key": "R", "action": "down"},
    {"time": 2.1, "key": "R", "action": "up"}]})";

// What the state must show after the given 1-based frame. The position is checked against the
// mouse in every row, but against touch 0 only when touches is not zero.
struct FrameExpectation {
    int frame;
    bool down, held, up;
    int touches;
    TouchPhase phase; // of touch 0 when there is one
    glm::vec2 position;
};

} // namespace

TEST(InputScript, PointerEventsDriveMouseAndTouchZeroFrameByFrame) {
    InputScript script = InputScript::parse(kScript, "input.json");
    InputState state;
    // 0.5 s = 30/60 starts frame 31; 0.6 s = 36/60 starts frame 37; 1.0 s = 60/60 starts frame 61.
    // clang-format off
    const FrameExpectation table[] = {
        {30, false, false, false, 0, TouchPhase::Began, {0, 0}},
        {31, true, true, false, 1, TouchPhase::Began, {270, 300}},
        {32, false, true, false, 1, TouchPhase::Stationary, {270, 300}},
        {37, false, true, false, 1, TouchPhase::Moved, {300, 300}},
        {38, false, true, false, 1, TouchPhase::Stationary, {300, 300}},
        {61, false, false, true, 1, TouchPhase::Ended, {300, 300}},
        {62, false, false, false, 0, TouchPhase::Began, {300, 300}},
    };
    // clang-format on
    int frame = 0;
    for (const auto& row : table) {
        // The table skips quiet frames but the state must still live through them, so each frame
        // up to the row's is run. Rows therefore have to be in ascending frame order.
        while (frame < row.frame)
            runFrame(script, ++frame, state);
        SCOPED_TRACE(row.frame);
        EXPECT_EQ(state.mouseDown(0), row.down);
        EXPECT_EQ(state.mouseHeld(0), row.held);
        EXPECT_EQ(state.mouseUp(0), row.up);
        // The pointer's position outlives its touch: frame 62 has no touch left and still reads
        // (300, 300).
        EXPECT_EQ(state.mousePosition(), row.position);
        // An ASSERT, since the block below indexes touches()[0] and must not run on an empty list.
        ASSERT_EQ(state.touches().size(), size_t(row.touches));
        if (row.touches) {
            const Touch& t = state.touches()[0];
            EXPECT_EQ(t.id, InputState::kPointerTouchId);
            EXPECT_EQ(t.phase, row.phase);
            EXPECT_EQ(t.position, row.position);
        }
    }
    // The touch is reported as Ended in frame 61 and dropped by the beginFrame of frame 62, so
    // nothing is found by now.
    EXPECT_EQ(state.findTouch(0), nullptr);
}

TEST(InputScript, KeyEventsAreDownHeldUpInTheirFrames) {
    InputScript script = InputScript::parse(kScript, "input.json");
    InputState state;
    int frame = 0;
    // Frame 120 ends at exactly 2.0 s, and the end of a range is excluded, so the press at 2.0 s
    // has not arrived yet.
    while (frame < 120)
        runFrame(script, ++frame, state);
    EXPECT_FALSE(state.keyHeld(Key::R));
    runFrame(script, ++frame, state); // 121: [2.0, 2.0167)
    EXPECT_TRUE(state.keyDown(Key::R));
    EXPECT_TRUE(state.keyHeld(Key::R));
    EXPECT_TRUE(state.anyKeyHeld());
    // Frame 122 has no event of its own: the down edge is over while the hold carries on.
    runFrame(script, ++frame, state);
    EXPECT_FALSE(state.keyDown(Key::R));
    EXPECT_TRUE(state.keyHeld(Key::R));
    // 126 / 60.0 rounds to the same double as the 2.1 in the script, so frame 126 leaves the
    // release out and frame 127 takes it in.
    while (frame < 126)
        runFrame(script, ++frame, state); // 2.1 s = 126/60 starts frame 127
    EXPECT_TRUE(state.keyHeld(Key::R));
    runFrame(script, ++frame, state);
    EXPECT_TRUE(state.keyUp(Key::R));
    EXPECT_FALSE(state.keyHeld(Key::R));
    EXPECT_FALSE(state.anyKeyHeld());
}

TEST(InputScript, EventsOnFrameBoundariesOpenTheirFrameOnTheExactClock) {
    // Fed like a headless run: at the start of each fixed frame, the range [last frame's end, this
    // frame's end) of the world's exact clock. An event at t lands in frame t*60 + 1, also late in a run
    // (a summed clock put the one at 20 s a frame early).
    struct Case {
        double time;
        // For 0.5 s, 0.5 * 60 + 1 = 31. The time 59.99 s is the one off a boundary: 59.99 * 60 =
        // 3599.4, so it falls inside frame 3600, the last one the loop runs.
        int frame;
    };
    // clang-format off
    const Case cases[] = {{0.5, 31}, {10.0, 601}, {19.5, 1171}, {20.0, 1201}, {30.0, 1801}, {59.99, 3600}};
    // clang-format on
    // A key of its own for each event, so that every one is a fresh press.
    std::string events;
    // Counts up from 'A' to 'F' over the six cases. No key is released, so a second press of the
    // same key would count as a repeat and give no down edge.
    char key = 'A';
    for (const Case& c : cases) {
        if (!events.empty()) events += ",";
        // Doubled braces are how fmt writes a literal brace, so the first case becomes {"time":
        // 0.5, "key": "A", "action": "down"}.
        events += fmt::format(R"({{"time": {}, "key": "{}", "action": "down"}})", c.time, key++);
    }
    InputScript script = InputScript::parse("{\"events\": [" + events + "]}", "boundaries.json");
    World world;
    InputState state;
    std::vector<int> frames;
    for (int n = 1; n <= 3600; ++n) {
        // Advances the world first, so that the two clock values passed to apply are the bounds of
        // frame n.
        world.fixedFrame(60);
        state.beginFrame();
        script.apply(world.clock().unscaledFrameStart, world.clock().unscaledTime, state);
        // Looks at the edge and not at the hold: earlier keys stay held to the end, and anyKeyHeld
        // would report every later frame.
        if (state.anyKeyDown()) frames.push_back(n);
    }
    std::vector<int> expected;
    for (const Case& c : cases)
        expected.push_back(c.frame);
    EXPECT_EQ(frames, expected);
}

TEST(InputScript, EventsAreFedInTimeOrderAndTouchEventsCarryIds) {
    // Written out of order on purpose: the "up" at 0.2 s comes first, and three events share the
    // time 0.1 s.
    InputScript script = InputScript::parse(R"({"events": [
        {"time": 0.2, "touch": "up", "id": 3},
        {"time": 0.1, "touch": "down", "id": 3, "x": 5, "y": 6},
        {"time": 0.1, "touch": "move", "id": 3, "x": 7, "y": 6},
        {"time": 0.1, "touch": "down", "id": 4, "x": 50, "y": 60}]})",
                                            "multi.json");
    ASSERT_EQ(script.events().size(), 4u);
    // If equal times were reordered, the move of touch 3 could come before its down and be dropped
    // as a move of an unknown touch.
    EXPECT_EQ(script.events()[0].action, InputEvent::Action::Down); // stable for equal times
    EXPECT_EQ(script.events()[3].time, 0.2);

    InputState state;
    state.beginFrame();
    // The range [0, 0.15) takes in the three events at 0.1 s and leaves the "up" at 0.2 s for the
    // next call.
    script.apply(0.0, 0.15, state);
    ASSERT_EQ(state.touches().size(), 2u);
    EXPECT_EQ(state.touches()[0].position, glm::vec2(7, 6));
    // The move arrived in the frame the touch began, so it changes the position but not the phase.
    EXPECT_EQ(state.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(state.mousePosition(), glm::vec2(7, 6)) << "touch 3 began first, so it is primary";
    state.beginFrame();
    script.apply(0.15, 0.3, state);
    EXPECT_EQ(state.findTouch(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(state.findTouch(3)->position, glm::vec2(7, 6)) << "an up without x/y ends where it is";
    // Touch 3 is the primary one, so its end releases mouse button 0 even though touch 4 is still
    // down.
    EXPECT_TRUE(state.mouseUp(0));
}

TEST(InputScript, RejectsMalformedScriptsNamingTheEventAndTheExpectation) {
    struct Case {
        const char* text;
        // A fragment looked for anywhere in the error text, so a row may leave out the file name
        // or the tail of the message.
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"events": [)", "input.json: not valid JSON"},
        {R"([])", R"(input.json: expected an object with an "events" array)"},
        {R"({"events": [], "speed": 2})", R"(input.json: unexpected field "speed")"},
        {R"({"events": [3]})", "input.json: events[0]: expected an object"},
        {R"({"events": [{"pointer": "down", "x": 1, "y": 2}]})",
         R"(input.json: events[0]: expected "time" to be a number of seconds >= 0)"},
        {R"({"events": [{"time": -1, "pointer": "up"}]})", R"(events[0]: expected "time" to be a number)"},
        {R"({"events": [{"time": 0, "pointer": "up"}, {"time": 1}]})",
         R"(input.json: events[1]: expected exactly one of "pointer", "key", "touch" or "focus")"},
        {R"({"events": [{"time": 1, "focus": "gained"}]})", R"(events[0]: expected "focus" to be one of lost)"},
        {R"({"events": [{"time": 1, "focus": "lost", "x": 1, "y": 1}]})",
         R"(events[0]: unexpected position (focus events have none))"},
        {R"({"events": [{"time": 1, "pointer": "up", "key": "R", "action": "up"}]})",
         R"(events[0]: expected exactly one of)"},
        {R"({"events": [{"time": 0, "pointer": "up"}, {"time": 0, "pointer": "up"}, {"time": 0, "pointer": "up"}, {"time": 1, "pointer": "press"}]})",
         R"(input.json: events[3]: expected "pointer" to be one of down, move, up)"},
        {R"({"events": [{"time": 1, "pointer": "down", "x": 3}]})",
         R"(events[0]: expected numbers "x" and "y" (pixels) for a pointer down or move)"},
        {R"({"events": [{"time": 1, "pointer": "move", "x": "3", "y": 1}]})",
         R"(expected numbers "x" and "y")"},
        {R"({"events": [{"time": 1, "key": "Hyper", "action": "down"}]})",
         R"(events[0]: expected "key" to be a key name)"},
        {R"({"events": [{"time": 1, "key": "R"}]})", R"(events[0]: expected "action" to be one of down, up)"},
        {R"({"events": [{"time": 1, "key": "R", "action": "move"}]})",
         R"(expected "action" to be one of down, up)"},
        {R"({"events": [{"time": 1, "touch": "down", "x": 1, "y": 1}]})",
         R"(events[0]: expected "id" to be an integer >= 0)"},
        {R"({"events": [{"time": 1, "touch": "drag", "id": 1}]})",
         R"(expected "touch" to be one of down, move, up, cancel)"},
        {R"({"events": [{"time": 1, "pointer": "up", "button": 1}]})",
         R"(events[0]: unexpected field "button")"},
        {R"({"events": [{"time": 1, "pointer": "up", "action": "up"}]})", R"(unexpected field "action")"},
        // numbers beyond their range, deep nesting, bytes that are not text
        {R"({"events": [{"time": 1e400, "pointer": "up"}]})", "input.json: not valid JSON: line 1, column 22: the number 1e400 is beyond"},
        {R"({"events": [{"time": 1, "touch": "down", "id": 4294967297, "x": 1, "y": 1}]})", R"(events[0]: expected "id" to be an integer >= 0 (at most 2147483647))"},
        {R"({"events": [{"time": 1, "pointer": "down", "x": 1e39, "y": 1}]})", R"(events[0]: expected numbers "x" and "y" (pixels, within)"},
        {R"({"events": [{"time": 1, "pointer": "up", "a\u0000b": 1}]})", R"(events[0]: unexpected field "a\u0000b")"},
        {"{\"events\": [{\"time\": 1, \"pointer\": \"up\", \"\xff\": 1}]}", "input.json: not valid JSON: line 1"},
    };
    // clang-format on
    const std::string deep = R"({"events": [{"time": 1, "pointer": "up", "x": )" + std::string(100000, '[');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::parse(c.text, "input.json");
            // Reached only when parse accepts the text. It records a failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // With 100000 open brackets the input has to end in the ordinary script error, not in
    // exhausted stack space. Only the type of the exception is checked here, not its message.
    EXPECT_THROW(InputScript::parse(deep, "input.json"), InputScriptError)
        << "nesting is limited before parsing";
}

// A recorded session replays as it was played: the presses, the releases and a lost focus (which
// pauses the game) come back from the written script in the same frames.
TEST(InputScript, ARecordedSessionWithALostFocusReadsBackAndReplaysTheSame) {
    std::vector<InputEvent> recorded;
    InputState played;
    int frame = 0;
    played.setRecorder([&](const InputEvent& e) {
        InputEvent timed = e;
        // The event is copied and stamped with the start of the frame being played. A press in the
        // second playFrame gets 1/60 s, which replays in runFrame 2, whose range starts at that
        // very value.
        timed.time = frame / 60.0;
        recorded.push_back(timed);
    });
    auto playFrame = [&](auto&& what) {
        played.beginFrame();
        what();
        // Counted after the input has run, so that events of the first frame are stamped 0.
        // Counting earlier would shift the whole replay by one frame.
        ++frame;
    };
    playFrame([&] { played.mouseMove({10, 20}); });
    playFrame([&] { played.mouseButton(0, true); });
    playFrame([&] { played.pressKey(Key::R); });
    playFrame([&] { played.loseFocus(); });
    playFrame([] {});
    // Detaches the callback, which holds references to recorded and frame, before the recording is
    // read.
    played.setRecorder(nullptr);

    InputScript script = InputScript::parse(InputScript::toText(recorded), "recorded.json");
    ASSERT_EQ(script.events().size(), recorded.size());
    // Parsing keeps the order of equal times, so the lost focus must also have been the last event
    // recorded.
    EXPECT_EQ(script.events().back().kind, InputEvent::Kind::Focus);
    InputState replayed;
    for (int n = 1; n <= 5; ++n) {
        runFrame(script, n, replayed);
        SCOPED_TRACE(n);
        // The focus is lost in frame 4, which also ends the mouse press of frame 2 and the key
        // press of frame 3. Frame 5 shows that the report lasts one frame and that nothing comes
        // back.
        EXPECT_EQ(replayed.focusLost(), n == 4);
        EXPECT_EQ(replayed.mouseHeld(0), n == 2 || n == 3);
        EXPECT_EQ(replayed.keyHeld(Key::R), n == 3);
    }
}

TEST(InputScript, LoadNamesAFileThatCannotBeOpened) {
    EXPECT_THROW(
        {
            try {
                InputScript::load("/nonexistent/input.json");
            } catch (const InputScriptError& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/input.json: cannot open the input script");
                // EXPECT_THROW has to see the exception leave the block, so it is thrown on once
                // its text has been checked.
                throw;
            }
        },
        InputScriptError);
    std::string path = testing::TempDir() + "script_ok.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path) << kScript;
    EXPECT_EQ(InputScript::load(path).events().size(), 5u);
}
