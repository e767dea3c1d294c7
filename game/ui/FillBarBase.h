#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

namespace Zemra {

/// A bar whose image fill a subclass measures, every frame.
class FillBarBase : public engine::Component {
  public:
    engine::Ref<engine::UiImage> _image;

    void update() override;
    /// @return the fill fraction, 0..1
    virtual float Calculate() = 0;
};

} // namespace Zemra
