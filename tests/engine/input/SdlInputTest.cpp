#include "engine/window/SdlInput.h"

#include <SDL_touch.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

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
    sdl.setSizes({270, 480}, {540, 960}); // a display of double density
    InputState input;
    sdl.translate(mouseButton(true, 0, 0), input);
    EXPECT_TRUE(input.mouseDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(1, 959)) << "the top-left point's pixel centre";
    sdl.translate(mouseButton(true, 134, 239, SDL_BUTTON_RIGHT), input);
    EXPECT_TRUE(input.mouseDown(1));
    EXPECT_EQ(input.mousePosition(), glm::vec2(269, 481));
    sdl.translate(mouseButton(false, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input);
    EXPECT_TRUE(input.mouseHeld(0)) << "mouse events made from fingers are ignored";
}

TEST(SdlInput, FingersBecomeTouchesFromIdOneWithNormalisedPositionsFlipped) {
    SdlInput sdl;
    sdl.setSizes({270, 480}, {540, 960});
    InputState input;
    sdl.translate(finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f), input);
    sdl.translate(finger(SDL_FINGERDOWN, 7002, 0.0f, 1.0f), input);
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].id, 1);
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
    sdl.translate(finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f), input);
    EXPECT_NE(input.findTouch(1), nullptr) << "the freed id 1 is reused";
    sdl.translate(finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f), input); // a finger never seen down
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
    EXPECT_FALSE(SdlInput::keyFromSdl(SDLK_PRINTSCREEN));

    SdlInput sdl;
    InputState input;
    sdl.translate(key(true, SDLK_r), input);
    input.beginFrame();
    sdl.translate(key(false, SDLK_r), input);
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
