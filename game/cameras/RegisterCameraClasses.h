#pragma once

namespace Zemra::Cameras {
/// Register the camera-side components.
void RegisterCameraClasses();
} // namespace Zemra::Cameras
