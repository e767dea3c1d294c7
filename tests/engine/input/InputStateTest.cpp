/*
 * Pins down how InputState turns presses, moves and finger events into per-frame answers, by
 * calling it directly without scripts or a window system. Each test feeds events, reads the edges,
 * holds and touches, and calls beginFrame to step on; that call ends edges and deltas, settles
 * touch phases and drops finished touches. Mouse and touches are two views of one pointer: the
 * left button appears as touch 0, and the primary finger drives the mouse.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(InputState, KeysReportDownAndUpOnlyInTheFrameOfTheChange) {
    InputState s;
    s.pressKey(Key::Space);
    s.pressKey(Key::Space); // auto-repeat
    EXPECT_TRUE(s.keyDown(Key::Space));
    s.beginFrame();
    s.pressKey(Key::Space);
    EXPECT_FALSE(s.keyDown(Key::Space)) << "a repeat is no new press";
    EXPECT_TRUE(s.keyHeld(Key::Space));
    s.releaseKey(Key::Space);
    s.pressKey(Key::Return);
    EXPECT_TRUE(s.keyUp(Key::Space));
    // Space has gone up, so this down edge comes from Return, pressed in the same frame.
    EXPECT_TRUE(s.anyKeyDown());
    s.releaseAll();
    // Releasing everything goes through the normal release, so code waiting for a key's up edge
    // still sees it.
    EXPECT_TRUE(s.keyUp(Key::Return));
    EXPECT_FALSE(s.anyKeyHeld());
    EXPECT_FALSE(s.keyHeld(Key::Unknown));
    // A value outside the named keys must be answered with false, just like Unknown.
    EXPECT_FALSE(s.keyHeld(static_cast<Key>(9999)));
}

TEST(InputState, PressAndReleaseInOneFrameShowBothEdges) {
    InputState s;
    s.mouseButton(0, true);
    // The touch tells the tap over three frames: Began now, Ended after one beginFrame, gone after
    // two. The button's own up edge is not put off, so mouseUp is already false while the touch
    // reads Ended.
    s.mouseButton(0, false);
    EXPECT_TRUE(s.mouseDown(0));
    EXPECT_TRUE(s.mouseUp(0));
    EXPECT_FALSE(s.mouseHeld(0));
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began) << "a tap keeps Began in its frame";
    s.beginFrame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(s.mouseUp(0));
    s.beginFrame();
    EXPECT_TRUE(s.touches().empty());
}

TEST(InputState, OtherMouseButtonsDoNotMakeTouches) {
    InputState s;
    s.mouseButton(1, true);
    s.mouseButton(5, true);
    EXPECT_TRUE(s.mouseHeld(1));
    EXPECT_TRUE(s.anyMouseHeld());
    // Button 5 was pressed above but is not tracked, so it reads as not held.
    EXPECT_FALSE(s.mouseHeld(5));
    EXPECT_TRUE(s.touches().empty());
}

TEST(InputState, MouseDragIsTouchZeroWithPhasesAndDeltas) {
    InputState s;
    s.mouseMove({10, 10});
    EXPECT_TRUE(s.touches().empty()) << "moving with the button up only moves the pointer";
    s.beginFrame();
    s.mouseButton(0, true);
    s.mouseMove({12, 10});
    const Touch* t = s.findTouch(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began) << "moving in the frame it began keeps Began";
    // Counted from where the button went down: (12, 10) - (10, 10) = (2, 0).
    EXPECT_EQ(t->delta, glm::vec2(2, 0));
    s.beginFrame();
    EXPECT_EQ(s.findTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(s.findTouch(0)->delta, glm::vec2(0, 0));
    s.mouseMove({15, 14});
    s.mouseMove({16, 14});
    EXPECT_EQ(s.findTouch(0)->phase, TouchPhase::Moved);
    // Moves within a frame add up: from (12, 10) by way of (15, 14) to (16, 14) gives (4, 4), not
    // just the last step of (1, 0).
    EXPECT_EQ(s.findTouch(0)->delta, glm::vec2(4, 4));
    EXPECT_EQ(s.mouseDelta(), glm::vec2(4, 4));
    s.beginFrame();
    s.mouseButton(0, false);
    EXPECT_EQ(s.findTouch(0)->phase, TouchPhase::Ended);
}

TEST(InputState, PrimaryTouchDrivesTheMouseAndLaterFingersDoNot) {
    InputState s;
    s.touch(1, TouchPhase::Began, {100, 200});
    EXPECT_TRUE(s.mouseDown(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 200));
    EXPECT_EQ(s.touches().size(), 1u) << "the finger is not doubled as touch 0";
    s.beginFrame();
    // The first finger is still down, so this one gets a touch of its own while the mouse stays at
    // (100, 200).
    s.touch(2, TouchPhase::Began, {300, 400});
    s.touch(2, TouchPhase::Moved, {310, 400});
    EXPECT_EQ(s.mousePosition(), glm::vec2(100, 200));
    s.touch(1, TouchPhase::Moved, {110, 200});
    EXPECT_EQ(s.mousePosition(), glm::vec2(110, 200));
    EXPECT_EQ(s.findTouch(1)->phase, TouchPhase::Moved);
    s.mouseButton(0, false); // the real mouse does not release a finger's press
    EXPECT_TRUE(s.mouseHeld(0));
    s.beginFrame();
    s.touch(1, TouchPhase::Ended, {120, 200});
    EXPECT_TRUE(s.mouseUp(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(120, 200));
    // It last moved in the frame before, and beginFrame turned Moved into Stationary.
    EXPECT_EQ(s.findTouch(2)->phase, TouchPhase::Stationary);
    s.beginFrame();
    // When the primary finger lifted, the remaining one was not promoted, so its end gives no
    // mouse edge.
    s.touch(2, TouchPhase::Cancelled, {310, 400});
    EXPECT_FALSE(s.mouseUp(0)) << "the second finger never became primary";
    EXPECT_EQ(s.findTouch(2)->phase, TouchPhase::Cancelled);
    s.touch(9, TouchPhase::Moved, {1, 1}); // unknown id
    EXPECT_EQ(s.findTouch(9), nullptr);
    s.beginFrame();
    EXPECT_TRUE(s.touches().empty());
    EXPECT_FALSE(s.anyMouseHeld());
}

TEST(InputState, ReleaseAllCancelsTouchesAndReleasesTheMouse) {
    InputState s;
    s.mouseButton(0, true);
    s.beginFrame();
    s.releaseAll();
    EXPECT_TRUE(s.mouseUp(0));
    // Cancelled and not Ended, so a forced release can be told from a finger or button that was
    // really lifted.
    EXPECT_EQ(s.findTouch(0)->phase, TouchPhase::Cancelled);
    s.beginFrame();
    s.mouseButton(0, true);
    EXPECT_EQ(s.findTouch(0)->phase, TouchPhase::Began) << "a new press after releaseAll is a new touch";
}

TEST(InputState, CurrentIsTheChosenInstanceOrTheBuiltInOne) {
    InputState& builtIn = InputState::current();
    InputState mine;
    InputState::setCurrent(&mine);
    EXPECT_EQ(&InputState::current(), &mine);
    // Null brings back the built-in instance. It also leaves no pointer to the local object behind
    // when the test ends.
    InputState::setCurrent(nullptr);
    EXPECT_EQ(&InputState::current(), &builtIn);
}

TEST(Key, NamesParseCaseInsensitivelyAndRoundTrip) {
    struct Case {
        const char* name;
        Key key;
        // The one spelling keyName gives for a key. Aliases and other letter cases collapse into
        // it: "enter" parses to Key::Return, which is written as "Return".
        const char* canonical;
    };
    // clang-format off
    const Case cases[] = {
        {"R", Key::R, "R"},
        {"r", Key::R, "R"},
        {"a", Key::A, "A"},
        {"Z", Key::Z, "Z"},
        {"0", Key::Digit0, "0"},
        {"9", Key::Digit9, "9"},
        {"Return", Key::Return, "Return"},
        {"enter", Key::Return, "Return"},
        {"ESCAPE", Key::Escape, "Escape"},
        {"Space", Key::Space, "Space"},
        {"Left", Key::Left, "Left"},
        {"UpArrow", Key::Up, "Up"},
        {"F12", Key::F12, "F12"},
        {"LeftShift", Key::LeftShift, "LeftShift"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(keyFromName(c.name), c.key);
        EXPECT_EQ(keyName(c.key), c.canonical);
    }
    // Near misses must be refused and not cut down to a known key: "RR" is not R, and F13 lies
    // just past F12.
    for (const char* bad : {"", "RR", "Hyper", "F13", "-"})
        EXPECT_FALSE(keyFromName(bad)) << bad;
    EXPECT_EQ(keyName(Key::Unknown), "Unknown");
}
