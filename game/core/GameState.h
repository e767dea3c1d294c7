#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Zemra {

/// A step of the game's flow through a level. A state carries no data, only its class matters; a new
/// state object is made for every push.
class GameState {
  public:
    virtual ~GameState() = default;

    /// @return the class's own name without namespace, for example "WinState"
    virtual std::string ToString() const;
    /// @return one new state per class that may follow this one, in order (none in the base)
    virtual std::vector<std::unique_ptr<GameState>> PossibleNextStates() const;
    /// @return true when some possible next state has exactly the class of nextState (no derivation)
    virtual bool IsNextStatePossible(const GameState& nextState) const;
    /// @return whether gameplay objects run during this state
    virtual bool IsGameActiveDuringState() const = 0;
    /// @return whether this state may open an empty history
    virtual bool CanBeFirstState() const = 0;
};

} // namespace Zemra
