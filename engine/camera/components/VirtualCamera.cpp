/*
 * Computes a camera's pose in three stages, each working on the result of the one before: framing
 * places it relative to the follow target, aim turns it to the look-at target, and noise shakes
 * it. The damped position carries over between calls and is stored before aim and noise, so shake
 * never feeds back into the following. The noise clock also carries over, while the enable counter
 * is shared by all virtual cameras.
 */
#include "engine/camera/components/VirtualCamera.h"

#include "engine/camera/SmoothNoise.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Starts at 1, so a camera that was never enabled, with order 0, ranks below every one that was.
std::uint64_t nextEnableOrder = 1;

// The exponential makes the result independent of the frame rate: two steps of dt/2 leave the same
// gap as one of dt. With damping 0.5 and dt 0.5, about 63% of the gap is closed.
float approach(float gap, float damping, float dt) {
    if (damping <= 0) return gap;
    return gap * (1.0f - std::exp(-dt / damping));
}
} // namespace

void CameraFraming::describe(Fields<CameraFraming>& f) {
    f.field("cameraDistance", &CameraFraming::cameraDistance)
        .field("screenOffset", &CameraFraming::screenOffset)
        .field("damping", &CameraFraming::damping)
        .field("viewMargin", &CameraFraming::viewMargin);
}

void CameraNoise::describe(Fields<CameraNoise>& f) {
    f.field("amplitudeGain", &CameraNoise::amplitudeGain)
        .field("frequencyGain", &CameraNoise::frequencyGain)
        .field("positionAmplitude", &CameraNoise::positionAmplitude)
        .field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .field("frequency", &CameraNoise::frequency)
        .field("seed", &CameraNoise::seed);
}

void VirtualCamera::onEnable() {
    enableOrder_ = nextEnableOrder++;
}

void VirtualCamera::updatePose(float dt) {
    const glm::quat view = transform().rotation();
    const glm::vec3 right = view * glm::vec3(1, 0, 0), up = view * glm::vec3(0, 1, 0),
                    forward = view * glm::vec3(0, 0, 1);
    // The clamp keeps the tangent positive and finite, since need() divides by it.
    const float tanV = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const glm::ivec2 screen = Screen::size();
    const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
    const float tanH = tanV * aspect;

    glm::vec3 position = transform().position();
    if (Transform* target = follow.get()) {
        const glm::vec3 t = target->position();
        float d = framing.cameraDistance;
        if (Transform* keep = keepInView.get()) {
            // The nearest distance at which the point and its mirror through the target (the near end
            // of a stick whose middle is the target) lie inside the screen less the margin.
            // With the target shown at screen offset s (in screen sizes), a point at (side u, depth f)
            // from it is on screen while |u + 2 s d tan| <= m tan (d + f); solved for d on both sides.
            const glm::vec3 v = keep->position() - t;
            const float m = std::clamp(1.0f - framing.viewMargin, 0.05f, 1.0f);
            auto need = [m](float u, float f, float tan, float s) {
                // Limiting the offset keeps both divisors above zero. With m 0.9, tan 0.577, u 2
                // and f 0, a centred target needs distance 3.85; at s 0.25, s2 is 0.5 and the need
                // grows to about 8.7.
                float s2 = std::clamp(2.0f * s, -0.9f * m, 0.9f * m);
                return std::max((u - m * tan * f) / (tan * (m - s2)), (-u - m * tan * f) / (tan * (m + s2)));
            };
            for (float sign : {1.0f, -1.0f}) {
                float f = sign * glm::dot(v, forward);
                d = std::max(d, need(sign * glm::dot(v, up), f, tanV, framing.screenOffset.y));
                d = std::max(d, need(sign * glm::dot(v, right), f, tanH, framing.screenOffset.x));
            }
        }
        distance_ = d;
        // The camera moves opposite to the offset: at d 10, tanH 1 and offset 0.25 it shifts 5 to
        // the left, half of the half-width there, so the target appears a quarter screen to the
        // right.
        glm::vec3 goal = t - forward * d - right * (framing.screenOffset.x * 2.0f * d * tanH) -
                         up * (framing.screenOffset.y * 2.0f * d * tanV);
        if (!tracking_ || dt <= 0) {
            if (!tracking_) tracked_ = goal;
            tracking_ = true;
        } else {
            // The gap is split along the view axes so that each has its own damping; they are
            // perpendicular, so with no damping the parts add up to the whole gap.
            glm::vec3 gap = goal - tracked_;
            tracked_ += right * approach(glm::dot(gap, right), framing.damping.x, dt) +
                        up * approach(glm::dot(gap, up), framing.damping.y, dt) +
                        forward * approach(glm::dot(gap, forward), framing.damping.z, dt);
        }
        position = tracked_;
    } else {
        // The next target is then framed at once instead of being approached from a stale
        // position.
        tracking_ = false;
        distance_ = 0;
    }

    glm::quat rotation = view;
    if (Transform* aim = lookAt.get()) {
        glm::vec3 dir = aim->position() - position;
        // A target closer than 0.0001 gives no usable direction, so the object's own view stays.
        if (glm::dot(dir, dir) > 1e-8f) {
            dir = glm::normalize(dir);
            // Close to vertical, the usual up would be nearly parallel to dir and leave the roll
            // undefined.
            glm::vec3 worldUp = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            rotation = glm::quatLookAtLH(dir, worldUp);
        }
    }

    // Summing steps, rather than multiplying total time by the frequency, lets the frequency
    // change without a jump in the shake.
    if (dt > 0) noiseTime_ += static_cast<double>(dt) * noise.frequency * noise.frequencyGain;
    if (noise.amplitudeGain != 0.0f) {
        // Each seed takes six channels of its own: seed 2 uses 12 to 17.
        const auto s = static_cast<std::uint32_t>(noise.seed) * 6u;
        const auto nt = static_cast<float>(noiseTime_);
        glm::vec3 n(smoothNoise(s, nt), smoothNoise(s + 1, nt), smoothNoise(s + 2, nt));
        glm::vec3 r(smoothNoise(s + 3, nt), smoothNoise(s + 4, nt), smoothNoise(s + 5, nt));
        position += rotation * (noise.positionAmplitude * n * noise.amplitudeGain);
        glm::vec3 angles = glm::radians(noise.rotationAmplitude * r * noise.amplitudeGain);
        rotation = rotation * glm::angleAxis(angles.y, glm::vec3(0, 1, 0)) *
                   glm::angleAxis(angles.x, glm::vec3(1, 0, 0)) *
                   glm::angleAxis(angles.z, glm::vec3(0, 0, 1));
    }

    pose_.position = position;
    pose_.rotation = glm::normalize(rotation);
    pose_.fieldOfView = fieldOfView;
}

} // namespace engine
