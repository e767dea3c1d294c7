#pragma once
// A perspective camera: what the renderer draws from, and screen-point rays for input.

#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

#include <glm/glm.hpp>

namespace engine {

class World;

/// A camera at its object's transform, looking along the object's forward (+Z).
class Camera : public Component {
  public:
    // projection
    float fieldOfView = 60.0f;                            ///< vertical, degrees
    float nearClipPlane = 0.3f;                           ///< world units in front of the camera
    float farClipPlane = 1000.0f;                         ///< world units in front of the camera
    glm::vec4 viewportRect{0, 0, 1, 1};                   ///< x, y, width, height as fractions of the screen
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; ///< RGBA; only the first camera drawn clears to it
    float depth = 0;                                      ///< cameras draw from low to high depth
    bool main = false;                                    ///< marks the main camera

    /// @return the first active and enabled camera of the world's loaded scenes, or null
    static Camera* first(const World& world);
    /// @return the first active and enabled camera marked main, else the first camera, or null
    static Camera* mainCamera(const World& world);
    /// @return first(world) of the running world, or null when no world is running
    static Camera* first();
    /// @return mainCamera(world) of the running world, or null when no world is running
    static Camera* mainCamera();

    /// @return viewportRect in pixels of the current Screen::size()
    Viewport viewport() const;
    /// @return the world-to-camera matrix of the object's transform now
    glm::mat4 viewMatrix() const;
    /// @return the perspective projection for the viewport's aspect (1 for a zero-height viewport)
    glm::mat4 projectionMatrix() const;
    /// @return the ray from the near plane through a screen point (pixels, origin bottom-left)
    Ray screenPointToRay(const glm::vec2& screenPoint) const;
    /// @return x, y in pixels and z = depth along the camera's forward in world units
    glm::vec3 worldToScreenPoint(const glm::vec3& point) const;
};

} // namespace engine
