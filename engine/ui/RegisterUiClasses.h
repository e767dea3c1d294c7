#pragma once
// Registration of the UI components.

namespace engine {

/// Register the UI components ("Graphic", "Image" for UiImage, "Slider") with the class registry, with their
/// fields. Safe to call more than once.
void registerUiClasses();

} // namespace engine
