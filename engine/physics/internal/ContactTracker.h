#pragma once
// Turns the pairs found touching in each step into enter / stay / exit events by comparing them with the
// pairs of the step before. Pure bookkeeping: it knows nothing of Bullet.

#include "engine/physics/ContactEvent.h"
#include "engine/physics/Ids.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::physics::internal {

/// One pair seen touching in this step, with the contact points of one manifold. A pair may appear many
/// times (once per manifold, or per point of a compound); a is the lower id.
struct Touch {
    ColliderId a;
    ColliderId b;
    bool trigger = false;
    std::uint8_t pointCount = 0; ///< solid pairs: the points of one manifold (a compound's: one each)
    std::array<ContactPoint, ContactEvent::kMaxPoints> points{};
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    glm::vec3 relativeVelocity{0.0f};
};

class ContactTracker {
  public:
    /// Compare this step's touches with the last step's pairs. Exits are dropped when neither collider
    /// is alive any more. An ongoing pair missing from the touches for which isDormant is true (both of
    /// its parties rest: nothing of it moved) goes on touching silently: no stay, no exit.
    /// @return the step's events sorted by (kind, a, b)
    std::vector<ContactEvent> update(std::vector<Touch>& touches,
                                     const std::function<bool(ColliderId)>& isAlive,
                                     const std::function<bool(ColliderId, ColliderId)>& isDormant = {});

    /// @return the number of pairs touching after the last update
    std::size_t ongoingCount() const { return ongoing_.size(); }

  private:
    struct Ongoing {
        ColliderId a;
        ColliderId b;
        bool trigger = false;
        std::uint64_t userDataA = 0;
        std::uint64_t userDataB = 0;
    };

    std::vector<Ongoing> ongoing_; ///< sorted by (a, b)
    std::vector<Ongoing> next_;
    std::array<std::vector<ContactEvent>, 6> byKind_;
    std::vector<std::uint32_t> order_; ///< places in the step's touches, sorted by pair
};

} // namespace engine::physics::internal
