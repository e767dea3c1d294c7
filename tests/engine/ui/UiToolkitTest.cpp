// The UI toolkit: canvas scaling, rectangle layout, the rounded-rectangle distance function, text layout and
// the routing of pointer events, all headless.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/components/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Compares within a hundredth of a pixel, because scale factors such as 4/3 don't give exact
// floats.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

/// Writes every pointer event it hears as "<object>:<event>".
class Recorder : public Component, public PointerHandler {
  public:
    // Must be set before the first event arrives, since write() uses it unchecked. All recorders
    // of a test share one list, which therefore also shows the order of events between objects.
    std::vector<std::string>* log = nullptr;
    // The events this object says it hears. Leaving one out sends it on to the parent, as the
    // clicks-only case below relies on.
    std::uint32_t events = kPointerAll;
    std::uint32_t pointerEvents() const override { return events; }
    void onPointerDown(const PointerEvent&) override { write("down"); }
    void onPointerUp(const PointerEvent&) override { write("up"); }
    void onPointerClick(const PointerEvent&) override { write("click"); }
    void onPointerEnter(const PointerEvent&) override { write("enter"); }
    void onPointerExit(const PointerEvent&) override { write("exit"); }
    bool wantsTicks() const override { return false; }

  private:
    void write(const char* e) { log->push_back(gameObject().name() + ":" + e); }
};

// Holds a world, an input state and a UI system, with no window. Tests place elements, feed input
// through frame() and compare the shared event list.
struct UiToolkit : ::testing::Test {
    UiToolkit() {
        Log::setTerminalEcho(false);
        // The size equals the reference resolution used by these tests, so the canvas scale is 1
        // and reference pixels are also screen pixels until a test changes the size.
        Screen::setSize({540, 960});
        InputState::setCurrent(&input);
    }
    ~UiToolkit() override {
        // The current input points at a member of this fixture. It is reset here because the
        // destructor body runs before the members are destroyed.
        InputState::setCurrent(nullptr);
        Screen::setSize({Screen::kDefaultWidth, Screen::kDefaultHeight});
    }
    // Makes the canvas on first use and returns the same one from then on, so all elements without
    // a parent of their own share it.
    SceneObject& canvas() {
        if (!canvas_) {
            canvas_ = &world.createObject("Canvas");
            canvas_->addComponent<Canvas>();
        }
        return *canvas_;
    }
    /// An image with a recorder, at a rectangle of reference pixels from the bottom-left.
    UiImage& element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, &(parent ? *parent : canvas()).transform());
        auto& rt = o.addComponent<RectTransform>();
        // With anchors and pivot in the bottom-left corner, the position is simply the element's
        // lower left corner in its parent, and sizeDelta is its full size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        auto& image = o.addComponent<UiImage>();
        auto& rec = o.addComponent<Recorder>();
        rec.log = &events;
        return image;
    }
    /// One frame of input: the events, then the UI system's step.
    void frame(const std::function<void(InputState&)>& feed) {
        // The new input frame has to begin before the events are fed. The UI system reads them
        // afterwards, in frameStart().
        input.beginFrame();
        feed(input);
        ui.frameStart();
    }
    World world;
    InputState input;
    UiSystem ui;
    std::vector<std::string> events;
    SceneObject* canvas_ = nullptr;
};

} // namespace

