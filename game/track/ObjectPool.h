#pragma once
// A fixed set of copies of one template, handed out in turn: the oldest spawn is recycled first.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/track/ISpawner.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zemra::Gameplay {

class ObjectPool : public engine::Component, public ISpawner {
  public:
    engine::TemplateRef _template; ///< the pooled objects' template (set in the scene or by Init)
    std::int32_t _size = 0;        ///< the number of pooled objects (set in the scene or by Init)

    /// (Re)build the pool: remove the objects of a previous Init, then make size inactive copies of
    /// template under the pool, each keeping the template's own placement as its world placement.
    /// Throws std::invalid_argument for a negative size, changing nothing.
    void Init(const engine::TemplateRef& templateRef, std::int32_t size);
    /// Take the object at the front, switch it on, clear its rigid body's motion and put it at the back.
    /// Throws InvalidOperationError "Object pool isn't initialized!" before Init or without a template,
    /// and for a pool of size 0 (nothing to hand out); nothing is spawned then.
    engine::SceneObject& Spawn() override;
    /// @return the pooled objects in the order they will be handed out
    std::vector<engine::Ref<engine::SceneObject>> ReservedObjects() const;

    bool wantsTicks() const override { return false; }

  private:
    /// The queue as a ring: spawning takes the front and puts it at the back, which only moves _front,
    /// so handing out objects never allocates.
    std::optional<std::vector<engine::Ref<engine::SceneObject>>> _reservedObjects;
    std::size_t _front = 0;
};

} // namespace Zemra::Gameplay
