#pragma once
// A component that reacts to the click of the ZButton on its object.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstddef>

namespace Zemra::UI {

class ZButton;

/// Binds OnClick to the button's Clicked list while enabled.
class ButtonListener : public engine::Component {
  public:
    /// @return the button bound by the enable hook (empty before it)
    ZButton* Button() const;

    /// What the click does.
    virtual void OnClick() = 0;

    // engine hooks
    /// Take the ZButton on the same object and add OnClick to its Clicked list.
    void onEnable() override;
    /// Remove OnClick from the list again.
    void onDisable() override;

  private:
    engine::Ref<ZButton> _button;
    std::size_t _token = 0;
};

} // namespace Zemra::UI
