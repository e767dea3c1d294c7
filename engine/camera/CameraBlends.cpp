/*
 * Chooses the blend for a camera change and declares which fields assets may set. The reference
 * find returns points into the settings object, so it must not be held past a change to them.
 */
#include "engine/camera/CameraBlends.h"

#include "engine/core/ClassRegistry.h"
#include "engine/tween/EaseNames.h"

namespace engine {

void CameraBlend::describe(Fields<CameraBlend>& f) {
    f.field("time", &CameraBlend::time).field("ease", &CameraBlend::ease);
}

void CameraPairBlend::describe(Fields<CameraPairBlend>& f) {
    f.field("from", &CameraPairBlend::from)
        .field("to", &CameraPairBlend::to)
        .field("blend", &CameraPairBlend::blend);
}

const CameraBlend& CameraBlends::find(const std::string& from, const std::string& to) const {
    // Most specific first: both names, then one of them, then any pair.
    for (int wildcards = 0; wildcards <= 2; ++wildcards)
        for (const CameraPairBlend& b : blends) {
            bool fromAny = b.from == "*", toAny = b.to == "*";
            if ((!fromAny && b.from != from) || (!toAny && b.to != to)) continue;
            if (int(fromAny) + int(toAny) == wildcards) return b.blend;
        }
    return defaultBlend;
}

void CameraBlends::registerClass() {
    SettingsBuilder<CameraBlends>("CameraBlends")
        .field("defaultBlend", &CameraBlends::defaultBlend)
        .field("blends", &CameraBlends::blends);
}

} // namespace engine
