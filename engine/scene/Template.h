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

/// A parsed template file {"root": {...object...}}, shared and immutable; its objects are read only
/// when it is instantiated, so errors in them show up then.
class Template {
  public:
    /// @return the template with this name ("templates/StickPiece"), parsed once per process and name;
    ///         throws AssetError for an unsafe name, a missing or malformed file, or a file that is not
    ///         {"root": {...}} alone
    static std::shared_ptr<const Template> load(const std::string& name);
    /// Forget every parsed template (tests); holders keep theirs.
    static void clearCache();

    /// @return the name it was loaded by
    const std::string& name() const { return name_; }
    /// @return the file relative to the assets folder, as error messages name it
    const std::string& file() const { return file_; }
    /// @return the whole file's JSON (the object is under "root")
    const Json& root() const { return root_; }

    /// Create the objects under parent (null: at the top, in the active scene), then run their creation
    /// hooks. A pose given here replaces the root's own position or rotation (world when no parent,
    /// else local). Needs a running World. @return the root, or null with logged errors
    SceneObject* instantiate(Transform* parent = nullptr, std::optional<glm::vec3> position = std::nullopt,
                             std::optional<glm::quat> rotation = std::nullopt) const;

  private:
    friend class SceneReader;
    std::string name_;
    std::string file_;
    Json root_;
};

/// Instantiate a template reference (see Template::instantiate); logs an error and returns null when
/// the reference is empty.
SceneObject* instantiate(const TemplateRef& ref, std::optional<glm::vec3> position = std::nullopt,
                         std::optional<glm::quat> rotation = std::nullopt, Transform* parent = nullptr);

} // namespace engine
