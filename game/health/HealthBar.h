#pragma once
// Shows a health's points on the slider of its object, the fill coloured by a gradient.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Gradient.h"

namespace engine {
class UiImage;
class Slider;
} // namespace engine

namespace Zemra::Gameplay {

class Health;

/// Follows its health while enabled; on its first frame it shows a full bar whatever the points are.
class HealthBar : public engine::Component {
  public:
    // settings
    engine::Ref<Health> targetHealth;
    engine::Gradient gradient;         ///< fill colour by the bar's fraction, 0..1
    engine::Ref<engine::UiImage> fill; ///< the bar's fill

    // run-time
    engine::Ref<engine::Slider> slider; ///< the slider on the own object, found on enable

    /// Full bar: the maximum as bound and value, the gradient's colour at 1.
    void InitSlider();
    /// Value = current points, then bound = maximum, then the fill takes the gradient's colour at the
    /// slider's fraction.
    void UpdateSlider();

    // engine hooks
    void onEnable() override;
    void onDisable() override;
    void start() override { InitSlider(); }
    bool wantsTicks() const override { return false; }

  private:
    engine::Ref<Health> _listenedTo;
    engine::Event<>::Token _token = 0;
};

} // namespace Zemra::Gameplay
