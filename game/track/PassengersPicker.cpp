/*
 * Seats passengers on the stick's pieces and keeps the list of riders. Pick() compares that list
 * with the number of pieces and gives the newcomer the first piece that carries nobody, while
 * Throw() kicks a rider out and takes it off the list. Each frame update() turns the listed riders
 * to the rotation from the settings.
 */
#include "game/track/PassengersPicker.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/Passenger.h"

#include <algorithm>

namespace Zemra {

void PassengersPicker::start() {
    engine::World& world = gameObject().world();
    _player = world.findFirst<Gameplay::Player>();
    _movement = world.findFirst<Gameplay::PlayerMovement>();
    _s = Gameplay::GameplaySettings::Instance();
}

bool PassengersPicker::Pick(Passenger& newPassenger) {
    // Riders that no longer exist would otherwise count as taken seats.
    std::erase_if(_passengers, [](const engine::Ref<Passenger>& p) { return !p; });
    Gameplay::Player* player = _player.get();
    engine::Transform* folder = player ? player->PiecesFolder() : nullptr;
    const int pieces = folder ? folder->childCount() : 0;
    // Three riders on three pieces leave no room for a fourth. Without a player or folder the
    // count is 0, so this test also keeps a null folder out of the loop below.
    if (static_cast<int>(_passengers.size()) >= pieces) {
        newPassenger.KickOut(true);
        return false;
    }
    for (engine::Transform* piece : folder->children())
        if (!piece->gameObject().getComponentInChildren<Passenger>(true)) {
            _passengers.emplace_back(&newPassenger);
            // Parent first: OnPick sets a position local to the piece.
            newPassenger.transform().setParent(piece, true);
            newPassenger.OnPick();
            return true;
        }
    newPassenger.KickOut(true); // every piece already carries someone, counted or not
    return false;
}

void PassengersPicker::Throw(Passenger& removing) {
    removing.KickOut(false);
    std::erase_if(_passengers, [&](const engine::Ref<Passenger>& p) { return !p || p.get() == &removing; });
}

// A piece without a rider is left alone, so callers need not check.
void PassengersPicker::ThrowRiderOf(engine::Transform& piece) {
    if (Passenger* rider = piece.gameObject().getComponentInChildren<Passenger>(true)) Throw(*rider);
}

void PassengersPicker::update() {
    if (_passengers.empty() || !_s) return;
    glm::vec3 r = _s->passengers.onStickSitRotation;
    if (Passenger::IsOddAttempt()) {
        r = _s->passengers.onStickRightRotation;
        // Mirrors the turn while moving to the negative side: a y of 30 becomes -30. Only the
        // local copy changes, not the settings.
        if (Gameplay::PlayerMovement* m = _movement.get(); m && m->HorizontalVelocity() < 0) r.y = -r.y;
    }
    for (const engine::Ref<Passenger>& p : _passengers)
        if (Passenger* rider = p.get()) rider->transform().setLocalEulerAngles(r);
}

} // namespace Zemra
