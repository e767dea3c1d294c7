#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GuardedEvent.h"

#include <glm/vec4.hpp>

namespace Zemra {

class SceneTransition;

/// The scene's transition effect: when a load starts, a full-screen colour fades in over _duration
/// seconds of unscaled time (so also while the time scale is 0), and once it is fully in, the
/// SceneTransition on the same object is completed and the load goes on. It draws through the render
/// system's 2D layer, over everything; headless nothing is drawn but the timing is the same.
class ScreenFade : public engine::Component {
  public:
    /// @return the opacity drawn now, 0 before the fade starts and 1 once it is complete
    float Opacity() const;
    /// @return true from the start of the fade until it completes the transition
    bool IsFading() const { return _fading; }
    /// @return the colour at the end of the fade
    const glm::vec4& Color() const { return _color; }

    // engine hooks
    /// Listens to the SceneTransition on its own object (an error when there is none).
    void onEnable() override;
    /// A fade cut short (the object switched off) completes the transition at once, so the load is never
    /// left waiting.
    void onDisable() override;
    /// Advances the fade by the unscaled frame time.
    void update() override;

  private:
    friend void RegisterCoreClasses();

    void StartFade();
    void Complete();

    // look
    glm::vec4 _color{0.0f, 0.0f, 0.0f, 1.0f}; ///< the colour at the end of the fade (its alpha included)
    float _duration = 0.35f;                  ///< seconds of unscaled time

    // the fade
    engine::Ref<SceneTransition> _transition;
    GuardedEvent<>::Token _startedToken = 0;
    bool _fading = false;
    bool _completed = false;
    float _elapsed = 0.0f;
    long _startFrame = 0;
};

} // namespace Zemra
