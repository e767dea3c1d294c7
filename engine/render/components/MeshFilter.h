#pragma once

#include "engine/core/Component.h"
#include "engine/render/components/MaterialAsset.h"

namespace engine {

/// Which mesh an object shows.
class MeshFilter : public Component {
  public:
    MeshRef mesh{"cube"};
    bool wantsTicks() const override { return false; }
};

} // namespace engine
