#pragma once

namespace Zemra::UI {

/// Register the interface's components and the UISettings asset with the class registry, and answer
/// ZInput.IsMouseOverUIElement from the UI event system. Safe to call more than once.
void RegisterUIClasses();

} // namespace Zemra::UI
