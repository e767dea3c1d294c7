#pragma once
// The player: owns the stick, a row of pieces under the pieces folder, and decides the end of the run.

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/components/MaterialAsset.h"
#include "game/core/DataContainer.h"
#include "game/gameplay/Unit.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Zemra {
class GameStateMachine;
class PassengersPickerBase;
} // namespace Zemra

namespace Zemra::Gameplay {

class PlayerMovement;

class Player : public Unit {
  public:
    Player();

    // scene
    engine::Ref<engine::Transform> _piecesFolder;    ///< parent of the pieces; the last child is the far end
    engine::Ref<engine::ParticleSystem> _meltEffect; ///< plays while the stick melts
    engine::TemplateRef _fracture;                   ///< debris where a piece breaks off
    bool isJumpingOnLog = false;                     ///< true while the stick hops over a log

    /// Raised when the player jumps onto a roof rail.
    engine::Event<> Railed;
    /// Counts reloads and level advances (shared with the level counter).
    std::unique_ptr<DataContainer<int>> ReloadsCount;

    engine::Transform* PiecesFolder() const { return _piecesFolder.get(); }
    const engine::TemplateRef& Fracture() const { return _fracture; }
    /// The local Z of the far end piece.
    float LastPieceZ() const;
    /// The pieces in the order they joined.
    const std::vector<engine::Ref<engine::Transform>>& Pieces() const { return _pieces; }
    bool IsMelting() const { return _isMelting; }

    /// Join a piece to the far end of the stick.
    void AddPiece(engine::Transform& newPiece);
    /// Detach the far end piece and return it (physics takes it over). The stick must hold a piece.
    engine::Transform* DropLastPiece(bool isFracturePossible);
    /// Replace a detached piece by debris (before the finish line; after it the piece just falls away).
    void DestroyWithFracture(engine::Transform& lastPiece);
    /// Throw every piece away and lose the level.
    void CrashEntireStick();
    /// Sink the far end piece; called once per physics step per piece inside a melting zone.
    void Melt(float speed);
    void OnRail();
    /// Told by the finish line when the stick crosses it: from then on an empty stick wins.
    void OnFinishCrossed() { _isFinishCrossed = true; }
    /// @return true once the finish line has been crossed
    bool IsFinishCrossed() const { return _isFinishCrossed; }

    void start() override;
    void update() override;

  private:
    engine::Routine MeltTimeout();

    engine::MaterialRef _stickMaterial;
    std::vector<engine::Ref<engine::Transform>> _pieces;
    engine::Ref<PlayerMovement> _movement;
    engine::Ref<PassengersPickerBase> _picker;
    engine::RoutineHandle _meltCycle;
    bool _isMelting = false;
    bool _isFinishCrossed = false;
    engine::Ref<GameStateMachine> _gsm;
};

} // namespace Zemra::Gameplay
