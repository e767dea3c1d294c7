#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace Zemra {

/// A label whose text a subclass gives, written every frame.
class LabelBase : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> _label;

    /// @return the text to show now
    virtual std::string GetText() = 0;
    void update() override;
};

} // namespace Zemra
