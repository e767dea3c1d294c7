/*
 * Tells the class registry, by quoted name, about the classes, fields and operations of the
 * interface, and connects the UI event system to ZInput. RegisterUIClasses() starts with the
 * engine's own UI classes, then adds the UISettings asset and the game's components group by
 * group. A base class that has an entry here comes ahead of the classes that name it. The quoted
 * names are separate from the C++ members: renaming a member changes just the pointer, while
 * changing a string changes what the registry is told.
 */
#include "game/ui/RegisterUIClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiClasses.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/CanvasChild.h"
#include "game/ui/ColorUIAnim.h"
#include "game/ui/DefaultFontInjection.h"
#include "game/ui/DoActionOnKeyDown.h"
#include "game/ui/DoActionOnStart.h"
#include "game/ui/DoActionOnTap.h"
#include "game/ui/Dot.h"
#include "game/ui/FlyingUI.h"
#include "game/ui/FlyingUISpawner.h"
#include "game/ui/FlyingUITarget.h"
#include "game/ui/GameplayBarsSwitcher.h"
#include "game/ui/GoMenuOnClick.h"
#include "game/ui/GoNextLevelOnClick.h"
#include "game/ui/GoRecentLevelOnClick.h"
#include "game/ui/HideOnRun.h"
#include "game/ui/JoystickSwitcher.h"
#include "game/ui/LevelNumberLabel.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/LevelResultWindowSwitcher.h"
#include "game/ui/LoadLevelOnClick.h"
#include "game/ui/MoneyBarSwitcher.h"
#include "game/ui/MoneyLabel.h"
#include "game/ui/ObjectSwitcher.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/PurchaseButton.h"
#include "game/ui/RandomPhraseLabel.h"
#include "game/ui/ReloadOnClick.h"
#include "game/ui/RoundnessUIAnim.h"
#include "game/ui/SizeUIAnim.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/TutorialSwitcher.h"
#include "game/ui/UISettings.h"
#include "game/ui/ZButton.h"
#include "game/utilities/ZInput.h"

namespace engine {
// Name table for UIEvent. The specialization has to come before any use that would instantiate the
// general EnumNames for this type. A value added to UIEvent has no name in this table until it
// gets a pair here.
template <> struct EnumNames<Zemra::UI::UIEvent> {
    static std::vector<std::pair<const char*, Zemra::UI::UIEvent>> values() {
        return {{"Click", Zemra::UI::UIEvent::Click}, {"Hover", Zemra::UI::UIEvent::Hover}};
    }
};
} // namespace engine

namespace Zemra::UI {

void RegisterUIClasses() {
    using engine::ClassBuilder;
    engine::registerUiClasses();
    // The test captures nothing and looks up the current UiSystem on each call, so it can be
    // installed before such a system exists. While the pointer is null the answer is false;
    // otherwise it is true when raycast() finds something at the point.
    Utilities::ZInput::uiHitTest = [](float x, float y) {
        const engine::UiSystem* ui = engine::UiSystem::current();
        return ui && ui->raycast({x, y}) != nullptr;
    };

    // UISettings goes through SettingsBuilder, not ClassBuilder. MoneyBarSwitcher::onEnable()
    // reads isMoneyBarVisible from its instance.
    engine::SettingsBuilder<UISettings>("UISettings")
        .field("defaultGameFont", &UISettings::defaultGameFont)
        .field("winWindowOpenDelay", &UISettings::winWindowOpenDelay)
        .field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay)
        .field("isTutorialVisible", &UISettings::isTutorialVisible)
        .field("isMoneyBarVisible", &UISettings::isMoneyBarVisible);

    // flying money icons
    ClassBuilder<FlyingUISpawner>("FlyingUISpawner")
        .field("_flyingUITemplate", &FlyingUISpawner::_flyingUITemplate)
        .field("_randomSwiftAmplitude", &FlyingUISpawner::_randomSwiftAmplitude);
    ClassBuilder<FlyingUI>("FlyingUI")
        .field("_scale", &FlyingUI::_scale)
        .field("_amount", &FlyingUI::_amount);
    ClassBuilder<FlyingUITarget>("FlyingUITarget");

