#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <glm/glm.hpp>

namespace Zemra {

/// Places money icons on the HUD canvas where a point of the world shows on the screen.
class FlyingUISpawner : public engine::Component {
  public:
    engine::TemplateRef _flyingUITemplate; ///< an icon carrying a FlyingUI
    float _randomSwiftAmplitude = 0.0f;    ///< half-width of the random scatter, reference pixels

    /// Show an icon at the screen point of a world position, scattered by up to the amplitude. Logs an
    /// error and does nothing without a template, a canvas on the result-window switcher or a camera.
    void Spawn(const glm::vec3& position);
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
