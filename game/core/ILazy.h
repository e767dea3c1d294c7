#pragma once

namespace Zemra {

/// Marker of the per-scene services that FindLazy finds or creates on demand (the state machine, the scene
/// loader, the level and player databases, the pausables hub). Carries nothing.
class ILazy {
  public:
    virtual ~ILazy() = default;
};

} // namespace Zemra
