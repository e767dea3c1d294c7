#pragma once
// Thrown on misuse of the physics world: a stale or empty handle, an invalid description or argument.

#include <stdexcept>
#include <string>

namespace engine::physics {

/// A programming error against the physics API; the message says which value was wrong.
class PhysicsError : public std::logic_error {
  public:
    /// An error with this message.
    explicit PhysicsError(const std::string& what) : std::logic_error(what) {}
};

} // namespace engine::physics
