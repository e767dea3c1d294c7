/*
 * Fills in poses and descriptions for tests and turns contact events into text that is easy to
 * compare. The collider builders only return a description, which the caller may still change
 * before handing it to a world, while makeBody creates its body at once. A body therefore comes
 * first, so that its id can go into the descriptions of its colliders.
 */
#pragma once
// Small builders shared by the physics tests.

#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace engine::physics::test {

inline Pose at(float x, float y = 0.0f, float z = 0.0f) {
    // The quaternion takes w first, so this is no rotation.
    return Pose{{x, y, z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

inline ColliderDesc boxAt(const Pose& pose, float half, BodyId body = {}) {
    ColliderDesc desc;
    // The size is a half extent: 0.5 gives a cube 1 m wide.
    desc.shape = BoxShape{glm::vec3(half)};
    desc.pose = pose;
    desc.body = body;
    return desc;
}

inline ColliderDesc sphereAt(const Pose& pose, float radius, BodyId body = {}) {
    ColliderDesc desc;
    desc.shape = SphereShape{radius};
    desc.pose = pose;
    desc.body = body;
    return desc;
}

inline BodyId makeBody(PhysicsWorld& world, BodyKind kind, const Pose& pose, float mass = 1.0f) {
    BodyDesc desc;
    desc.kind = kind;
    desc.pose = pose;
    desc.mass = mass;
    return world.createBody(desc);
}

inline const char* kindName(ContactKind kind) {
    switch (kind) {
    case ContactKind::TriggerEnter:
        return "TriggerEnter";
    case ContactKind::CollisionEnter:
        return "CollisionEnter";
    case ContactKind::TriggerStay:
        return "TriggerStay";
    case ContactKind::CollisionStay:
        return "CollisionStay";
    case ContactKind::TriggerExit:
        return "TriggerExit";
    case ContactKind::CollisionExit:
        return "CollisionExit";
    }
    // Reached only by a value that matches none of the cases.
    return "?";
}

/// @return the kinds of the events, space-separated, e.g. "TriggerEnter TriggerStay"
inline std::string kindsOf(const std::vector<ContactEvent>& events) {
    std::string text;
    for (const auto& event : events) {
        if (!text.empty()) text += ' ';
        text += kindName(event.kind);
    }
    return text;
}

} // namespace engine::physics::test
