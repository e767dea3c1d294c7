#pragma once
// Where each object read from a scene or template file came from, so that a live object can be copied
// as it was written (the spawners that copy their children use it).

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {

class SceneObject;
class Transform;

class ObjectSources {
  public:
    ObjectSources() = delete;

    /// Remember that object was read from spec, which lives inside document (kept alive while needed).
    static void record(SceneObject& object, const std::shared_ptr<const Json>& document, const Json& spec,
                       const std::string& file);
    /// @return true when object was read from a file and can be copied
    static bool has(const SceneObject& object);
    /// Create a copy of object as its file wrote it (its descendants included; the live state of the
    /// original is not copied): under parent, or at the root when parent is null, at position and
    /// rotation (world values at the root, local under a parent; the written pose when not given). Its
    /// creation hooks have run when this returns. References of the copy resolve within the copied
    /// objects only. @return the copy, or null with a logged error when object was not read from a file or
    /// the copy fails
    static SceneObject* clone(const SceneObject& object, Transform* parent = nullptr,
                              std::optional<glm::vec3> position = std::nullopt,
                              std::optional<glm::quat> rotation = std::nullopt);
    /// Forget every record (tests).
    static void clear();
};

} // namespace engine
