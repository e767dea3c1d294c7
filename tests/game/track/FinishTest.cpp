// The finish zone: multiplier blocks, their stacked labels, the reward paid on a win and the win
// window's labels.

#include "game/track/Finish.h"
#include "../gameplay/RunFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/core/LoseState.h"
#include "game/core/PlayerDatabase.h"
#include "game/core/WinState.h"
#include "game/track/FinishMultiplier.h"
#include "game/track/GainedMoneyLabel.h"
#include "game/track/LevelReward.h"
#include "game/track/MultiplierLabel.h"

using namespace Zemra;
using namespace Zemra::Gameplay::Testing;

namespace {

// Fixture for the finish zone on top of a prepared run. It adds a finish and a reward of 100,
// while blocks are created per test as children of the finish.
struct FinishTest : RunFixture {
    Finish* finish = nullptr;
    LevelReward* reward = nullptr;

    void SetUp() override {
        // Comes first because the base fixture provides the settings and the world used below.
        RunFixture::SetUp();
        settings->finish.moneyLabelUpOffset = 0.5f;
        settings->finish.moneyAnimationDuration = 1.0f;
        settings->finish.multiplierLabelFadeOut.to = {0, 1, 0};
        settings->finish.multiplierLabelFadeOut.duration = 0.5f;
        settings->finish.multiplierLabelFinishAlpha = 0.0f;
        finish = &world.createObject("finish").addComponent<Finish>();
        reward = &world.createObject("reward").addComponent<LevelReward>();
        reward->_completionReward = 100;
    }
    // The label is a child of its block, and leaving it out gives a block that still has a
    // multiplier but no text to place.
    FinishMultiplier& block(float multiplier, bool labelled = true) {
        engine::SceneObject& o = world.createObject("block", &finish->transform());
        auto& b = o.addComponent<FinishMultiplier>();
        b._multiplier = multiplier;
        if (labelled) world.createObject("label", &o.transform()).addComponent<engine::WorldText>();
        return b;
    }
    float money() { return DataContainer<float>(0.0f).Value(); }
};

} // namespace

// Labelled blocks are raised by 0.5 per step in the order they were made: 0, 0.5 and 1. The
// unlabelled block between the first two leaves no gap. Numbers are written without trailing
// zeros, so 2.0 reads "x2".
TEST_F(FinishTest, LabelsReadTheMultiplierAndStackWhateverTheOrderOfFirstFrames) {
    FinishMultiplier& a = block(2.0f);
    block(3.0f, false); // no label: takes no step of the stack
    FinishMultiplier& b = block(1.5f);
    FinishMultiplier& c = block(10.0f);
    frames(1); // the finish was made first, so its first frame runs before the blocks' own
    EXPECT_EQ(a.Label()->text, "x2");
    EXPECT_EQ(b.Label()->text, "x1.5");
    EXPECT_EQ(c.Label()->text, "x10");
    EXPECT_NEAR(a.Label()->transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.Label()->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(c.Label()->transform().position().y, 1.0f, 1e-5f);
}

TEST_F(FinishTest, TheLastBlockReachedSetsTheMultiplierAndAWinPaysItOnce) {
    // clang-format off
    struct Case { std::vector<float> reached; float multiplier; float paid; };
    const Case cases[] = {
        {{},                 1.0f, 100.0f}, // crossed the line, reached no block
        {{1.5f, 2.0f, 3.0f}, 3.0f, 300.0f},
        {{3.0f, 1.5f},       1.5f, 150.0f}, // the block reached last wins; nothing compares values
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached.size());
        // The reward is shared by the rows, so the multiplier goes back to 1 before the next one;
        // otherwise the row without blocks could not be told apart from a leftover.
        reward->multiplier = 1.0f;
        std::vector<FinishMultiplier*> blocks;
        for (float m : c.reached)
            blocks.push_back(&block(m));
        frames(1);
        for (FinishMultiplier* b : blocks)
            b->CheckInteraction(*startPiece);
        // In the row 1.5, 2, 3, counting this second touch would set the multiplier back to 1.5,
        // and the expected 3 would fail.
        if (!blocks.empty()) blocks.front()->CheckInteraction(*startPiece); // touched again: counted once
        EXPECT_FLOAT_EQ(reward->multiplier, c.multiplier);
        EXPECT_FLOAT_EQ(reward->CompletionReward(), c.paid);
        for (FinishMultiplier* b : blocks)
            world.destroy(b->gameObject());
        frames(1);
    }
}

// Sets the multiplier directly, without blocks, so it tests the payment alone: 100 * 1.5 = 150,
// paid as soon as the win state is pushed.
TEST_F(FinishTest, AWinPaysTheRewardTimesTheMultiplierOnce) {
    reward->multiplier = 1.5f;
    run();
    gsm->Push<WinState>();
    EXPECT_FLOAT_EQ(money(), 150.0f);
    gsm->PushSafely<WinState>(); // the repeated pushes of later frames change nothing
    frames(3);
    EXPECT_FLOAT_EQ(money(), 150.0f);
}

// The reward exists and has a value of 100, so a balance of 0 comes from the loss and not from an
// empty reward.
TEST_F(FinishTest, ALossPaysNothing) {
    run();
    gsm->Push<LoseState>();
    EXPECT_FLOAT_EQ(money(), 0.0f);
}

TEST_F(FinishTest, TheWinWindowShowsTheMultiplierAndCountsTheMoneyUp) {
    reward->multiplier = 1.5f;
    engine::SceneObject& window = world.createObject("win window");
    // Built while inactive so that the labels find their texts and icon in place when the window
    // opens. The multiplier text is then checked before a frame has run.
    window.setActive(false);
    engine::SceneObject& multiplierObject = world.createObject("multiplier", &window.transform());
    multiplierObject.addComponent<engine::UiText>();
    multiplierObject.addComponent<MultiplierLabel>();
    engine::SceneObject& moneyObject = world.createObject("money", &window.transform());
    auto& moneyText = moneyObject.addComponent<engine::UiText>();
    auto& gained = moneyObject.addComponent<GainedMoneyLabel>();
    gained._icon = &world.createObject("icon", &window.transform()).transform();
    window.setActive(true);
    EXPECT_EQ(multiplierObject.getComponent<engine::UiText>()->text, "1.5");
    // Half of the animation's 1 s. The amount is checked as a range, so the test does not depend
    // on the exact curve.
    frames(30);
    const int halfway = std::stoi(moneyText.text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 150);
    // Makes 70 frames in total, about 1.17 s, so the count has ended on 100 * 1.5 = 150.
    frames(40);
    EXPECT_EQ(moneyText.text, "150");
    EXPECT_FLOAT_EQ(money(), 0.0f) << "the label only shows the amount";
}
