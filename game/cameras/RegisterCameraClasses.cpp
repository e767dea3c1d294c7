#include "game/cameras/RegisterCameraClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/cameras/TransformFreezer.h"

namespace Zemra::Cameras {

void RegisterCameraClasses() {
    using Common::TransformFreezer;
    engine::ClassBuilder<TransformFreezer>("TransformFreezer")
        .field("freezeX", &TransformFreezer::freezeX)
        .field("freezeY", &TransformFreezer::freezeY)
        .field("freezeZ", &TransformFreezer::freezeZ)
        .field("freezeRotation", &TransformFreezer::freezeRotation);
}

} // namespace Zemra::Cameras
