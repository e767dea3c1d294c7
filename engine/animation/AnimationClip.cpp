/*
 * Reads keyframed clips from JSON and samples them at a time in seconds. The key reader checks the
 * shape of a key, then the track reader checks that its lists run forward in time, which sampling
 * relies on: it finds the key at or before the time by binary search and blends towards the next.
 * Positions and scales blend linearly, while rotations turn Euler degrees into cached quaternions
 * and slerp between them. The clip asset and its two components are also registered here by name.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/components/Animator.h"
#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/ClassRegistry.h"

#include <algorithm>

namespace engine {

namespace {

/// The index of the last key at or before t (keys sorted by time, at least one).
std::size_t keyBefore(const std::vector<ClipKey>& keys, float t) {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    // A time before the first key gives 0 instead of wrapping below zero. Among keys of equal time
    // the last is found: with times 0, 1, 1, 2 and t = 1, upper_bound stops at index 3 and the
    // result is 2.
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

/// The interpolation weight between key i and i + 1 at t, in [0, 1].
float weightBetween(const std::vector<ClipKey>& keys, std::size_t i, float t) {
    if (i + 1 >= keys.size()) return 0.0f;
    float span = keys[i + 1].time - keys[i].time;
    // With keys at 1 s and 3 s, t = 1.5 gives 0.25. A span of zero gives 1, the later key, and
    // avoids dividing by zero.
    return span > 0.0f ? std::clamp((t - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
}

std::optional<glm::vec3> linearAt(const std::vector<ClipKey>& keys, float t) {
    if (keys.empty()) return std::nullopt;
    std::size_t i = keyBefore(keys, t);
    // Outside the keys the nearest end holds, so a single key holds at all times.
    if (i + 1 >= keys.size() || t <= keys.front().time) return keys[t <= keys.front().time ? 0 : i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, weightBetween(keys, i, t));
}

glm::quat fromDegrees(const glm::vec3& euler) {
    // Z first, then X, then Y, about the fixed axes: the engine's Euler convention.
    glm::vec3 r = glm::radians(euler);
    // A quaternion product applies its rightmost factor first, so the Z turn stands last.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void checkForward(const std::vector<ClipKey>& keys, const char* list, ReadContext& ctx) {
    // Equal neighbouring times pass, which lets a value jump at one instant.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) {
            ctx.push(list);
            ctx.push(indexPlace(i));
            ctx.error("expected keys in time order, found " + std::to_string(keys[i].time) + " s after " +
                      std::to_string(keys[i - 1].time) + " s");
            ctx.pop();
            ctx.pop();
        }
}

} // namespace

void Codec<ClipKey>::read(const Json& j, ClipKey& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 4)
        throw FieldError("expected a key [time, x, y, z], found " + jsonKind(j));
    float numbers[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number())
            throw FieldError("expected a key [time, x, y, z] of numbers, found " + jsonKind(j[i]));
        numbers[i] = j[i].get<float>();
    }
    // The negated comparison refuses NaN as well as negative times.
    if (!(numbers[0] >= 0.0f))
        throw FieldError("expected a key time of 0 s or more, found " + std::to_string(numbers[0]));
    out.time = numbers[0];
    out.value = {numbers[1], numbers[2], numbers[3]};
}

float ClipTrack::duration() const {
    float d = 0.0f;
    // The back key is the latest only because the lists are in time order.
    for (const auto* keys : {&position, &rotation, &scale})
        if (!keys->empty()) d = std::max(d, keys->back().time);
    return d;
}

std::optional<glm::vec3> ClipTrack::positionAt(float t) const {
    return linearAt(position, t);
}

std::optional<glm::vec3> ClipTrack::scaleAt(float t) const {
    return linearAt(scale, t);
}

std::optional<glm::quat> ClipTrack::rotationAt(float t) const {
    if (rotation.empty()) return std::nullopt;
    std::size_t i = keyBefore(rotation, t);
    glm::quat a = turnOf(i);
    if (i + 1 >= rotation.size() || t <= rotation.front().time)
        return t <= rotation.front().time ? turnOf(0) : a;
    glm::quat b = turnOf(i + 1);
    if (glm::dot(a, b) < 0.0f) b = -b; // the shorter way round
    return glm::normalize(glm::slerp(a, b, weightBetween(rotation, i, t)));
}

// Converts a key on first use and again when its degrees differ from the cached ones, so a changed
// key is picked up. A changed key count discards the whole cache, and with it any reference
// returned earlier.
const glm::quat& ClipTrack::turnOf(std::size_t i) const {
    if (turns_.size() != rotation.size()) turns_.assign(rotation.size(), Turn{});
    Turn& turn = turns_[i];
    if (!turn.known || turn.degrees != rotation[i].value) {
        turn.degrees = rotation[i].value;
        turn.turn = fromDegrees(turn.degrees);
        turn.known = true;
    }
    return turn.turn;
}

void ClipTrack::describe(Fields<ClipTrack>& f) {
    f.field("path", &ClipTrack::path)
        .field("position", &ClipTrack::position)
        .field("rotation", &ClipTrack::rotation)
        .field("scale", &ClipTrack::scale);
}

void Codec<ClipTrack>::read(const Json& j, ClipTrack& out, ReadContext& ctx) {
    if (!j.is_object())
        throw FieldError("expected a track {\"path\": ..., \"position\": [...]}, found " + jsonKind(j));
    readFields(j, &out, recordFields<ClipTrack>(), ctx, "a clip track");
    checkForward(out.position, "position", ctx);
    checkForward(out.rotation, "rotation", ctx);
    checkForward(out.scale, "scale", ctx);
}

float AnimationClip::duration() const {
    // A set length wins over the keys: with length 1 and keys up to 2 s, the clip ends or wraps at
    // 1 s.
    if (length > 0.0f) return length;
    float d = 0.0f;
    for (const ClipTrack& track : tracks)
        d = std::max(d, track.duration());
    return d;
}

void registerAnimationClasses() {
    // Clip files refer to the class and its fields by these strings, so renaming one breaks
    // existing files.
    SettingsBuilder<AnimationClip>("AnimationClip")
        .field("loop", &AnimationClip::loop)
        .field("length", &AnimationClip::length)
        .field("tracks", &AnimationClip::tracks);
    ClassBuilder<ClipPlayer>("ClipPlayer")
        .field("clip", &ClipPlayer::clip)
        .field("speed", &ClipPlayer::speed)
        .field("crossfade", &ClipPlayer::crossfade)
        .field("playOnStart", &ClipPlayer::playOnStart);
    ClassBuilder<Animator>("Animator").field("defaultClip", &Animator::defaultClip);
}

} // namespace engine