TEST_F(UiToolkit, ACanvasScalesItsReferenceResolutionToTheScreen) {
    struct Case {
        glm::vec2 screen;
        // The match picks the side that sets the scale: 0 the width, 1 the height. At 1280 x 720
        // these give 1280/540 = 2.370 and 720/960 = 0.75; a match of 0.5 gives the root of their
        // product, 1.7778, which is 1.3333. A screen with the proportions of the reference gets
        // the same factor for either match.
        float match, factor;
    };
    // clang-format off
    const Case cases[] = {
        {{540, 960}, 0, 1},        {{540, 960}, 1, 1},
        {{720, 1280}, 0, 4.0f / 3}, {{720, 1280}, 1, 4.0f / 3},
        {{1080, 1920}, 0.5f, 2},
        {{1280, 720}, 0, 1280.0f / 540}, // landscape, keep the width: everything grows
        {{1280, 720}, 1, 0.75f},         // landscape, keep the height: everything shrinks
        {{1280, 720}, 0.5f, 1.3333f},    // between: the geometric mean of the two
    };
    // clang-format on
    for (const Case& c : cases) {
        // The factor is first checked as a plain function, then through a real layout below, which
        // has to arrive at the same scale.
        EXPECT_NEAR(Canvas::scaleFactor(c.screen, {540, 960}, c.match), c.factor, 1e-3f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // A 100 x 50 element at the top-right corner, 10 reference pixels in from both edges.
        Screen::setSize(glm::ivec2(c.screen));
        canvas().getComponent<Canvas>()->matchWidthOrHeight = c.match;
        SceneObject& o = world.createObject("corner", &canvas().transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        rt.anchoredPosition = {-10, -10};
        rt.sizeDelta = {100, 50};
        // The screen size, the match and the rectangle have all changed, and screenRect() gives
        // the new place only after a layout.
        ui.layout();
        const float s = c.factor;
        // The right edge is 10 in and the width is 100, so the left edge is 110 reference pixels
        // from the right side, and the bottom is 60 below the top. At 1080 x 1920 with a factor of
        // 2 that gives (860, 1800, 200, 100).
        ExpectRect(rt.screenRect(), {c.screen.x - 110 * s, c.screen.y - 60 * s, 100 * s, 50 * s},
                   "corner element at " + std::to_string(int(c.screen.x)) + "x" +
                       std::to_string(int(c.screen.y)));
        world.destroy(o);
        // destroy() leaves the removal for later, so it is flushed here to start the next case
        // without this corner element.
        world.flushRemovals();
    }
}

TEST_F(UiToolkit, ARectangleSitsByItsAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        // The size is the span between the anchors plus sizeDelta. For the inset case that is 400
        // - 20 by 300 - 40, and the centred pivot shares the inset between both sides, giving a
        // corner at (110, 220). The top strip hangs from the parent's top at 500: 10 down is 490,
        // less its height of 50 is 440.
        Rect want; ///< in a parent of (100, 200, 400, 300)
    };
    // clang-format off
    const Case cases[] = {
        {"centred",            {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},    {40, 20}, {280, 340, 40, 20}},
        {"bottom-left pivot",  {0, 0},       {0, 0},       {0, 0},       {10, 5},   {40, 20}, {110, 205, 40, 20}},
        {"top-right corner",   {1, 1},       {1, 1},       {1, 1},       {-10, -5}, {40, 20}, {450, 475, 40, 20}},
        {"stretched",          {0, 0},       {1, 1},       {0.5f, 0.5f}, {0, 0},    {0, 0},   {100, 200, 400, 300}},
        {"stretched, inset",   {0, 0},       {1, 1},       {0.5f, 0.5f}, {0, 0},    {-20, -40}, {110, 220, 380, 260}},
        {"a top strip",        {0, 1},       {1, 1},       {0.5f, 1},    {0, -10},  {0, 50},  {100, 440, 400, 50}},
    };
    // clang-format on
    for (const Case& c : cases) {
        RectTransform& rt = world.createObject(c.name).addComponent<RectTransform>();
        rt.anchorMin = c.anchorMin, rt.anchorMax = c.anchorMax, rt.pivot = c.pivot;
        rt.anchoredPosition = c.position, rt.sizeDelta = c.size;
        // placeIn() takes the parent rectangle directly, so these objects need neither a canvas
        // nor a layout pass.
        ExpectRect(rt.placeIn({100, 200, 400, 300}), c.want, c.name);
    }
}

TEST_F(UiToolkit, ScaleAndGroupsReachTheChildren) {
    // The child sits in the panel's lower left corner, so one point can hit both, and any shift of
    // the child when the panel is scaled would show.
    UiImage& panel = element("panel", {100, 100, 200, 100});
    UiImage& child = element("child", {0, 0, 50, 50}, &panel.gameObject());
    panel.transform().setLocalScale({0.5f, 0.5f, 1}); // about the pivot, its bottom-left corner
    CanvasGroup& group = panel.gameObject().addComponent<CanvasGroup>();
    group.alpha = 0.5f;
    ui.layout();
    // The nodes are in drawing order, parents before children. The canvas itself adds none, so
    // there are exactly two.
    ASSERT_EQ(ui.nodes().size(), 2u);
    ExpectRect(ui.nodes()[0].rect, {100, 100, 100, 50}, "the panel, halved");
    ExpectRect(ui.nodes()[1].rect, {100, 100, 25, 25}, "its child, halved with it");
    // The child has no group of its own. Its alpha of 0.5 comes from the group on its parent.
    EXPECT_FLOAT_EQ(ui.nodes()[1].alpha, 0.5f);
    EXPECT_EQ(ui.raycast({110, 110}), &child) << "the child is drawn last, so it is on top";
    group.alpha = 0;
    // The group's alpha reaches the nodes during layout, so it is run again before the next
    // raycast.
    ui.layout();
    EXPECT_EQ(ui.raycast({110, 110}), nullptr) << "a group at alpha 0 leaves its branch transparent";
}

TEST_F(UiToolkit, TheRoundedRectangleDistanceFollowsEachCorner) {
    // Half the width and height. Points are measured from the centre of the rectangle with y
    // upwards, so (-50, 30) is the top-left corner.
    const glm::vec2 half(50, 30);
    const CornerRadii radii{10, 20, 0, 40}; // top-left, top-right, bottom-right, bottom-left (clamped to 30)
    struct Case {
        const char* name;
        glm::vec2 point;
        // Negative inside, 0 on the outline, positive outside. The centre is 30 from its nearest
        // edges, hence -30. At the top left the arc's centre is (-40, 20), and the corner point
        // lies 10 times the root of 2 from it, less the radius of 10: about 4.14. The bottom-left
        // radius of 40 is cut to 30, half the shorter side, which gives about 12.43.
        float distance;
    };
    // clang-format off
    const Case cases[] = {
        {"centre",                      {0, 0},        -30},
        {"on the top edge",             {0, 30},       0},
        {"top-left arc, on it",         {-40 - 10 * 0.70710678f, 20 + 10 * 0.70710678f}, 0},
        {"top-left corner point",       {-50, 30},     10 * 1.41421356f - 10},
        {"top-right corner point",      {50, 30},      20 * 1.41421356f - 20},
        {"bottom-right: a sharp corner", {50, -30},    0},
        {"bottom-left: clamped to 30",  {-50, -30},    30 * 1.41421356f - 30},
        {"outside the right edge",      {60, 0},       10},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NEAR(roundedRectDistance(c.point, half, radii), c.distance, 1e-3f) << c.name;
    // Coverage turns the distance into opacity: full at 2 pixels inside, none at 2 pixels outside.
    EXPECT_FLOAT_EQ(roundedRectCoverage(-2), 1);
    EXPECT_FLOAT_EQ(roundedRectCoverage(0), 0.5f) << "the outline is half covered: anti-aliased";
    EXPECT_FLOAT_EQ(roundedRectCoverage(2), 0);

    // A rounded image takes no hits in its cut-off corners.
    RoundedImage& button = world.createObject("button", &canvas().transform()).addComponent<RoundedImage>();
    auto& rt = button.gameObject().addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {100, 60};
    // A radius of 30 on a height of 60 turns both ends into half circles.
    button.setShapeSettings({{30, 30, 30, 30}});
    ui.layout();
    EXPECT_EQ(ui.raycast({50, 30}), &button);
    // Inside the rectangle but outside the shape. The corner arc's centre is (30, 30), and (2, 2)
    // is about 39.6 from it, more than the radius of 30.
    EXPECT_EQ(ui.raycast({2, 2}), nullptr);
}

TEST_F(UiToolkit, TextBreaksAlignsAndColours) {
    // The expected widths are measured with this font, so the cases don't depend on fixed pixel
    // numbers.
    std::unique_ptr<Font> font = Font::load(Font::kRegularPath);
    const float size = 20;
    const float space = font->advance(U' ', size);
    // Adds up the advances and the kerning of each neighbouring pair. The last character has no
    // right neighbour and so adds no kerning.
    auto width = [&](const std::u32string& s) {
        float w = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            w += font->advance(s[i], size) + (i + 1 < s.size() ? font->kerning(s[i], s[i + 1], size) : 0);
        return w;
    };
    // The extra pixel keeps rounding from breaking a line that should just fit.
    const float two = width(U"aaa bbb") + 1; // room for two short words, not three
    struct Case {
        const char* name;
        const char* text;
        float boxWidth;
        bool wrap;
        // The text of each line after layout. Spaces at a break, newlines and colour tags are not
        // part of it.
        std::vector<std::u32string> lines;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"fits on one line",        "aaa bbb",         two, true,  {U"aaa bbb"}},
        {"breaks at the last space", "aaa bbb ccc",    two, true,  {U"aaa bbb", U"ccc"}},
        {"spaces at a break go",    "aaa bbb    ccc",  two, true,  {U"aaa bbb", U"ccc"}},
        {"a newline always breaks", "aaa\nbbb",        500, true,  {U"aaa", U"bbb"}},
        {"without wrapping",        "aaa bbb ccc",     two, false, {U"aaa bbb ccc"}},
        {"a word longer than the box breaks between characters",
                                    "abcdefghijklmnop", width(U"abcdef") + 0.5f, true, {U"abcdef", U"ghijkl", U"mnop"}},
        {"markup is not text",      "<color=#ff0000>aaa</color> bbb", two, true, {U"aaa bbb"}},
        {"unknown tags stay text",  "<b>x</b>",        500, true, {U"<b>x</b>"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        TextLayoutSettings s;
        s.pixelSize = size;
        s.wrap = c.wrap;
        // The box is 400 high, so there is room for all the expected lines and only the width
        // matters here.
        const TextLayout layout = layoutText(*font, c.text, {0, 0, c.boxWidth, 400}, s);
        EXPECT_EQ(layout.lines, c.lines) << c.name;
    }
    (void)space;

    // alignment: the line's left edge by the anchor, in a 300 x 200 box at (100, 50)
    struct Align {
        TextAnchor anchor;
        float left; ///< pen start of the line
        const char* name;
    };
    const float w = width(U"abc");
    // The box runs from x 100 to 400. A centred line leaves half of the free width, 300 - w, on
    // its left, and a right-aligned one starts its own width before 400.
    const Align aligns[] = {{TextAnchor::UpperLeft, 100, "left"},
                            {TextAnchor::MiddleCenter, 100 + (300 - w) / 2, "centre"},
                            {TextAnchor::LowerRight, 400 - w, "right"}};
    const Font::LineMetrics m = font->lineMetrics(size);
    for (const Align& a : aligns) {
        TextLayoutSettings s;
        s.pixelSize = size;
        s.anchor = a.anchor;
        const TextLayout layout = layoutText(*font, "abc", {100, 50, 300, 200}, s);
        ASSERT_EQ(layout.glyphs.size(), 3u) << a.name;
        // A glyph's quad need not begin exactly at the pen. The expected quad is therefore made by
        // the font for a pen at the wanted left edge, and quads are compared with quads.
        GlyphQuad first;
        ASSERT_TRUE(font->glyphQuad(U'a', {a.left, 0}, size, first));
        EXPECT_NEAR(layout.glyphs[0].quad.min.x, first.min.x, 0.01f) << a.name;
        // The reference quad was made on a baseline of 0, so the difference in height is the
        // baseline of the line that was laid out.
        const float baseline = layout.glyphs[0].quad.min.y - first.min.y;
        if (a.anchor == TextAnchor::UpperLeft) {
            // The top of the box is 50 + 200 = 250, and the baseline lies one ascent below it.
            EXPECT_NEAR(baseline, 250 - m.ascent, 0.01f) << "top";
        }
        if (a.anchor == TextAnchor::LowerRight) {
            // The line rests on the bottom of the box at 50, with its baseline one descent above
            // that.
            EXPECT_NEAR(baseline, 50 + m.descent, 0.01f) << "bottom";
        }
    }

    // colour markup colours its glyphs and nests
    TextLayoutSettings s;
    s.color = {1, 1, 1, 1};
    const TextLayout coloured =
        layoutText(*font, "a<color=#00ff00>b<color=red>c</color>d</color>e", {0, 0, 500, 100}, s);
    // Tags produce no glyphs, so only a, b, c, d and e are left. This has to hold before the loop
    // below reads five of them.
    ASSERT_EQ(coloured.glyphs.size(), 5u);
    const glm::vec4 white(1), green(0, 1, 0, 1), red(1, 0, 0, 1);
    // A closing tag goes back to the colour around it: d is green again after the red c, and e has
    // the white of the settings.
    const glm::vec4 want[] = {white, green, red, green, white};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(coloured.glyphs[i].color, want[i]) << "glyph " << i;
}

TEST_F(UiToolkit, PointerEventsGoToTheTopMostGraphicThatTakesHits) {
    struct Case {
        const char* name;
        // Changes the new pair before any input arrives, in most cases to take the front element
        // out of the hit test.
        std::function<void(UiImage& back, UiImage& front)> setup;
        // Either the whole sequence goes to one element, or, when the front one hears only clicks,
        // it is split: the click stays in front while enter, down, up and exit go to the parent.
        std::vector<std::string> events; ///< of a mouse click in the overlap, then the pointer moved away
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"the front one of two",        [](UiImage&, UiImage&) {},
         {"front:enter", "front:down", "front:up", "front:click", "front:exit"}},
        {"an inactive front one",       [](UiImage&, UiImage& f) { f.gameObject().setActive(false); },
         {"back:enter", "back:down", "back:up", "back:click", "back:exit"}},
        {"a disabled front graphic",    [](UiImage&, UiImage& f) { f.setEnabled(false); },
         {"back:enter", "back:down", "back:up", "back:click", "back:exit"}},
        {"a transparent front one",     [](UiImage&, UiImage& f) { f.setAlpha(0); },
         {"back:enter", "back:down", "back:up", "back:click", "back:exit"}},
        {"transparent but configured to take hits",
         [](UiImage&, UiImage& f) { f.setAlpha(0), f.raycastWhenTransparent = true; },
         {"front:enter", "front:down", "front:up", "front:click", "front:exit"}},
        {"a front one that is no raycast target", [](UiImage&, UiImage& f) { f.raycastTarget = false; },
         {"back:enter", "back:down", "back:up", "back:click", "back:exit"}},
        {"a group that blocks no hits",
         [](UiImage&, UiImage& f) { f.gameObject().addComponent<CanvasGroup>().blocksRaycasts = false; },
         {"back:enter", "back:down", "back:up", "back:click", "back:exit"}},
        {"a front one that hears only clicks: the rest goes up to the parent",
         [](UiImage&, UiImage& f) { f.getComponent<Recorder>()->events = kPointerClick; },
         {"back:enter", "back:down", "back:up", "front:click", "back:exit"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        events.clear();
        UiImage& back = element("back", {0, 0, 300, 300});
        // The front element is a child of the back one, so it is drawn on top of it, and events it
        // does not hear have a parent to go to. It covers 100 to 200 on both axes, so (150, 150)
        // lies in both.
        UiImage& front = element("front", {100, 100, 100, 100}, &back.gameObject());
        c.setup(back, front);
        // Move, press and release come in frames of their own, so each step is routed on its own.
        // The last move, to (500, 900), is outside both elements and brings the exit.
        frame([](InputState& in) { in.mouseMove({150, 150}); });
        frame([](InputState& in) { in.mouseButton(0, true); });
        frame([](InputState& in) { in.mouseButton(0, false); });
        frame([](InputState& in) { in.mouseMove({500, 900}); });
        // A frame without input. If it caused any further event, the list would be too long.
        frame([](InputState&) {});
        EXPECT_EQ(events, c.events) << c.name;
        world.destroy(back.gameObject());
        // The pair is removed at once, so elements altered by this case can't take hits in the
        // next one.
        world.flushRemovals();
    }
}

TEST_F(UiToolkit, APressAndAReleaseOnDifferentElementsIsNoClick) {
    element("left", {0, 0, 100, 100});
    element("right", {200, 0, 100, 100});
    // Move and press arrive in the same frame, and the element must still be entered before it
    // gets the down.
    frame([](InputState& in) { in.mouseMove({50, 50}), in.mouseButton(0, true); });
    frame([](InputState& in) { in.mouseMove({250, 50}); });
    frame([](InputState& in) { in.mouseButton(0, false); });
    // Hover keeps following the pointer while the button is held, so left is exited and right
    // entered before the release. Right gets no up, because it never had the down.
    const std::vector<std::string> want = {"left:enter", "left:down", "left:exit", "right:enter", "left:up"};
    EXPECT_EQ(events, want) << "the up goes to where the press began; no click anywhere";
}

TEST_F(UiToolkit, FingersEnterOnTouchAndLeaveOnLiftWhileTheMouseHovers) {
    element("button", {0, 0, 100, 100});
    // The mouse rests on this second element, so a change of its hover caused by the finger would
    // show in the list.
    element("other", {200, 0, 100, 100});
    // the mouse hovers without a press
    frame([](InputState& in) { in.mouseMove({250, 50}); });
    EXPECT_EQ(events, std::vector<std::string>{"other:enter"});
    events.clear();
    // a finger taps the button: it enters with the touch and leaves with the lift; the mouse's hover is
    // left alone while a finger is down
    frame([](InputState& in) { in.touch(1, TouchPhase::Began, {50, 50}); });
    frame([](InputState& in) { in.touch(1, TouchPhase::Ended, {50, 50}); });
    // No exit of the other element may appear here, although the touch is somewhere else. The
    // finger's enter and exit are complete on their own.
    const std::vector<std::string> tap = {"button:enter", "button:down", "button:up", "button:click",
                                          "button:exit"};
    EXPECT_EQ(events, tap);
    // once the finger is gone the pointer (which the primary finger moved) hovers where it was lifted
    events.clear();
    // No new input is fed. The hover is worked out again from where the pointer now is, at (50,
    // 50), so it leaves the other element and enters the button a second time, now as a hover.
    frame([](InputState&) {});
    const std::vector<std::string> after = {"other:exit", "button:enter"};
    EXPECT_EQ(events, after);
}
