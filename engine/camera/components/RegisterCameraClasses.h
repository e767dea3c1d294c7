#pragma once

namespace engine {
/// Register the virtual camera component and the camera blends settings asset.
void registerCameraClasses();
} // namespace engine
