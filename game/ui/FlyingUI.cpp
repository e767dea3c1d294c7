/*
 * Flies an icon across the canvas and pays out when it arrives. start plays the grow-in, measures
 * the way from icon to target with CanvasPoint, and runs one move tween with the same duration and
 * ease; its completion callback punches the target, adds the money and destroys the icon.
 */
#include "game/ui/FlyingUI.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/components/Screen.h"
#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/animation/TweenSugar.h"
#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"
#include "game/ui/FlyingUITarget.h"
#include "game/utilities/ZMath.h"

namespace Zemra {

glm::vec2 FlyingUI::CanvasPoint(const engine::SceneObject& element) {
    const auto* rect = element.getComponent<engine::RectTransform>();
    const auto* canvas = element.getComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return {0, 0};
    const engine::Rect& r = rect->screenRect();
    const float scale = canvas->scaleFactor(glm::vec2(engine::Screen::size()));
    // Takes the centre in screen pixels, then divides by the canvas scale: x 400 and width 100 at
    // scale 2 give 225.
    return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f) / scale;
}

void FlyingUI::start() {
    _scale.Play(transform());
    engine::World& world = gameObject().world();
    FlyingUITarget* target = world.findFirst<FlyingUITarget>();
    // Where the target is now: a target that moves during the flight is not followed.
    const glm::vec2 to = target ? CanvasPoint(target->gameObject()) : CanvasPoint(gameObject());
    const glm::vec2 from = CanvasPoint(gameObject());
    // The target or the icon may be gone when the tween ends, so the callback holds Refs and tests
    // each one.
    engine::Ref<engine::Transform> targetTransform(target ? &target->transform() : nullptr);
    engine::Ref<engine::SceneObject> self(&gameObject());
    const glm::vec2 amount = _amount;
    // Only the difference of the two points is added: from (100, 200) to (300, 700) the icon moves
    // by (200, 500). Without a target the difference is zero, so the icon stays in place and still
    // pays at the end.
    engine::ObjectTweens::localMove(transform(), transform().localPosition() + glm::vec3(to - from, 0.0f),
                                    _scale.duration)
        .setEase(_scale.ease)
        .onComplete([targetTransform, self, amount] {
            if (engine::Transform* t = targetTransform.get()) Utilities::TweenSugar::PunchUI(*t);
            if (engine::SceneObject* icon = self.get()) {
                // Found lazily, so the money is never lost for want of a bank (and said when it cannot be).
                if (PlayerDatabase* bank = RequireLazy<PlayerDatabase>(*icon->getComponent<FlyingUI>())) {
                    DataContainer<float>& money = bank->MoneyContainer();
                    money.SetValue(money.Value() + static_cast<float>(Utilities::ZMath::RandomInt(amount)));
                }
                // Comes last, as the bank lookup above still uses the icon's component; it runs
                // even when no bank was found.
                icon->world().destroy(*icon);
            }
        });
}

} // namespace Zemra
