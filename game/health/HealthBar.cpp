/*
 * Keeps a slider and its fill colour in step with a Health by redrawing on PointsChanged between
 * enable and disable.
 */
#include "game/health/HealthBar.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/health/Health.h"

namespace Zemra::Gameplay {

void HealthBar::onEnable() {
    slider = getComponent<engine::Slider>();
    Health& health = *targetHealth;
    engine::Ref<HealthBar> self(this);
    _token = health.PointsChanged.subscribe([self] {
        if (HealthBar* bar = self.get()) bar->UpdateSlider();
    });
    // Remembers the health that issued the token, so onDisable unsubscribes from that one even if
    // targetHealth has been pointed elsewhere since.
    _listenedTo = &health;
}

void HealthBar::onDisable() {
    if (Health* health = _listenedTo.get()) health->PointsChanged.unsubscribe(_token);
    _listenedTo.reset();
}

void HealthBar::InitSlider() {
    engine::Slider& s = *slider;
    const float maxPoints = targetHealth->MaxPoints();
    s.setMaxValue(maxPoints);
    s.setValue(maxPoints);
    fill->color = gradient.evaluate(1.0f);
}

void HealthBar::UpdateSlider() {
    engine::Slider& s = *slider;
    const Health& health = *targetHealth;
    s.setValue(health.CurrentPoints());
    s.setMaxValue(health.MaxPoints());
    // The fraction is read after value and maximum are both written, so the colour matches the new
    // bar.
    fill->color = gradient.evaluate(s.normalizedValue());
}

} // namespace Zemra::Gameplay
