/*
 * Plays one clip at a time onto the transforms its tracks name. Playing binds the tracks to their
 * targets and records each target's pose; every update then advances the time and applies the
 * sampled pose, blended from the recorded one while the crossfade lasts.
 */
#include "engine/animation/components/ClipPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ClipPlayer::start() {
    if (playOnStart && clip) play(clip, 0.0f);
}

void ClipPlayer::play(const AnimationClipRef& next, float fade) {
    if (!next) {
        stop();
        return;
    }
    current_ = next;
    time_ = speed < 0.0f ? next->duration() : 0.0f;
    fadeLength_ = std::max(0.0f, fade < 0.0f ? crossfade : fade);
    fadeTime_ = 0.0f;
    playing_ = true;
    // Binding needs current_ set, as the bound tracks point into it, and must come before apply,
    // which would overwrite the pose the fade starts from.
    bind();
    apply(fadeLength_ > 0.0f ? 0.0f : 1.0f);
}

void ClipPlayer::stop() {
    playing_ = false;
}

void ClipPlayer::setTime(float seconds) {
    time_ = seconds;
    if (current_) apply(1.0f);
}

void ClipPlayer::bind() {
    bound_.clear();
    for (const ClipTrack& track : current_->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().find(track.path);
        if (!target) {
            Log::error("The clip \"" + current_.name + "\" animates \"" + track.path + "\", which \"" +
                       gameObject().name() + "\" does not hold; that track is skipped");
            continue;
        }
        bound_.push_back({Ref<Transform>(target), &track, target->localPosition(), target->localRotation(),
                          target->localScale()});
    }
}

void ClipPlayer::apply(float fadeWeight) {
    const float length = current_->duration();
    float t = time_;
    // The second fmod brings negative times into range: with length 2, a time of -0.5 becomes 1.5.
    if (current_->loop && length > 0.0f)
        t = std::fmod(std::fmod(t, length) + length, length);
    else
        t = std::clamp(t, 0.0f, length);
    for (Bound& b : bound_) {
        Transform* target = b.target.get();
        if (!target) continue;
        if (auto p = b.track->positionAt(t))
            target->setLocalPosition(glm::mix(b.fromPosition, *p, fadeWeight));
        if (auto r = b.track->rotationAt(t)) {
            glm::quat from = b.fromRotation;
            if (glm::dot(from, *r) < 0.0f) from = -from;
            target->setLocalRotation(glm::normalize(glm::slerp(from, *r, fadeWeight)));
        }
        if (auto s = b.track->scaleAt(t)) target->setLocalScale(glm::mix(b.fromScale, *s, fadeWeight));
    }
}

void ClipPlayer::update() {
    if (!playing_ || !current_) return;
    const float dt = Time::deltaTime();
    time_ += dt * speed;
    float weight = 1.0f;
    // The fade advances by dt without speed, so it finishes even at speed 0. With a fade of 0.2 s
    // and a dt of 0.05 s, the first weight is 0.25.
    if (fadeTime_ < fadeLength_) {
        fadeTime_ += dt;
        weight = std::min(1.0f, fadeTime_ / fadeLength_);
    }
    const float length = current_->duration();
    const bool ended = !current_->loop && (speed >= 0.0f ? time_ >= length : time_ <= 0.0f);
    apply(weight);
    // A clip shorter than its crossfade keeps playing until the fade is complete, so the pose does
    // not stop partway.
    if (ended && weight >= 1.0f) playing_ = false;
}

} // namespace engine
