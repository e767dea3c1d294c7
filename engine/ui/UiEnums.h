/*
 * Specialises EnumNames for the fill and text anchor enums, with tables that pair each enumerator
 * with its text spelling.
 */
#pragma once
// The names of the UI toolkit's enums in scene files.

#include "engine/core/Reflect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"

namespace engine {

// The rows are written by hand: an enumerator added to FillMethod has no name until it gets a row
// here.
template <> struct EnumNames<FillMethod> {
    static std::vector<std::pair<const char*, FillMethod>> values() {
        return {{"None", FillMethod::None},
                {"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial", FillMethod::Radial}};
    }
};

// Each string matches its enumerator exactly, so renaming one here changes what scene files have
// to contain.
template <> struct EnumNames<TextAnchor> {
    static std::vector<std::pair<const char*, TextAnchor>> values() {
        return {{"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
                {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
                {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
                {"LowerRight", TextAnchor::LowerRight}};
    }
};

} // namespace engine
