#pragma once
// Generation-checked handles: a stale handle is detected, never dereferenced.

#include <cstdint>
#include <vector>

namespace engine {

class Entity;

/// Index into the handle table plus the generation the slot had when the handle was made.
struct Handle {
    std::uint32_t index = 0;      ///< 0 is never a valid slot: a default handle is empty
    std::uint32_t generation = 0; ///< must match the slot's for the handle to resolve
    /// @return true when both name the same slot and generation (two empty handles are equal)
    bool operator==(const Handle&) const = default;
};

/// The process-wide table behind every handle. Slots are reused with a new generation. Static only;
/// not thread-safe (the game has one thread).
class HandleTable {
  public:
    /// @return a fresh handle for the entity (a freed slot is reused when there is one)
    static Handle acquire(Entity* entity);
    /// Invalidate every handle to this slot at once (the entity stays allocated until freed); a stale
    /// or empty handle is ignored.
    static void release(Handle handle);
    /// @return the live entity, or null when the handle is empty, stale or not from this table
    static Entity* resolve(Handle handle) {
        auto& t = table();
        if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[handle.index];
        return s.generation == handle.generation ? s.entity : nullptr;
    }

  private:
    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 1;
    };
    struct Table {
        std::vector<Slot> slots{Slot{}};
        std::vector<std::uint32_t> free;
    };
    static Table& table();
};

/// Base of everything a handle can point to (scene objects and components).
/// Non-copyable: each entity holds one slot of the handle table from construction to destruction.
class Entity {
  public:
    /// Acquire a handle for the new entity.
    Entity() : handle_(HandleTable::acquire(this)) {}
    /// Release the handle (when removal has not already done so).
    virtual ~Entity() { HandleTable::release(handle_); }
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    /// @return this entity's handle (stale once it is removed)
    Handle handle() const { return handle_; }
    /// @return true once removal was requested; handles already read empty
    bool isDestroyed() const { return destroyed_; }

  protected:
    friend class World;
    void markDestroyed() {
        if (destroyed_) return;
        destroyed_ = true;
        HandleTable::release(handle_);
    }

  private:
    Handle handle_;
    bool destroyed_ = false;
};

} // namespace engine
