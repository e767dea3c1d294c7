/*
 * Keeps one process-wide table of layer names and turns asset values into bit masks through it.
 * Names are looked up while a mask is being read, so setNames must run before masks that use
 * custom names; masks already read keep their bits.
 */
#include "engine/core/LayerMask.h"

namespace engine {

namespace {
std::array<std::string, 32>& layerNames() {
    // Filled on first use; layers 3 and 6 to 31 start with empty names.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

const std::string& Layers::name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames()[layer] : none;
}

int Layers::fromName(const std::string& name) {
    // Unnamed layers hold an empty text, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames()[i] == name) return i;
    return -1;
}

void Layers::setNames(const std::array<std::string, 32>& names) {
    layerNames() = names;
}

void Codec<LayerMask>::read(const Json& j, LayerMask& out, ReadContext&) {
    if (j.is_number()) {
        // -1 is the usual way of writing every layer.
        const long long v = readWholeNumber(j, -1, 0xFFFFFFFFull);
        out.value = v == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
        return;
    }
    if (!j.is_array())
        throw FieldError("expected a layer mask: an array of layer names or a whole number, found " +
                         jsonKind(j));
    out.value = 0;
    for (const auto& n : j) {
        if (!n.is_string()) throw FieldError("expected layer names, found " + jsonKind(n));
        int l = Layers::fromName(n.get<std::string>());
        if (l < 0) throw FieldError("unknown layer \"" + n.get<std::string>() + "\"");
        // With the built-in names, ["Default", "Water"] gives 1 | 16 = 17; repeated names change
        // nothing and an empty array gives 0.
        out.value |= 1u << l;
    }
}

} // namespace engine
