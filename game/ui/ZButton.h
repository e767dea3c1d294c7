#pragma once
// The game's button: the UI event system's pointer events become event lists.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/PointerHandler.h"

namespace Zemra::UI {

/// Raises its lists only while interactive; a non-interactive button dims every graphic under it.
class ZButton : public engine::Component, public engine::PointerHandler {
  public:
    // event lists
    engine::EventList Clicked;     ///< a click (or the pointer down, with _clickIsPointerDown)
    engine::EventList PointerDown; ///< the pointer went down on the button
    engine::EventList PointerUp;   ///< the pointer that went down on the button went up
    engine::EventList MouseEnter;  ///< the pointer came over the button
    engine::EventList MouseExit;   ///< the pointer left the button

    bool needShowAdvancedProperties = false; ///< inspector display only

    /// @return whether the button reacts to the pointer
    bool IsInteractive() const { return _isInteractive; }
    /// When the value changes, fade every graphic on the object and its active descendants at once to
    /// alpha 1 (interactive) or _disabledAlpha; then store it.
    void SetInteractive(bool value);
    /// Report the click at pointer down from now on.
    void SetPointerDownAsClick() { _clickIsPointerDown = true; }
    /// Flip the inspector's advanced display.
    void SetModeToNumeric() { needShowAdvancedProperties = !needShowAdvancedProperties; }
    /// @return the alpha of graphics while not interactive
    float DisabledAlpha() const { return _disabledAlpha; }

    // pointer handlers, in slot order
    virtual void OnPointerClick();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerEnter();
    virtual void OnPointerExit();

    // common pointer interface
    std::uint32_t pointerEvents() const override { return engine::kPointerAll; }
    void onPointerClick(const engine::PointerEvent&) override { OnPointerClick(); }
    void onPointerDown(const engine::PointerEvent&) override { OnPointerDown(); }
    void onPointerUp(const engine::PointerEvent&) override { OnPointerUp(); }
    void onPointerEnter(const engine::PointerEvent&) override { OnPointerEnter(); }
    void onPointerExit(const engine::PointerEvent&) override { OnPointerExit(); }
    bool wantsTicks() const override { return false; }

  protected:
    friend void RegisterUIClasses();
    float _disabledAlpha = 0.7f;
    bool _clickIsPointerDown = false;
    bool _isInteractive = true;
};

} // namespace Zemra::UI
