#pragma once
// A release of the pointer anywhere on the screen that counts as a press of a button.

namespace Zemra::UI {

/// Counts a release only when its press began while the owner was enabled: a finger held down since
/// before the owner's window opened does not press it. Call Reset() from the enable hook and Released()
/// once per frame tick.
class ReleaseAnywhere {
  public:
    void Reset() { _pressBegan = false; }
    /// @return true when the pointer was released this frame after a press that began since Reset()
    bool Released();

  private:
    bool _pressBegan = false;
};

} // namespace Zemra::UI
