#pragma once
// A component that submits draws of its own to every camera pass (particle systems, for example),
// after the mesh renderers of that pass.

#include "engine/core/Component.h"

namespace engine {

class Renderer;
class Camera;

class Drawable : public Component {
  public:
    /// Submit this component's draws for the renderer's current camera pass, seen by `camera`.
    /// Called for every active and enabled drawable, once per camera per rendered frame (headless too).
    virtual void draw(Renderer& renderer, const Camera& camera) = 0;
};

} // namespace engine
