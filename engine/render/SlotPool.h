#pragma once
// A pool of slots addressed by generation-checked handles: the renderer keeps its meshes and its
// textures in one each.
//
// A slot freed by remove() is reused by the next add(), which bumps its generation, so every handle
// to the old occupant goes stale instead of reaching the new one. Slots are never given back to the
// allocator: slot indices stay small and stable for the backend, which keys its GL objects by them.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

/// Slots of Payload addressed by Handle (a struct with `index` and `generation`, generation 0 being
/// the empty handle). Copyable like the vector it wraps.
template <class Handle, class Payload> class SlotPool {
  public:
    /// Take the lowest free slot (or append one) and give it a default Payload.
    /// @return the handle of the new occupant (never the empty handle)
    Handle add() {
        auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.alive; });
        if (free == slots_.end()) free = slots_.insert(slots_.end(), Slot{});
        free->alive = true;
        ++free->generation;
        free->payload = Payload{};
        return Handle{static_cast<std::uint32_t>(free - slots_.begin()), free->generation};
    }

    /// Free the handle's slot for reuse; handles to it become stale.
    /// @return false (and nothing happens) for an empty or stale handle
    bool remove(Handle handle) {
        if (!isValid(handle)) return false;
        slots_[handle.index].alive = false;
        return true;
    }

    /// @return true when the handle is not empty and its slot still holds the occupant it was made for
    bool isValid(Handle handle) const {
        return handle.generation != 0 && handle.index < slots_.size() && slots_[handle.index].alive &&
               slots_[handle.index].generation == handle.generation;
    }

    /// @return the occupant's payload; null for an empty or stale handle
    Payload* find(Handle handle) { return isValid(handle) ? &slots_[handle.index].payload : nullptr; }
    /// @return the occupant's payload; null for an empty or stale handle
    const Payload* find(Handle handle) const {
        return isValid(handle) ? &slots_[handle.index].payload : nullptr;
    }

    /// @return the payload of a slot by index, unchecked: the index must come from a handle that was
    /// valid when it was taken (as a frame's draw items do)
    const Payload& atSlot(std::uint32_t index) const { return slots_[index].payload; }

  private:
    struct Slot {
        std::uint32_t generation = 0; ///< 0 until first taken; bumped on every add()
        bool alive = false;
        Payload payload;
    };

    std::vector<Slot> slots_;
};

} // namespace engine
