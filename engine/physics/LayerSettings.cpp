/*
 * Turns a JSON settings asset into a table of 32 layer names and two symmetric bit matrices, then
 * answers lookups on them. Loading runs from file to text to JSON to `fromJson`, which stores
 * every name before it reads the ignore pairs, because those pairs refer to layers by name. Both
 * matrices start with every bit set, and an asset can only clear bits. Faults in an asset are
 * thrown as LayerSettingsError with source and place, while bad arguments to the accessors throw
 * PhysicsError.
 */
#include "engine/physics/LayerSettings.h"

#include "engine/json/JsonText.h"
#include "engine/log/Utf8.h"
#include "engine/physics/PhysicsError.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine::physics {

namespace {

// Runs before a layer number is used as an array index or a shift count, since either would be
// undefined behaviour outside 0..31.
void checkLayer(int layer) {
    if (layer < 0 || layer >= LayerSettings::kLayerCount)
        throw PhysicsError(fmt::format("physics layer {} is outside 0..31", layer));
}

// An empty place stands for the document root and is shown as "/".
[[noreturn]] void fail(const std::string& source, const std::string& place, const std::string& what) {
    throw LayerSettingsError(fmt::format("{}: {}: {}", source, place.empty() ? "/" : place, what));
}

// Works only once the names are stored in `settings`. An empty string is rejected as unknown, so
// an unnamed layer cannot appear in a pair.
int layerNamed(const LayerSettings& settings, const nlohmann::json& entry, const std::string& source,
               const std::string& place) {
    if (!entry.is_string()) fail(source, place, "expected a layer name (a string)");
    const auto& name = entry.get_ref<const std::string&>();
    const auto layer = settings.nameToLayer(name);
    if (!layer)
        fail(source, place,
             fmt::format("unknown layer name \"{}\" (expected a name listed in /layers)",
                         Utf8::printable(name)));
    return *layer;
}

} // namespace

LayerSettings::LayerSettings() {
    names_[0] = "Default";
    masks_.fill(kAllLayers);
    triggerMasks_.fill(kAllLayers);
}

LayerSettings LayerSettings::fromJson(const nlohmann::json& asset, const std::string& source) {
    if (!asset.is_object()) fail(source, "", "expected an object with \"layers\" and \"ignore\"");
    for (const auto& [key, value] : asset.items())
        if (key != "layers" && key != "ignore" && key != "ignoreTriggers")
            fail(source, "/" + Utf8::printable(key),
                 "unknown entry (expected \"layers\", \"ignore\" or \"ignoreTriggers\")");

    LayerSettings settings;
    // Drops the constructor's "Default". Otherwise an asset whose first name is "Default" would be
    // refused as a duplicate of layer 0.
    settings.names_.fill(std::string());

    const auto layers = asset.find("layers");
    if (layers == asset.end()) fail(source, "/layers", "missing (expected an array of up to 32 layer names)");
    if (!layers->is_array() || layers->size() > static_cast<std::size_t>(kLayerCount))
        fail(source, "/layers", "expected an array of up to 32 layer names");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        const auto place = fmt::format("/layers/{}", i);
        const auto& entry = (*layers)[i];
        if (!entry.is_string()) fail(source, place, "expected a layer name (a string, empty for unnamed)");
        const auto& name = entry.get_ref<const std::string&>();
        // Tests whether a layer was found, not its number, so a match on layer 0 counts too. The
        // entry is stored only afterwards and cannot match itself.
        if (!name.empty() && settings.nameToLayer(name))
            fail(source, place,
                 fmt::format("layer name \"{}\" is used twice (expected unique names)",
                             Utf8::printable(name)));
        settings.names_[i] = name;
    }

    // Both lists are optional; a missing one leaves its matrix full.
    for (const char* key : {"ignore", "ignoreTriggers"}) {
        const auto ignore = asset.find(key);
        if (ignore == asset.end()) continue;
        const std::string entry = fmt::format("/{}", key);
        if (!ignore->is_array()) fail(source, entry, "expected an array of [layer, layer] pairs");
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            const auto place = fmt::format("{}/{}", entry, i);
            const auto& pair = (*ignore)[i];
            if (!pair.is_array() || pair.size() != 2)
                fail(source, place, "expected a pair [layer name, layer name]");
            // The result is always in 0..31, so the setters below cannot throw PhysicsError here.
            // Both names may be the same, which stops a layer from meeting itself.
            const int a = layerNamed(settings, pair[0], source, place + "/0");
            const int b = layerNamed(settings, pair[1], source, place + "/1");
            if (entry == "/ignore")
                settings.setCollides(a, b, false);
            else
                settings.setTriggers(a, b, false);
        }
    }
    return settings;
}

