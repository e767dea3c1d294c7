// The scene, template and settings readers on arbitrary bytes: the same bytes are read as a scene, as
// an object template and as a settings asset. Each either loads or is refused with logged errors
// that leave nothing behind in the world.
#include "FuzzSupport.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/EventList.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"

#include <cstdlib>

namespace {

enum class Mood { Calm = 0, Angry = 1 };

// Nested data for the readers: a single record inside Probe and a list of them inside
// FuzzSettings.
struct Tuning {
    float speed = 0;
    int count = 0;
    static void describe(engine::Fields<Tuning>& f) {
        f.field("speed", &Tuning::speed).field("count", &Tuning::count);
    }
};

struct FuzzSettings {
    int maxPoints = 0;
    double ratio = 0;
    std::vector<Tuning> tunings;
    std::string label;
};

/// A component with a field of every kind a scene can hold.
class Probe : public engine::Component {
  public:
    float _speed = 0;
    int _count = 0;
    // Holds 0 to 255, so a number such as 300 in the input does not fit.
    unsigned char _small = 0;
    bool _flag = false;
    std::string _label;
    glm::vec2 _size{0};
    glm::vec3 _offset{0};
    glm::vec4 _tint{0};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat _turn{1, 0, 0, 0};
    Mood _mood = Mood::Calm;
    std::vector<float> _steps;
    Tuning _tuning;
    // Three kinds of reference: to an object, to its transform and to a component of this same
    // class.
    engine::Ref<engine::SceneObject> _target;
    engine::Ref<engine::Transform> _anchor;
    engine::Ref<Probe> _buddy;
    engine::TemplateRef _spawn;
    engine::SettingsRef<FuzzSettings> _settings;
    engine::LayerMask _mask;
    engine::EventList _onPoke;
    // Registered as an operation, so that an _onPoke entry has an existing method to name.
    void Poke() {}
};

// Sets everything up on the first call and returns the same world afterwards. The classes are
// registered before any input is read, since scenes and templates find Probe by its registered
// name.
engine::World& world() {
    static engine::World* w = [] {
        engine::ClassBuilder<Probe>("Probe")
            .field("_speed", &Probe::_speed)
            .field("_count", &Probe::_count)
            .field("_small", &Probe::_small)
            .field("_flag", &Probe::_flag)
            .field("_label", &Probe::_label)
            .field("_size", &Probe::_size)
            .field("_offset", &Probe::_offset)
            .field("_tint", &Probe::_tint)
            .field("_turn", &Probe::_turn)
            .field("_mood", &Probe::_mood)
            .field("_steps", &Probe::_steps)
            .field("_tuning", &Probe::_tuning)
            .field("_target", &Probe::_target)
            .field("_anchor", &Probe::_anchor)
            .field("_buddy", &Probe::_buddy)
            .field("_spawn", &Probe::_spawn)
            .field("_settings", &Probe::_settings)
            .field("_mask", &Probe::_mask)
            .field("_onPoke", &Probe::_onPoke)
            .operation("Poke", &Probe::Poke);
        engine::SettingsBuilder<FuzzSettings>("FuzzSettings")
            .field("maxPoints", &FuzzSettings::maxPoints)
            .field("ratio", &FuzzSettings::ratio)
            .field("tunings", &FuzzSettings::tunings)
            .field("label", &FuzzSettings::label);
        engine::Assets::setRoot(fuzz::scratch() / "assets");
        // The name matches scenes/Fuzz.json, which each run overwrites before loading it.
        engine::Scenes::setBuildList({"Fuzz"});
        // Well-formed assets that the input can refer to. The template's _anchor points to its own
        // child: "c" is the root's id and "Lid" the child's name.
        const char* crate = R"({"root": {"id": "c", "name": "Crate", "children": [{"name": "Lid"}],
            "components": [{"type": "Probe", "fields": {"_anchor": {"ref": "c/Lid"}}}]}})";
        const char* hard = R"({"class": "FuzzSettings", "fields": {"maxPoints": 3}})";
        // strlen leaves out the closing zero byte, which is not part of the JSON.
        fuzz::writeFile(fuzz::scratch() / "assets/templates/Crate.json",
                        reinterpret_cast<const std::uint8_t*>(crate), std::strlen(crate));
        fuzz::writeFile(fuzz::scratch() / "assets/resources/Hard.json",
                        reinterpret_cast<const std::uint8_t*>(hard), std::strlen(hard));
        // Held by a plain pointer, so no destructor runs for it during exit, while other static
        // objects are being torn down.
        return new engine::World();
    }();
    return *w;
}

// Asks for the removal of the objects without a parent, then flushes once after the loop. It runs
// between the uses of one input, so that a scene's objects do not mix with a template's.
void clearWorld(engine::World& w) {
    for (engine::SceneObject* o : w.objects())
        if (!o->transform().parent()) w.destroy(*o);
    w.flushRemovals();
}

} // namespace

template <> struct engine::EnumNames<Mood> {
    static std::vector<std::pair<const char*, Mood>> values() {
        return {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
    }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World& w = world();
    const auto assets = fuzz::scratch() / "assets";
    fuzz::writeFile(assets / "scenes/Fuzz.json", data, size);
    fuzz::writeFile(assets / "templates/Fuzz.json", data, size);
    fuzz::writeFile(assets / "resources/Fuzz.json", data, size);
    // Each run reuses the same asset names, so without this a template or settings asset cached
    // from an earlier input could be returned in place of the new bytes.
    engine::Template::clearCache();
    engine::SettingsAssets::clearCache();

    // As a scene: loaded whole, or refused leaving nothing behind.
    if (!engine::Scenes::addScene("Fuzz") && !w.objects().empty()) std::abort();
    // The check above expects an empty world on entry: objects left over from one input would make
    // the next refused scene look as if it had left them behind.
    clearWorld(w);
    // As a template, instantiated.
    try {
        // A null result is passed over, and an AssetError counts as a proper refusal. Other
        // exceptions escape and end the run.
        if (engine::SceneObject* root = engine::Template::load("templates/Fuzz")->instantiate())
            w.destroy(*root);
    } catch (const engine::AssetError&) {
    }
    // Carries out the removal asked for above, and also clears the world when loading or
    // instantiating threw.
    clearWorld(w);
    // As a settings asset.
    try {
        (void)engine::SettingsAssets::loadOrThrow("resources/Fuzz", typeid(FuzzSettings));
    } catch (const engine::AssetError&) {
    }
    return 0;
}
