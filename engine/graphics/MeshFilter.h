#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/MaterialAsset.h"

namespace engine {

/// Which mesh an object shows.
class MeshFilter : public Component {
public:
    MeshRef mesh{"cube"};
    bool wantsTicks() const override { return false; }
};

} // namespace engine
