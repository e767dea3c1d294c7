#pragma once

#include "engine/core/Component.h"
#include "game/core/GameState.h"
#include "game/core/ILazy.h"
#include "game/core/SimpleName.h"
#include "game/core/Subscriber.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Zemra {

/// The scene's game flow: the history of pushed states, each checked against the last one, and per
/// state class the subscribers that hear every accepted push. One per scene, found or created through
/// FindLazy; the history starts empty and subscriptions live as long as the machine.
class GameStateMachine : public engine::Component, public ILazy {
  public:
    using Action = std::function<void()>;

    // history
    /// @return true when no state has been pushed yet
    /// Told of every accepted push of any machine, before its subscribers (the headless report uses it).
    static inline std::function<void(const GameState&)> AcceptedPushObserver;

    bool IsEmpty() const { return _states.empty(); }
    /// @return the most recently pushed state, or null when the history is empty
    const GameState* Last() const { return _states.empty() ? nullptr : _states.back().get(); }
    /// @return a new list with ToString() of every pushed state, oldest first
    std::vector<std::string> PushedStatesNames() const;
    /// @return the number of pushed states whose class is exactly T
    template <class T> int Count() const;
    /// @return true when some pushed state has exactly class T (never for GameState itself)
    template <class T> bool Was() const { return Count<T>() > 0; }
    /// @return true when some pushed state has exactly one of the classes
    template <class... States> bool WasAny() const { return (Was<States>() || ...); }

    // pushing
    /// Append the state, then call the subscribers of its class and then those of GameState. A state that
    /// may not follow the last one is logged as the error "{0} can't go after {1}" and dropped. Throws
    /// InvalidOperationError "{0} can't be the first!" for a state that may not open an empty history,
    /// ArgumentMissingError for null; the history is then unchanged.
    void Push(std::unique_ptr<GameState> newState);
    template <std::derived_from<GameState> T> void Push() { Push(std::make_unique<T>()); }
    /// Push, except that a state that may not follow the last one is dropped without a message.
    void PushSafely(std::unique_ptr<GameState> newState);
    template <std::derived_from<GameState> T> void PushSafely() { PushSafely(std::make_unique<T>()); }
    /// @return true when the history is empty or the last state lets newState follow (the first-state
    /// rule is not consulted)
    bool IsStatePossible(const GameState& newState) const;

    // subscribing
    /// Call the subscribers of exactly this state class in subscription order. Subscribers added during the
    /// walk are called in it too; removed ones and empty actions are dropped; an exception from a
    /// subscriber is logged as an error naming the pushed state (also for subscribers of the base
    /// GameState) and the subscriber, and the walk goes on.
    void Emit(std::type_index type, const std::string& pushedState);
    /// Subscribe the action to each state class in order (one to three). With an owner the subscription is
    /// dropped, uncalled, once the owner is removed.
    template <std::derived_from<GameState>... States>
    void On(Action action, engine::SceneObject* owner = nullptr);
    /// Subscribe a component's own callback: it is never called once the component is removed, and errors
    /// name the component's class. The owner stays empty.
    template <std::derived_from<GameState>... States> void On(Action action, engine::Component& subscriber);

    // engine hooks
    bool wantsTicks() const override { return false; }

  private:
    struct SubscriberList {
        std::string stateName;               ///< for error messages
        std::vector<Subscriber> subscribers; ///< in subscription order
        int walks = 0;                       ///< emissions of this list in progress (nested pushes)
    };

    void PushGuarded(std::unique_ptr<GameState> newState, bool logRefusal);
    void Subscribe(std::type_index type, std::string (*stateName)(), Subscriber subscriber);
    static void ReportException(const SubscriberList& list, std::size_t index, const std::string& pushedState,
                                const char* what);

    std::vector<std::unique_ptr<GameState>> _states;
    std::unordered_map<std::type_index, SubscriberList> _subscribersMap;
};

template <class T> int GameStateMachine::Count() const {
    int count = 0;
    for (const auto& state : _states)
        if (typeid(*state) == typeid(T)) ++count;
    return count;
}

template <std::derived_from<GameState>... States>
void GameStateMachine::On(Action action, engine::SceneObject* owner) {
    static_assert(sizeof...(States) >= 1 && sizeof...(States) <= 3, "On takes one to three state classes");
    Subscriber subscriber;
    subscriber.owner = owner;
    subscriber.ownerGiven = owner != nullptr;
    if (owner) subscriber.subscriberType = "object \"" + owner->name() + "\"";
    subscriber.action = std::move(action);
    (Subscribe(std::type_index(typeid(States)), &SimpleNameOf<States>, subscriber), ...);
}

template <std::derived_from<GameState>... States>
void GameStateMachine::On(Action action, engine::Component& subscriber) {
    static_assert(sizeof...(States) >= 1 && sizeof...(States) <= 3, "On takes one to three state classes");
    Subscriber entry;
    entry.component = &subscriber;
    entry.componentGiven = true;
    entry.subscriberType = SimpleNameOf(std::type_index(typeid(subscriber)));
    entry.action = std::move(action);
    (Subscribe(std::type_index(typeid(States)), &SimpleNameOf<States>, entry), ...);
}

} // namespace Zemra
