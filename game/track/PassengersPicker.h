#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/PassengersPickerBase.h"

#include <vector>

namespace Zemra {

class Passenger;

namespace Gameplay {
class GameplaySettings;
class Player;
class PlayerMovement;
} // namespace Gameplay

/// Seats boarding passengers on free stick pieces, one per piece, and poses the riders every frame.
class PassengersPicker : public PassengersPickerBase {
  public:
    void start() override;
    void update() override;

    /// Seat the passenger on the first piece (from the player's end) without a rider, or kick it
    /// forward when every piece carries one. @return true when it was seated
    bool Pick(Passenger& newPassenger);
    /// Kick the rider off and forget it.
    void Throw(Passenger& removing);
    void ThrowRiderOf(engine::Transform& piece) override;
    /// @return the riders in boarding order
    const std::vector<engine::Ref<Passenger>>& Passengers() const { return _passengers; }

  private:
    std::vector<engine::Ref<Passenger>> _passengers;
    engine::Ref<Gameplay::Player> _player;
    engine::Ref<Gameplay::PlayerMovement> _movement;
    Gameplay::GameplaySettings* _s = nullptr;
};

} // namespace Zemra
