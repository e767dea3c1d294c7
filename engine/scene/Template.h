#pragma once
// Object templates: a hierarchy of objects in a JSON file, instantiated into the world.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {

class SceneObject;
class Transform;

class Template {
  public:
    /// @return the template with this name ("templates/StickPiece"), parsed once; throws AssetError
    static std::shared_ptr<const Template> load(const std::string& name);
    static void clearCache();
    /// @return a template (not cached) whose root is this object entry of file, for copies of objects
    static std::shared_ptr<const Template> fromSpec(std::string name, std::string file,
                                                    const Json& objectSpec);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const Json& root() const { return *root_; }

    /// Create the objects, run their creation hooks. A pose given here replaces the root's own pose
    /// (world pose when no parent, else local). @return the root, or null with logged errors
    SceneObject* instantiate(Transform* parent = nullptr, std::optional<glm::vec3> position = std::nullopt,
                             std::optional<glm::quat> rotation = std::nullopt) const;

  private:
    friend class SceneReader;
    std::string name_;
    std::string file_;
    std::shared_ptr<const Json> root_; ///< shared with the objects read from it (see ObjectSources)
};

/// Instantiate a template reference; logs an error and returns null when the reference is empty.
SceneObject* instantiate(const TemplateRef& ref, std::optional<glm::vec3> position = std::nullopt,
                         std::optional<glm::quat> rotation = std::nullopt, Transform* parent = nullptr);

} // namespace engine
