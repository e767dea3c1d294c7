#pragma once
// Handles to the bodies, colliders and joints of a PhysicsWorld. A handle is a slot and a generation:
// removing an object bumps the generation of its slot, so an old handle is detected (isAlive is false, other
// calls throw) and never reaches the object that reuses the slot later.

#include <compare>
#include <cstdint>

namespace engine::physics {

/// Handle to a rigid body. A default-constructed handle means "no body".
struct BodyId {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu; ///< the slot of the "no body" value

    std::uint32_t slot = kNoSlot; ///< index into the world's body table
    std::uint32_t generation = 0; ///< generation of the slot when the body was created

    /// @return true unless this is the "no body" value (it says nothing about the body being alive)
    constexpr bool valid() const { return slot != kNoSlot; }

    /// Ordered by slot, then generation.
    friend constexpr auto operator<=>(const BodyId&, const BodyId&) = default;
};

/// Handle to a collider. A default-constructed handle means "no collider".
struct ColliderId {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu; ///< the slot of the "no collider" value

    std::uint32_t slot = kNoSlot; ///< index into the world's collider table
    std::uint32_t generation = 0; ///< generation of the slot when the collider was created

    /// @return true unless this is the "no collider" value (it says nothing about the collider being alive)
    constexpr bool valid() const { return slot != kNoSlot; }

    /// Ordered by slot, then generation; contact events list the lower id of a pair first.
    friend constexpr auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

/// Handle to a joint between two bodies (or a body and the world). A default-constructed handle means
/// "no joint".
struct JointId {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu; ///< the slot of the "no joint" value

    std::uint32_t slot = kNoSlot; ///< index into the world's joint table
    std::uint32_t generation = 0; ///< generation of the slot when the joint was created

    /// @return true unless this is the "no joint" value (it says nothing about the joint being alive)
    constexpr bool valid() const { return slot != kNoSlot; }

    /// Ordered by slot, then generation.
    friend constexpr auto operator<=>(const JointId&, const JointId&) = default;
};

} // namespace engine::physics
