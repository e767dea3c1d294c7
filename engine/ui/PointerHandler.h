#pragma once
// What a component implements to hear the UI event system.

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

/// One pointer event as delivered.
struct PointerEvent {
    int pointerId = 0;     ///< 0 the mouse (and touch 0 that it drives), 1.. fingers
    glm::vec2 position{0}; ///< screen pixels
};

/// The events a handler takes, as bits.
enum PointerEventBits : std::uint32_t {
    kPointerDown = 1u << 0,  ///< a press began over the element
    kPointerUp = 1u << 1,    ///< the press that began over the element ended (anywhere)
    kPointerClick = 1u << 2, ///< press and release both over the element
    kPointerEnter = 1u << 3, ///< the pointer came over the element
    kPointerExit = 1u << 4,  ///< the pointer left the element
    kPointerAll = 0x1Fu,
};

/// Mixed into a component. The event system sends each event to the first object, from the hit graphic's
/// object up through its ancestors, that has an active and enabled component taking that event, and there
/// to every such component in component order.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// @return the PointerEventBits this handler takes
    virtual std::uint32_t pointerEvents() const = 0;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

} // namespace engine
