#pragma once
// Thrown on misuse of the physics world: a stale or empty handle, an invalid description or argument.

#include <stdexcept>
#include <string>

namespace engine::physics {

class PhysicsError : public std::logic_error {
  public:
    explicit PhysicsError(const std::string& what) : std::logic_error(what) {}
};

} // namespace engine::physics
