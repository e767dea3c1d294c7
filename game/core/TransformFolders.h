#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace Zemra {

/// Named empty scene objects that serve as folders for objects made at run time.
class TransformFolders {
  public:
    TransformFolders() = delete;

    /// @return the transform of the active object named exactly name; else of the folder made earlier,
    /// named name followed by " [created at runtime]"; else of such a folder, made now in the active scene
    static engine::Transform& Get(const std::string& name);
    /// @return Get("Projectiles")
    static engine::Transform& Projectiles() { return Get("Projectiles"); }
};

} // namespace Zemra