    // buttons
    ClassBuilder<ZButton>("ZButton")
        .field("Clicked", &ZButton::Clicked)
        .field("_disabledAlpha", &ZButton::_disabledAlpha)
        .field("_clickIsPointerDown", &ZButton::_clickIsPointerDown)
        .field("needShowAdvancedProperties", &ZButton::needShowAdvancedProperties)
        .operation("SetPointerDownAsClick", &ZButton::SetPointerDownAsClick)
        .operation("SetModeToNumeric", &ZButton::SetModeToNumeric);
    // There is no cost field: _cost starts at 0 and comes from SetCost(), so until that call an
    // amount of 0 or more is enough. _disabledAlpha, registered on ZButton, also dims the
    // associated labels.
    ClassBuilder<PurchaseButton>("PurchaseButton")
        .base("ZButton")
        .field("priceLabel", &PurchaseButton::priceLabel)
        .field("otherActivityAssociatedLabels", &PurchaseButton::otherActivityAssociatedLabels);
    // releasePosition, pressPosition and textRect are left out because onEnable() works them out
    // from these three references.
    ClassBuilder<SpriteButton>("SpriteButton")
        .base("ZButton")
        .field("foreground", &SpriteButton::foreground)
        .field("background", &SpriteButton::background)
        .field("text", &SpriteButton::text);
    // OnClick is virtual, so the pointer taken from ButtonListener still reaches the override of
    // the actual class, such as ReloadOnClick::OnClick(). The second argument true is given to
    // this entry, LabelBase, FillBarBase and UIAnim, each a base of other entries; ZButton is a
    // base without it.
    ClassBuilder<ButtonListener>("ButtonListener", true).operation("OnClick", &ButtonListener::OnClick);
    ClassBuilder<GoMenuOnClick>("GoMenuOnClick").base("ButtonListener");
    ClassBuilder<GoNextLevelOnClick>("GoNextLevelOnClick").base("ButtonListener");
    ClassBuilder<GoRecentLevelOnClick>("GoRecentLevelOnClick").base("ButtonListener");
    ClassBuilder<LoadLevelOnClick>("LoadLevelOnClick")
        .base("ButtonListener")
        .field("levelNumber", &LoadLevelOnClick::levelNumber);
    // _isButton is private; ReloadOnClick names this function as a friend, so its pointer can be
    // taken here. It is false by default, which makes a release anywhere reload the scene.
    ClassBuilder<ReloadOnClick>("ReloadOnClick")
        .base("ButtonListener")
        .field("_isButton", &ReloadOnClick::_isButton);

    // triggers
    ClassBuilder<Common::DoActionOnTap>("DoActionOnTap").field("action", &Common::DoActionOnTap::action);
    ClassBuilder<Common::DoActionOnKeyDown>("DoActionOnKeyDown")
        .field(engine::FieldInfo{"keyCode",
                                 [](void* object, const engine::Json& value, engine::ReadContext& ctx) {
                                     std::string name;
                                     engine::readValue(value, name, ctx);
                                     auto key = engine::keyFromName(name);
                                     // An unknown name stops here with an error that quotes the
                                     // value, before keyCode is touched.
                                     if (!key)
                                         throw engine::FieldError(
                                             "expected a key name (\"Return\", \"R\", ...), found " +
                                             value.dump());
                                     // The cast from void* is valid only if object was made from a
                                     // DoActionOnKeyDown pointer; the compiler cannot check it.
                                     static_cast<Common::DoActionOnKeyDown*>(object)->keyCode = *key;
                                 }})
        .field("action", &Common::DoActionOnKeyDown::action);
    ClassBuilder<Common::DoActionOnStart>("DoActionOnStart")
        .field("action", &Common::DoActionOnStart::action)
        .field("delay", &Common::DoActionOnStart::delay);

