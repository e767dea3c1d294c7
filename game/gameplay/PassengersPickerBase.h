#pragma once
// What the stick needs of the passengers picker, which lives with the track objects.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace Zemra {

/// The stick's view of the level's passengers picker: when a piece breaks off, its rider is thrown.
class PassengersPickerBase : public engine::Component {
  public:
    /// Throw off the rider sitting anywhere under the piece; a piece without a rider is left alone.
    virtual void ThrowRiderOf(engine::Transform& piece) = 0;
};

} // namespace Zemra
