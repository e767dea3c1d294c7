#pragma once
// Carries a list of templates for level-authoring tools; nothing in the game reads it.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace Zemra {

class TemplatePlacer : public engine::Component {
  public:
    std::vector<engine::TemplateRef> _templates; ///< the templates offered to the tools

    /// @return the templates
    const std::vector<engine::TemplateRef>& Templates() const { return _templates; }
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
