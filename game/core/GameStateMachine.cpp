#include "game/core/GameStateMachine.h"

#include "engine/core/Errors.h"
#include "engine/log/Log.h"

namespace Zemra {

std::vector<std::string> GameStateMachine::PushedStatesNames() const {
    std::vector<std::string> names;
    names.reserve(_states.size());
    for (const auto& state : _states)
        names.push_back(state->ToString());
    return names;
}

void GameStateMachine::Push(std::unique_ptr<GameState> newState) {
    PushGuarded(std::move(newState), true);
}

void GameStateMachine::PushSafely(std::unique_ptr<GameState> newState) {
    PushGuarded(std::move(newState), false);
}

bool GameStateMachine::IsStatePossible(const GameState& newState) const {
    return _states.empty() || _states.back()->IsNextStatePossible(newState);
}

void GameStateMachine::PushGuarded(std::unique_ptr<GameState> newState, bool logRefusal) {
    if (!newState) throw engine::ArgumentMissingError("A state to push is required");
    if (!IsStatePossible(*newState)) {
        if (logRefusal)
            engine::Log::error(
                fmt::format("{0} can't go after {1}", newState->ToString(), Last()->ToString()));
        return;
    }
    if (_states.empty() && !newState->CanBeFirstState())
        throw engine::InvalidOperationError(fmt::format("{0} can't be the first!", newState->ToString()));
    const std::type_index type(typeid(*newState));
    _states.push_back(std::move(newState));
    if (AcceptedPushObserver) AcceptedPushObserver(*_states.back());
    const std::string pushed = _states.back()->ToString();
    Emit(type, pushed);
    Emit(std::type_index(typeid(GameState)), pushed);
}

void GameStateMachine::Subscribe(std::type_index type, std::string (*stateName)(), Subscriber subscriber) {
    SubscriberList& list = _subscribersMap[type];
    if (list.stateName.empty()) list.stateName = stateName();
    list.subscribers.push_back(std::move(subscriber));
}

void GameStateMachine::Emit(std::type_index type, const std::string& pushedState) {
    auto found = _subscribersMap.find(type);
    if (found == _subscribersMap.end()) return;
    // Map nodes are stable, so the list outlives subscriptions to new state classes made during the walk.
    SubscriberList& list = found->second;
    struct Walk {
        SubscriberList& list;
        explicit Walk(SubscriberList& l) : list(l) { ++list.walks; }
        ~Walk() { --list.walks; }
    } walk(list);

    // The length is read again at every step: subscribers added during the walk are called in it too.
    for (std::size_t i = 0; i < list.subscribers.size();) {
        const Subscriber& subscriber = list.subscribers[i];
        if (!subscriber.action || subscriber.IsGone()) {
            // Only the outermost walk removes entries: removing one inside a nested emission of the same
            // list would shift the outer walk past the subscriber that moves into its place.
            if (list.walks == 1) {
                list.subscribers.erase(list.subscribers.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            continue;
        }
        // A copy: appending during the call may move the stored callback while it runs.
        const Action action = subscriber.action;
        try {
            action();
        } catch (const std::exception& e) {
            ReportException(list, i, pushedState, e.what());
        } catch (...) {
            ReportException(list, i, pushedState, nullptr);
        }
        ++i;
    }
}

void GameStateMachine::ReportException(const SubscriberList& list, std::size_t index,
                                       const std::string& pushedState, const char* what) {
    // Entries are only appended while this walk runs, so index still names the subscriber that threw.
    // The pushed state is named, also for a subscriber of the base GameState.
    const std::string& type = list.subscribers[index].subscriberType;
    const std::string who = type.empty() ? pushedState : fmt::format("{} ({})", pushedState, type);
    if (what)
        engine::Log::error(fmt::format("Exception in a subscriber of {}: {}", who, what));
    else
        engine::Log::error(fmt::format("Unknown exception in a subscriber of {}", who));
}

} // namespace Zemra