LayerSettings LayerSettings::loadFile(const std::filesystem::path& path) {
    const std::string source = Utf8::printable(path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(source, "", "cannot open the file (expected a layers settings asset)");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), source);
}

LayerSettings LayerSettings::parse(const std::string& text, const std::string& source) {
    nlohmann::json asset;
    try {
        asset = JsonText::parse(text, source);
    } catch (const JsonTextError& error) {
        // Rethrown as the loader's own type, so callers need not know about JsonTextError.
        throw LayerSettingsError(error.what());
    }
    return fromJson(asset, source);
}

std::optional<int> LayerSettings::nameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

// The reference points into this object, so it must not outlive it, and renaming the layer changes
// the text it shows.
const std::string& LayerSettings::layerToName(int layer) const {
    checkLayer(layer);
    return names_[layer];
}

void LayerSettings::setLayerName(int layer, std::string name) {
    checkLayer(layer);
    // A layer may be given its own name again, and any number of layers may be unnamed, as the
    // empty name finds no owner.
    if (const auto other = nameToLayer(name); other && *other != layer)
        throw PhysicsError(
            fmt::format("physics layer name \"{}\" already belongs to layer {}", name, *other));
    names_[layer] = std::move(name);
}

// Names on layers 0 and 3 give 1 | 8 = 9; an empty list gives 0, and a repeated name changes
// nothing.
std::uint32_t LayerSettings::maskOf(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (const auto name : names) {
        const auto layer = nameToLayer(name);
        if (!layer) throw PhysicsError(fmt::format("unknown physics layer name \"{}\"", name));
        mask |= layerBit(*layer);
    }
    return mask;
}

bool LayerSettings::collides(int a, int b) const {
    checkLayer(a);
    checkLayer(b);
    // Reading one row is enough because `setPair` writes both halves of the matrix.
    return (masks_[a] & layerBit(b)) != 0;
}

namespace {
/// Set or clear the entries (a, b) and (b, a) of a matrix of layer rows.
void setPair(std::array<std::uint32_t, LayerSettings::kLayerCount>& rows, int a, int b, bool on) {
    // For a = 1 and b = 3, row 1 changes bit 3 (value 8) and row 3 changes bit 1 (value 2). With a
    // equal to b, both lines touch the same bit.
    if (on) {
        rows[a] |= layerBit(b);
        rows[b] |= layerBit(a);
    } else {
        rows[a] &= ~layerBit(b);
        rows[b] &= ~layerBit(a);
    }
}
} // namespace

void LayerSettings::setCollides(int a, int b, bool collide) {
    checkLayer(a);
    checkLayer(b);
    setPair(masks_, a, b, collide);
}

std::uint32_t LayerSettings::collisionMask(int layer) const {
    checkLayer(layer);
    return masks_[layer];
}

bool LayerSettings::triggers(int a, int b) const {
    // `collides` goes first because it also checks both layer numbers before the trigger row is
    // indexed.
    return collides(a, b) && (triggerMasks_[a] & layerBit(b)) != 0;
}

// Turning reports on does not make the layers collide. The bit is kept but has no effect until
// `setCollides` allows the pair.
void LayerSettings::setTriggers(int a, int b, bool report) {
    checkLayer(a);
    checkLayer(b);
    setPair(triggerMasks_, a, b, report);
}

std::uint32_t LayerSettings::triggerMask(int layer) const {
    checkLayer(layer);
    // Combined on each call, so a later `setCollides` shows up here and the result agrees with
    // `triggers`.
    return masks_[layer] & triggerMasks_[layer];
}

} // namespace engine::physics
