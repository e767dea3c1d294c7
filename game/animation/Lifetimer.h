#pragma once
// Ends its object a drawn lifetime after each enable.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Common {

/// A lifetime of (0, 0) means the object lives on. Every enable schedules a kill (through the object's
/// Health if it has one); disabling cancels nothing, so the earliest scheduled kill wins.
class Lifetimer : public engine::Component {
  public:
    glm::vec2 lifetime{1, 1}; ///< range of seconds

    /// @return the lifetime drawn at the last enable (0 before, or when it lives on)
    float CalculatedLifetime() const { return _calculatedLifetime; }

    void onEnable() override;
    bool wantsTicks() const override { return false; }

  private:
    float _calculatedLifetime = 0;
};

} // namespace Zemra::Common
