/*
 * Checks how SDL events become engine input: each test builds raw events, passes them through
 * SdlInput::translate and reads the InputState that results. SdlInput has to know the window and
 * drawable sizes, and the picture's origin when there are bars, before positions come out right.
 * It also keeps state between events, such as which finger has which touch id, so a test sends its
 * events through one instance in order.
 */
#include "engine/window/SdlInput.h"
#include "engine/render/Letterbox.h"

#include <SDL_touch.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A which of 0 stands for an ordinary mouse here. SDL marks the mouse events it makes out of
// touches with SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, and
// not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Fills in the key code only; the scancode stays zero unless a test sets it.
SDL_Event key(bool down, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

} // namespace

TEST(SdlInput, MousePointsScaleToDrawablePixelsWithYUp) {
    SdlInput sdl;
    // Window size in points, then drawable size in pixels: each point covers 2 x 2 pixels.
    sdl.setSizes({270, 480}, {540, 960}); // a display of double density
    InputState input;
    sdl.translate(mouseButton(true, 0, 0), input);
    EXPECT_TRUE(input.mouseDown(0));
    // The centre of point (0, 0) is (0.5, 0.5), which doubles to (1, 1); flipping y gives 960 - 1
    // = 959.
    EXPECT_EQ(input.mousePosition(), glm::vec2(1, 959)) << "the top-left point's pixel centre";
    sdl.translate(mouseButton(true, 134, 239, SDL_BUTTON_RIGHT), input);
    EXPECT_TRUE(input.mouseDown(1));
    // Point (134, 239) has its centre at (134.5, 239.5), so x = 269 and y = 960 - 479 = 481.
    EXPECT_EQ(input.mousePosition(), glm::vec2(269, 481));
    sdl.translate(mouseButton(false, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
    EXPECT_TRUE(input.mouseHeld(0)) << "mouse events made from fingers are ignored";
}

TEST(SdlInput, FingersBecomeTouchesFromIdOneWithNormalisedPositionsFlipped) {
    SdlInput sdl;
    sdl.setSizes({270, 480}, {540, 960});
    InputState input;
    // SDL's finger ids can be any number, so they are mapped to small ids counted from 1. Id 0
    // stays free for the touch that the mouse makes.
    sdl.translate(finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f), input);
    sdl.translate(finger(SDL_FINGERDOWN, 7002, 0.0f, 1.0f), input);
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].id, 1);
    // x = 0.5 * 540 = 270 and y = (1 - 0.25) * 960 = 720. Fractions get no half-pixel shift,
    // unlike mouse points.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(270, 720));
    EXPECT_EQ(input.touches()[1].id, 2);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(0, 0));
    EXPECT_TRUE(input.mouseHeld(0)) << "the first finger is the primary pointer";
    input.beginFrame();
    sdl.translate(finger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f), input);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.mousePosition(), glm::vec2(270, 480));
    sdl.translate(finger(SDL_FINGERUP, 7001, 0.5f, 0.5f), input);
    EXPECT_TRUE(input.mouseUp(0));
    input.beginFrame();
    input.beginFrame();
    // The touch of finger 7001 has been dropped by now, so an id 1 found below can only belong to
    // this new finger.
    sdl.translate(finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f), input);
    EXPECT_NE(input.findTouch(1), nullptr) << "the freed id 1 is reused";
    sdl.translate(finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f), input); // a finger never seen down
    // Fingers 7002 and 7003. The motion of a finger without a down event adds no touch.
    EXPECT_EQ(input.touches().size(), 2u);
}

TEST(SdlInput, KeysMapByKeyCodeAndRepeatsAreDropped) {
    // clang-format off
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_r, Key::R},
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_SPACE, Key::Space},
        {SDLK_LEFT, Key::Left},
        {SDLK_DOWN, Key::Down},
        {SDLK_F12, Key::F12},
        {SDLK_RSHIFT, Key::RightShift},
    };
    // clang-format on
    for (auto [code, expected] : table)
        EXPECT_EQ(SdlInput::keyFromSdl(code), expected) << code;
    // A key with no counterpart in Key gives an empty result, not Key::Unknown.
    EXPECT_FALSE(SdlInput::keyFromSdl(SDLK_PRINTSCREEN));

    SdlInput sdl;
    InputState input;
    sdl.translate(key(true, SDLK_r), input);
    input.beginFrame();
    sdl.translate(key(false, SDLK_r), input);
    // Comes after the release in the same frame, where a repeat taken for a press would leave R
    // held with no release to follow.
    sdl.translate(key(true, SDLK_r, true), input);
    EXPECT_TRUE(input.keyUp(Key::R));
    EXPECT_FALSE(input.keyHeld(Key::R)) << "an auto-repeat does not press the key again";
}

