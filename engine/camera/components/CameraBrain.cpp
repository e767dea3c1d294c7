/*
 * Each step updates the virtual cameras, picks the one to follow, and writes its pose, or a blend
 * towards it, to the main rendering camera. live_ is the camera followed now, from_ the one being
 * left, and output_ the last pose produced, which serves as the starting point when a blend is
 * interrupted or the live camera disappears. Poses must be updated before the blend reads them, so
 * the order inside step matters.
 */
#include "engine/camera/components/CameraBrain.h"

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/Assets.h"

#include <filesystem>

namespace engine {

CameraBrain* CameraBrain::current_ = nullptr;

namespace {
std::shared_ptr<const CameraBlends> builtInBlends() {
    static const auto blends = std::make_shared<const CameraBlends>();
    return blends;
}

std::shared_ptr<const CameraBlends> assetBlends() {
    const char* name = "resources/CameraBlends";
    if (!ClassRegistry::find(std::type_index(typeid(CameraBlends)))) CameraBlends::registerClass();
    std::error_code ec;
    // A missing asset is normal and quietly gives the built-in blends; one that fails to load ends
    // with the same defaults.
    if (!std::filesystem::exists(Assets::resolve(name, ".json"), ec)) return builtInBlends();
    if (auto loaded = SettingsAssets::load<CameraBlends>(name)) return loaded; // errors are logged
    return builtInBlends();
}
} // namespace

CameraBrain::CameraBrain() {
    current_ = this;
}

CameraBrain::~CameraBrain() {
    // A newer brain may have taken over current_, and destroying an older one must not clear it.
    if (current_ == this) current_ = nullptr;
}

CameraBrain* CameraBrain::current() {
    return current_;
}

const CameraBlends& CameraBrain::blends() const {
    // Loaded on first use and then kept, unless setBlends supplied a set earlier.
    if (!blends_) blends_ = assetBlends();
    return *blends_;
}

void CameraBrain::setBlends(std::shared_ptr<const CameraBlends> blends) {
    blends_ = blends ? std::move(blends) : builtInBlends();
}

float CameraBrain::blendProgress() const {
    if (!blending_) return 1.0f;
    // 0.5 s into a 2 s blend evaluates the curve at 0.25.
    return blend_.time > 0 ? ease(blend_.ease, blendElapsed_ / blend_.time) : 1.0f;
}

void CameraBrain::sceneUnloading() {
    live_ = {};
    from_ = {};
    blending_ = false;
    // Without a previous output, the next scene's first camera cuts in instead of blending from
    // the old scene.
    hasOutput_ = false;
}

void CameraBrain::afterLateTicks() {
    step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void CameraBrain::step(float scaledDt, float unscaledDt) {
    World& world = World::current();
    std::vector<VirtualCamera*> cameras = world.findAll<VirtualCamera>();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras) {
        c->updatePose(scaledDt);
        // Equal priorities go to the higher enableOrder.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableOrder() > best->enableOrder()))
            best = c;
    }
    // The camera blended away from keeps moving while it lives, even when it is disabled.
    VirtualCamera* from = from_.get();
    // An enabled camera is left out here so that its pose does not advance twice by the same
    // scaledDt.
    if (from && !from->isActiveAndEnabled()) from->updatePose(scaledDt);

    // With no candidate live_ is kept, so its pose still goes out while that camera exists.
    if (best && best != live_.get()) {
        VirtualCamera* previous = live_.get();
        if (previous && hasOutput_) {
            blend_ = blends().find(previous->gameObject().name(), best->gameObject().name());
            if (blending_) {
                from_ = {}; // a change during a blend starts from where the camera is now
                fromPose_ = output_;
            } else {
                from_ = previous;
                fromPose_ = previous->pose();
            }
            blendElapsed_ = 0;
            // With a time of 0 or less no blend starts, and the new camera's pose is output in
            // this same step.
            blending_ = blend_.time > 0;
        } else if (hasOutput_ && !previous) {
            // The live camera vanished: blend from the last pose.
            blend_ = blends().find("*", best->gameObject().name());
            from_ = {};
            fromPose_ = output_;
            blendElapsed_ = 0;
            blending_ = blend_.time > 0;
        } else {
            blending_ = false;
        }
        live_ = best;
    }
    VirtualCamera* live = live_.get();
    if (!live) return; // no virtual camera: the rendering camera stays as it is

    if (blending_) {
        // The step that starts a blend already counts: with 1 s and a 0.1 s frame, the first
        // output is at 0.1 of the time. Unscaled time keeps blends running while the game is
        // paused.
        blendElapsed_ += unscaledDt;
        // If the camera being left is gone, fromPose_ keeps its last value and the blend continues
        // from there.
        if (VirtualCamera* f = from_.get()) fromPose_ = f->pose();
        if (blendElapsed_ >= blend_.time) {
            blending_ = false;
            from_ = {};
            output_ = live->pose();
        } else {
            output_ = blendPoses(fromPose_, live->pose(), blendProgress());
        }
    } else {
        output_ = live->pose();
    }
    // Set even when there is no rendering camera to receive the pose, so later changes can still
    // blend from output_.
    hasOutput_ = true;

    if (Camera* camera = Camera::mainCamera()) {
        camera->transform().setPosition(output_.position);
        camera->transform().setRotation(output_.rotation);
        camera->fieldOfView = output_.fieldOfView;
    }
}

} // namespace engine
