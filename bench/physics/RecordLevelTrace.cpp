// Plays a level headless with its script, as the stickrun command does, and writes what the physics glue
// sees at each physics step (bodies, colliders, their objects and every move) as a trace for
// bench_physics_level.
//
//   record_physics_trace [ASSETS_DIR SCRIPT OUT_FILE [SCENE SECONDS]]

#include "LevelTrace.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/ScriptedInput.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

// Index fills the upper 32 bits and generation the lower: index 5, generation 2 gives
// 0x0000000500000002. The cast comes before the shift, so the shift is done in 64 bits.
std::uint64_t keyOf(const engine::Entity& e) {
    engine::Handle h = e.handle();
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

class ScriptInput : public engine::System {
  public:
    explicit ScriptInput(std::optional<engine::InputScript> script) : script_(std::move(script)) {}
    void frameStart() override {
        // This runs with or without a script, and before the script's input for the frame is fed
        // in.
        engine::InputState::current().beginFrame();
        if (script_) stickrun::feedCurrentFrame(*script_, world());
    }
    int order() const override { return -100; }

  private:
    std::optional<engine::InputScript> script_;
};

/// Runs just before the physics system in each step and notes what changed since the step before.
class Recorder : public engine::System {
  public:
    explicit Recorder(engine::World& world) : world_(world) {}
    int order() const override { return -50; }
    bench::LevelTrace trace;

    void physicsStep(float) override {
        // The pointer is taken afresh each step, because growing the list of steps may move its
        // elements. A step is added even when nothing changed, so the number of entries equals the
        // number of physics steps.
        ops_ = &trace.steps.emplace_back();
        seen_.clear();
        // Colliders, then bodies, then joints: a joint's J thus follows the R of the bodies it
        // ties together. Objects are noted on the way, ahead of whatever refers to them.
        for (engine::Collider* c : world_.findAll<engine::Collider>(true))
            noteCollider(*c);
        for (engine::Rigidbody* b : world_.findAll<engine::Rigidbody>(true))
            noteBody(*b);
        for (engine::Joint* j : world_.findAll<engine::Joint>(true))
            noteJoint(*j);
        // An object that no collider, body, joint or descendant led to in this step gets an X and
        // is forgotten. If it turns up again later it counts as new and gets a fresh id.
        for (auto it = objects_.begin(); it != objects_.end();) {
            if (!seen_.count(it->first)) {
                add('X', it->second.id);
                it = objects_.erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    // What the trace last said about an object. Each step compares the live object with this and
    // writes the differences.
    struct ObjectState {
        int id = 0;
        // Id of the parent object in the trace, -1 for a root.
        int parent = -1;
        int layer = 0;
        bool active = true;
        std::array<float, 10> pose{};
        // Set by noteBody. While it is true, changes of pose alone are not written.
        bool dynamic = false;
        bool hasBody = false;
        bool kinematic = true;
    };
    struct ColliderState {
        int id = 0;
        bool trigger = false;
        bool enabled = true;
    };

    // Appends to the current step. The reference holds until the next add, which may move the
    // list, so callers fill in v before adding anything else.
    bench::TraceOp& add(char kind, int id, int arg = 0) {
        bench::TraceOp& op = ops_->emplace_back();
        op.kind = kind;
        op.id = id;
        op.arg = arg;
        return op;
    }

    // Fills v[0] to v[9] in the order of poseOf.
    void addPose(int id, const std::array<float, 10>& pose) {
        std::copy(pose.begin(), pose.end(), add('P', id).v.begin());
    }

    // Relative to the parent: position, rotation with w first, then scale.
    static std::array<float, 10> poseOf(const engine::Transform& t) {
        const glm::vec3 p = t.localPosition(), s = t.localScale();
        const glm::quat q = t.localRotation();
        return {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    }

    // Brings the trace up to date for one object and its ancestors, and returns its state. The
    // reference stays good while other objects are added, since a std::map doesn't move its
    // elements.
    ObjectState& noteObject(engine::SceneObject& o) {
        const std::uint64_t key = keyOf(o);
        auto found = objects_.find(key);
        // An object with two colliders and a body is asked for three times per step; after the
        // first time its state comes straight back.
        if (found != objects_.end() && seen_.count(key)) return found->second;
        seen_.insert(key);
        engine::Transform* parentTransform = o.transform().parent();
        // The parent is noted first, so its O precedes the child's and the child can name its id.
        // The recursion may insert into objects_, which leaves the iterator in found valid.
        const int parent = parentTransform ? noteObject(parentTransform->gameObject()).id : -1;
        const auto pose = poseOf(o.transform());
        if (found == objects_.end()) {
            ObjectState state;
            state.id = trace.objectCount++;
            state.parent = parent;
            state.layer = o.layer();
            state.active = o.activeSelf();
            state.pose = pose;
            auto& op = add('O', state.id, parent);
            op.v[0] = static_cast<float>(state.layer);
            op.v[1] = state.active ? 1.0f : 0.0f;
            addPose(state.id, pose);
            return objects_.emplace(key, state).first->second;
        }
        ObjectState& state = found->second;
        // The pose is written again even if its numbers are unchanged, because they are now
        // relative to another parent.
        if (state.parent != parent) {
            add('H', state.id, parent);
            state.parent = parent;
            state.pose = pose;
            addPose(state.id, pose);
        } else if (state.pose != pose && !state.dynamic) {
            // Skipped for dynamic bodies, whose motion comes from the simulation. noteBody
            // refreshes the flag after this check, so in the step where a body turns dynamic a
            // changed pose is still written, ahead of the K.
            state.pose = pose;
            addPose(state.id, pose);
        }
        // The assignment inside the call updates the remembered value and passes it on as the
        // argument.
        if (state.layer != o.layer()) add('L', state.id, state.layer = o.layer());
        if (state.active != o.activeSelf()) add('A', state.id, (state.active = o.activeSelf()) ? 1 : 0);
        return state;
    }

    // Shape and centre are written once, with the B; later steps compare just the enabled and
    // trigger flags.
    void noteCollider(engine::Collider& c) {
        ObjectState& object = noteObject(c.gameObject());
        const std::uint64_t key = keyOf(c);
        auto found = colliders_.find(key);
        const bool enabled = c.enabled();
        if (found == colliders_.end()) {
            // Colliders are numbered separately from objects: B, E and T carry a collider id, and
            // the argument of B is the id of the object it sits on.
            ColliderState state{trace.colliderCount++, c.isTrigger, enabled};
            auto& op = add('B', state.id, object.id);
            if (auto* box = dynamic_cast<engine::BoxCollider*>(&c)) {
                // v[6] tells the shape and so how to read v[0] to v[2]: 0 is a box with its size,
                // 1 a sphere with its radius, 2 a capsule with radius, height and direction.
                op.v[6] = 0;
                op.v[0] = box->size.x, op.v[1] = box->size.y, op.v[2] = box->size.z;
            } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&c)) {
                op.v[6] = 1;
                op.v[0] = sphere->radius;
            } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&c)) {
                op.v[6] = 2;
                op.v[0] = capsule->radius, op.v[1] = capsule->height;
                op.v[2] = static_cast<float>(capsule->direction);
            }
            op.v[3] = c.center.x, op.v[4] = c.center.y, op.v[5] = c.center.z;
            op.v[7] = c.isTrigger ? 1.0f : 0.0f;
            op.v[8] = enabled ? 1.0f : 0.0f;
            colliders_.emplace(key, state);
            return;
        }
        ColliderState& state = found->second;
        if (state.enabled != enabled) add('E', state.id, (state.enabled = enabled) ? 1 : 0);
        if (state.trigger != c.isTrigger) add('T', state.id, (state.trigger = c.isTrigger) ? 1 : 0);
    }

    // The first sight of a body writes R with its mass and gravity flag; after that a K is written
    // when isKinematic flips.
    void noteBody(engine::Rigidbody& b) {
        ObjectState& object = noteObject(b.gameObject());
        if (!object.hasBody) {
            object.hasBody = true;
            object.kinematic = b.isKinematic;
            auto& op = add('R', object.id, b.isKinematic ? 1 : 0);
            op.v[0] = b.mass;
            op.v[1] = b.useGravity ? 1.0f : 0.0f;
        } else if (object.kinematic != b.isKinematic) {
            object.kinematic = b.isKinematic;
            add('K', object.id, b.isKinematic ? 1 : 0);
        }
        object.dynamic = !b.isKinematic;
    }

    /// A joint once, where it first appears (it goes with its objects).
    void noteJoint(engine::Joint& j) {
        const std::uint64_t key = keyOf(j);
        // A joint that returns early here or on the next check isn't put in joints_, so it is
        // tried again in the next step.
        if (joints_.count(key) || !j.getComponent<engine::Rigidbody>()) return;
        engine::Rigidbody* connected = j.connectedBody.get();
        if (j.connectedBody.handle().index != 0 && !connected) return; // its connected body is gone
        joints_.insert(key);
        // Both objects are looked up before the J is added, since noteObject may append operations
        // of its own.
        const int object = noteObject(j.gameObject()).id;
        // -1 stands for a joint that names no connected body.
        const int other = connected ? noteObject(connected->gameObject()).id : -1;
        auto& op = add('J', object, other);
        op.v[1] = j.enableCollision ? 1.0f : 0.0f;
        op.v[2] = j.anchor.x, op.v[3] = j.anchor.y, op.v[4] = j.anchor.z;
        op.v[5] = j.axis.x, op.v[6] = j.axis.y, op.v[7] = j.axis.z;
        op.v[9] = 1.0f; // swing axis: local Y unless the joint says otherwise
        if (auto* cone = dynamic_cast<engine::CharacterJoint*>(&j)) {
            // v[0] tells the kind of joint and with it the meaning of v[11] to v[13]: two swing
            // limits and a twist limit here, but minimum angle, maximum angle and a use-limits
            // flag for a hinge.
            op.v[0] = 0;
            op.v[8] = cone->swingAxis.x, op.v[9] = cone->swingAxis.y, op.v[10] = cone->swingAxis.z;
            op.v[11] = cone->swing1Limit, op.v[12] = cone->swing2Limit, op.v[13] = cone->twistLimit;
        } else if (auto* hinge = dynamic_cast<engine::HingeJoint*>(&j)) {
            op.v[0] = 1;
            op.v[11] = hinge->minAngle, op.v[12] = hinge->maxAngle, op.v[13] = hinge->useLimits ? 1.0f : 0.0f;
        }
    }

    engine::World& world_;
    // Null until the first physicsStep; the note functions and add need it set.
    std::vector<bench::TraceOp>* ops_ = nullptr;
    std::set<std::uint64_t> joints_;
    std::map<std::uint64_t, ObjectState> objects_;
    std::map<std::uint64_t, ColliderState> colliders_;
    // Keys of the objects noted in the current step, cleared when the next one begins.
    std::set<std::uint64_t> seen_;
};

} // namespace