TEST(SdlInput, KeysWithoutANameStillCountAsAnyKey) {
    // clang-format off
    const std::pair<SDL_Keycode, SDL_Scancode> unnamed[] = {
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON}, {SDLK_KP_5, SDL_SCANCODE_KP_5},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN}, {0x00e9 /* é of another layout */, SDL_SCANCODE_2},
    };
    // clang-format on
    for (auto [code, scancode] : unnamed) {
        SCOPED_TRACE(code);
        SdlInput sdl;
        InputState input;
        SDL_Event down = key(true, code), up = key(false, code);
        // Down and up must name the same physical key, and these keys have no Key value to be
        // matched by.
        down.key.keysym.scancode = up.key.keysym.scancode = scancode;
        sdl.translate(down, input);
        EXPECT_TRUE(input.anyKeyHeld());
        EXPECT_TRUE(input.anyKeyDown());
        sdl.translate(up, input);
        EXPECT_FALSE(input.anyKeyHeld());
        EXPECT_TRUE(input.anyKeyDown()) << "pressed and released within the frame still went down";
        input.beginFrame();
        EXPECT_FALSE(input.anyKeyDown());
    }
}

// A portrait picture letterboxed in a window of another shape: where it sits, and input counted from it.
TEST(SdlInput, LetterboxPlacesThePortraitPictureAndInputCountsFromItsCorner) {
    struct Case {
        glm::ivec2 framebuffer;
        glm::ivec2 origin, size;
    };
    // clang-format off
    const Case cases[] = {
        {{540, 960},   {0, 0},     {540, 960}},  // the picture's own shape: no bars
        {{1280, 960},  {370, 0},   {540, 960}},  // wider: bars left and right
        {{1080, 1920}, {0, 0},     {1080, 1920}},
        {{540, 1200},  {0, 120},   {540, 960}},  // taller: bars above and below
        {{541, 960},   {0, 0},     {541, 960}},  // less than a pixel from the shape: no bar of a pixel
        {{0, -5},      {0, 0},     {1, 1}},      // a collapsed window still gives a picture
    };
    // clang-format on
    for (const Case& c : cases) {
        // The shape is 540 / 960 = 0.5625. At 1280 x 960 the height decides: 960 * 0.5625 = 540
        // wide, with (1280 - 540) / 2 = 370 on each side. At 540 x 1200 the width decides: 540 /
        // 0.5625 = 960 high, with (1200 - 960) / 2 = 120 above and below.
        LetterboxRect r = letterbox(c.framebuffer, 540.0f / 960.0f);
        EXPECT_EQ(r.origin, c.origin) << c.framebuffer.x << "x" << c.framebuffer.y;
        EXPECT_EQ(r.size, c.size) << c.framebuffer.x << "x" << c.framebuffer.y;
    }

    // A 1280 x 960 window: a click on the picture's bottom-left pixel reads (0.5, 0.5); one on the left
    // bar lies left of the picture; a finger in the middle of the window is the picture's middle.
    SdlInput sdl;
    sdl.setSizes({1280, 960}, {1280, 960});
    const LetterboxRect r = letterbox({1280, 960}, 540.0f / 960.0f);
    // The origin is in drawable pixels and is subtracted from every position, so input is counted
    // from the picture's corner and not the window's.
    sdl.setPictureOrigin(r.origin);
    InputState input;
    sdl.translate(mouseButton(true, 370, 959), input);
    // x = 370.5 - 370 = 0.5 and y = 960 - 959.5 = 0.5.
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.5f, 0.5f));
    sdl.translate(mouseButton(false, 100, 480), input);
    // x = 100.5 - 370 = -269.5. Positions on a bar are passed on as they are, not clamped to the
    // picture's edge.
    EXPECT_LT(input.mousePosition().x, 0.0f) << "a press on the bar is outside the picture";
    sdl.translate(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), input);
    ASSERT_EQ(input.touches().back().id, 1) << "the finger (touch 0 is the mouse)";
    // x = 0.5 * 1280 - 370 = 270 and y = 0.5 * 960 = 480.
    EXPECT_EQ(input.touches().back().position, glm::vec2(270, 480));
}

TEST(SdlInput, LosingTheFocusReleasesEverythingAndIsSeenForOneFrame) {
    SdlInput sdl;
    InputState input;
    sdl.translate(key(true, SDLK_a), input);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up event is sent for A: the lost focus alone has to release it, as the real key-up
    // may go to another window.
    sdl.translate(lost, input);
    EXPECT_TRUE(input.focusLost());
    EXPECT_FALSE(input.keyHeld(Key::A));
    input.beginFrame();
    EXPECT_FALSE(input.focusLost()) << "only in the frame it happened";
}
