#pragma once

#include "engine/core/Ref.h"
#include "game/track/OncePlayerInteractor.h"

namespace Zemra {

/// A heap on the road: the stick smashes through it and the run slows down for a moment.
class Heap : public OncePlayerInteractor {
public:
    engine::Ref<engine::SceneObject> _debris; ///< shown when the heap is smashed
    void OnPlayer(Gameplay::Player* player) override;
};

/// A log across the road: the stick hops over it.
class LogFlyObstacle : public OncePlayerInteractor {
public:
    void start() override;
    void OnPlayer(Gameplay::Player* player) override;
    /// The callback that ends a hop (the argument is not used).
    static std::function<void()> OnFlyFinish(void* movement = nullptr);

private:
    engine::Ref<Gameplay::Player> _player;
};

} // namespace Zemra
