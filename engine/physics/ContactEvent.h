#pragma once
// One contact event of a simulation step, as returned by PhysicsWorld::step.

#include "engine/physics/Ids.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>

namespace engine::physics {

/// Kinds in the order step() lists them: all enters, then all stays, then all exits.
enum class ContactKind : std::uint8_t {
    TriggerEnter,   ///< a pair with a trigger began to overlap in this step
    CollisionEnter, ///< two solid colliders began to touch in this step
    TriggerStay,    ///< overlapping: every step of the overlap, the entering one included
    CollisionStay,  ///< touching: every step of the contact, the entering one included
    TriggerExit,    ///< stopped overlapping, or a party was removed or disabled
    CollisionExit,  ///< stopped touching, or a party was removed or disabled
};

/// @return true for the three trigger kinds
constexpr bool isTriggerKind(ContactKind kind) {
    return kind == ContactKind::TriggerEnter || kind == ContactKind::TriggerStay ||
           kind == ContactKind::TriggerExit;
}

/// One point where two solid colliders touch.
struct ContactPoint {
    glm::vec3 point{0.0f};   ///< world space, midway between the two surfaces
    glm::vec3 normal{0.0f};  ///< unit, pointing from collider b towards collider a
    float separation = 0.0f; ///< metres between the surfaces along the normal; negative when penetrating
    float impulse = 0.0f;    ///< N·s the solver applied along the normal in this step; 0 without response
};

/// One begin, continuation or end of a contact between two colliders, as one pair (a < b).
struct ContactEvent {
    /// At most this many contact points are reported per event (the deepest ones).
    static constexpr std::size_t kMaxPoints = 4;

    ContactKind kind = ContactKind::TriggerEnter; ///< begin, continuation or end, trigger or solid
    ColliderId a;                                 ///< the lower id of the pair
    ColliderId b;                                 ///< the higher id of the pair
    std::uint64_t userDataA = 0;                  ///< a's user data (kept for exits of removed colliders)
    std::uint64_t userDataB = 0;                  ///< b's user data (kept for exits of removed colliders)
    glm::vec3 relativeVelocity{0.0f}; ///< velocity of a's body minus b's body at the start of the step
    std::uint8_t pointCount = 0;      ///< collision enter and stay only
    std::array<ContactPoint, kMaxPoints> points{}; ///< the first pointCount are set; use contacts()

    /// @return the contact points (empty for triggers and exits)
    std::span<const ContactPoint> contacts() const { return {points.data(), pointCount}; }

    /// @return the same event seen from b: a and b swapped, normals and relative velocity negated
    ContactEvent mirrored() const {
        ContactEvent m = *this;
        m.a = b;
        m.b = a;
        m.userDataA = userDataB;
        m.userDataB = userDataA;
        m.relativeVelocity = -relativeVelocity;
        for (std::size_t i = 0; i < pointCount; ++i)
            m.points[i].normal = -points[i].normal;
        return m;
    }
};

} // namespace engine::physics
