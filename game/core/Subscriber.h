#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Zemra {

/// One subscription to a state class of the GameStateMachine.
struct Subscriber {
    /// Scene object recorded with the subscription (may be empty). Once it has been removed, the
    /// subscription is dropped without being called.
    engine::Ref<engine::SceneObject> owner;
    /// The parameterless callback; an empty one is removed when the machine meets it.
    std::function<void()> action;

    // who subscribed
    /// The component that subscribed its own callback, if any; once removed, the subscription is dropped.
    engine::Ref<engine::Component> component;
    /// Names the subscriber in error messages: a class name, an object's name in quotes, or empty.
    std::string subscriberType;
    bool ownerGiven = false;     ///< owner was set: an empty owner now means a removed one
    bool componentGiven = false; ///< component was set: an empty one now means a removed one

    /// @return true when the owner or the subscribing component has been removed since subscribing
    bool IsGone() const { return (ownerGiven && !owner) || (componentGiven && !component); }
};

} // namespace Zemra