int main(int argc, char** argv) {
    stickrun::Options o;
    o.headless = true;
    o.assets = argc > 1 ? argv[1] : STICKRUN_ASSETS_DIR;
    o.input = argc > 2 ? argv[2] : std::string(STICKRUN_TESTS_DIR) + "/levels/Level_1_win.json";
    const std::string out = argc > 3 ? argv[3] : "Level_1_win.trace";
    o.scene = argc > 4 ? argv[4] : "Level_1";
    o.seconds = argc > 5 ? std::stod(argv[5]) : 40.0;
    o.seed = 7;
    // The process id in the name keeps recorders running at the same time out of each other's
    // data.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stickrun-trace-" + std::to_string(::getpid()));
    o.dataDir = dir.string();
    engine::Log::setTerminalEcho(false);
    std::optional<engine::InputScript> script;
    if (!stickrun::loadInputScript(o, script)) return 2;
    int steps = 0;
    {
        // The inner block ends the runtime before its data folder is removed below.
        stickrun::Runtime runtime(o, false);
        runtime.addSystem(std::make_unique<ScriptInput>(std::move(script)));
        auto recorder = std::make_unique<Recorder>(runtime.world());
        // The runtime takes ownership of the recorder, so this plain pointer serves to reach the
        // trace afterwards, and must not be used once the runtime is gone.
        Recorder* r = recorder.get();
        runtime.addSystem(std::move(recorder));
        if (!runtime.openFirstScene()) return 1;
        // Frames, not physics steps: the default 40 s gives 2400. Rounding keeps a product just
        // under a whole number from losing a frame.
        const int total = static_cast<int>(std::llround(o.seconds * 60.0));
        for (int f = 0; f < total; ++f)
            runtime.frame(1.0f / 60.0f);
        bench::saveTrace(r->trace, out);
        steps = static_cast<int>(r->trace.steps.size());
    }
    std::filesystem::remove_all(dir);
    std::printf("%s: %d physics steps\n", out.c_str(), steps);
    return 0;
}
