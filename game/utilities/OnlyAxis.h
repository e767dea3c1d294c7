#pragma once
// Per-axis writes into a transform value.

#include <functional>
#include <glm/glm.hpp>

namespace Zemra::Utilities {

/// Writes the non-zero components of a vector into a transform value, keeping the others.
class OnlyAxis {
  public:
    explicit OnlyAxis(std::function<void(glm::vec3)> process) : _process(std::move(process)) {}
    void Call(const glm::vec3& v) const { _process(v); }
    void X(float a) const { Call({a, 0, 0}); }
    void Y(float a) const { Call({0, a, 0}); }
    void Z(float a) const { Call({0, 0, a}); }
    void X(const glm::vec3& v) const { Call({v.x, 0, 0}); }
    void Y(const glm::vec3& v) const { Call({0, v.y, 0}); }
    void Z(const glm::vec3& v) const { Call({0, 0, v.z}); }

  private:
    std::function<void(glm::vec3)> _process;
};

} // namespace Zemra::Utilities