    // the heads-up display
    ClassBuilder<LevelResultWindowSwitcher>("LevelResultWindowSwitcher")
        .base("GameStateMachineUser")
        .field("_winWindow", &LevelResultWindowSwitcher::_winWindow)
        .field("_loseWindow", &LevelResultWindowSwitcher::_loseWindow);
    // Show and Hide work on the bar directly: a call of Show does not look at isMoneyBarVisible,
    // which onEnable() checks before subscribing. GameStateMachineUser is a base name here and has
    // no entry in this function.
    ClassBuilder<MoneyBarSwitcher>("MoneyBarSwitcher")
        .base("GameStateMachineUser")
        .field("_moneyBar", &MoneyBarSwitcher::_moneyBar)
        .operation("Show", &MoneyBarSwitcher::Show)
        .operation("Hide", &MoneyBarSwitcher::Hide);
    ClassBuilder<GameplayBarsSwitcher>("GameplayBarsSwitcher")
        .base("GameStateMachineUser")
        .field("_bars", &GameplayBarsSwitcher::_bars);
    ClassBuilder<TutorialSwitcher>("TutorialSwitcher")
        .base("GameStateMachineUser")
        .field("_tutorial", &TutorialSwitcher::_tutorial);
    ClassBuilder<JoystickSwitcher>("JoystickSwitcher")
        .base("GameStateMachineUser")
        .field("_joystickBody", &JoystickSwitcher::_joystickBody);
    ClassBuilder<HideOnRun>("HideOnRun").base("GameStateMachineUser");
    // The three references are private and reachable through the friend declaration in PauseMenu.
    // _open, _pushedPause and _savedScale stay out, since they describe a pause in progress and
    // Open() sets them.
    ClassBuilder<PauseMenu>("PauseMenu")
        .field("_panel", &PauseMenu::_panel)
        .field("_soundLabel", &PauseMenu::_soundLabel)
        .field("_motionLabel", &PauseMenu::_motionLabel)
        .operation("Open", &PauseMenu::Open)
        .operation("Resume", &PauseMenu::Resume)
        .operation("ToggleSound", &PauseMenu::ToggleSound)
        .operation("ToggleReducedMotion", &PauseMenu::ToggleReducedMotion);
    ClassBuilder<LabelBase>("LabelBase", true).field("_label", &LabelBase::_label);
    ClassBuilder<LevelNumberLabel>("LevelNumberLabel")
        .base("LabelBase")
        .field("_preText", &LevelNumberLabel::_preText);
    // MoneyLabel names no base, so the inherited _label and _icon are listed here. A pointer
    // written &MoneyLabel::_label would have the type of the class that declares the member, not
    // MoneyLabel; the readers cast the object first and let readValue() fill the member.
    ClassBuilder<MoneyLabel>("MoneyLabel")
        .field(engine::FieldInfo{"_label",
                                 [](void* o, const engine::Json& v, engine::ReadContext& ctx) {
                                     engine::readValue(v, static_cast<MoneyLabel*>(o)->_label, ctx);
                                 }})
        .field(engine::FieldInfo{"_icon",
                                 [](void* o, const engine::Json& v, engine::ReadContext& ctx) {
                                     engine::readValue(v, static_cast<MoneyLabel*>(o)->_icon, ctx);
                                 }})
        .field("_useDollarPostfix", &MoneyLabel::_useDollarPostfix);
    ClassBuilder<Dot>("Dot").field("_onBody", &Dot::_onBody).field("_offBody", &Dot::_offBody);
    ClassBuilder<FillBarBase>("FillBarBase", true).field("_image", &FillBarBase::_image);
    ClassBuilder<LevelProgressBar>("LevelProgressBar")
        .base("FillBarBase")
        .field("_finishName", &LevelProgressBar::_finishName);
    ClassBuilder<RandomPhraseLabel>("RandomPhraseLabel").field("_phrases", &RandomPhraseLabel::_phrases);
    ClassBuilder<DefaultFontInjection>("DefaultFontInjection").field("_isOn", &DefaultFontInjection::_isOn);
    ClassBuilder<CanvasChild>("CanvasChild");
    ClassBuilder<ObjectSwitcher>("ObjectSwitcher").field("_targets", &ObjectSwitcher::_targets);

    // feedback
    ClassBuilder<UIAnim>("UIAnim", true)
        .field("eventType", &UIAnim::eventType)
        .field("duration", &UIAnim::duration);
    ClassBuilder<ColorUIAnim>("ColorUIAnim")
        .base("UIAnim")
        .field("to", &ColorUIAnim::to)
        .field("isAlphaOnly", &ColorUIAnim::isAlphaOnly)
        .field("isRelative", &ColorUIAnim::isRelative)
        .field("targetGraphics", &ColorUIAnim::targetGraphics);
    ClassBuilder<SizeUIAnim>("SizeUIAnim")
        .base("UIAnim")
        .field("from", &SizeUIAnim::from)
        .field("to", &SizeUIAnim::to)
        .field("_isRelative", &SizeUIAnim::_isRelative);
    // originalRadius is left out: awake() reads it from the first entry of targets, so the list
    // must be filled by then.
    ClassBuilder<RoundnessUIAnim>("RoundnessUIAnim")
        .base("UIAnim")
        .field("to", &RoundnessUIAnim::to)
        .field("targets", &RoundnessUIAnim::targets);
}

} // namespace Zemra::UI
