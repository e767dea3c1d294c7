#pragma once
// The mesh an object shows, for its MeshRenderer.

#include "engine/core/Component.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/components/MaterialAsset.h"

#include <cstdint>
#include <string>

namespace engine {

/// Which mesh an object shows; without a MeshRenderer beside it nothing is drawn.
class MeshFilter : public Component {
  public:
    MeshRef mesh{"cube"}; ///< empty: nothing drawn; a file that fails to load is drawn as a cube (logged)
    /// @return false: a mesh filter needs no per-frame tick
    bool wantsTicks() const override { return false; }

  private:
    friend class RenderSystem;
    MeshHandle meshHandle_; ///< the handle of meshName_ in the render system numbered meshOwner_
    std::string meshName_;
    std::uint64_t meshOwner_ = 0;
};

} // namespace engine
