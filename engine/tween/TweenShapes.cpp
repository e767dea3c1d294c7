/*
 * Turns a progress value into a jump height, a punch offset or a shake offset. Jumps and punches
 * are closed formulas, while a shake first draws random corner points with shakePoints, and
 * shakeOffset then interpolates between them. Randomness is spent only on drawing the points, so
 * replaying one list gives the same motion.
 */
#include "TweenShapes.h"

#include "engine/random/Random.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

glm::vec3 randomUnitVector() {
    const float z = Random::range(-1.0f, 1.0f);
    const float phi = Random::range(0.0f, kTwoPi);
    // z and phi drawn evenly spread the directions evenly over the sphere; the max keeps rounding
    // from putting a negative number under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// A random unit vector at right angles to the unit vector d.
glm::vec3 randomPerpendicular(const glm::vec3& d) {
    // A helper nearly parallel to d would give a cross product close to zero, which cannot be
    // normalized.
    const glm::vec3 helper = std::abs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 a = glm::normalize(glm::cross(d, helper));
    const glm::vec3 b = glm::cross(d, a);
    const float psi = Random::range(0.0f, kTwoPi);
    return a * std::cos(psi) + b * std::sin(psi);
}

// The direction restricted to the axes that shake, rescaled to unit length when it can be.
glm::vec3 masked(const glm::vec3& d, const glm::vec3& strength) {
    const glm::vec3 m(strength.x != 0.0f ? d.x : 0.0f, strength.y != 0.0f ? d.y : 0.0f,
                      strength.z != 0.0f ? d.z : 0.0f);
    const float len = glm::length(m);
    return len > 1e-6f ? m / len : m;
}

} // namespace

float jumpArc(float p, float power, int jumps) {
    if (!(p > 0.0f) || p >= 1.0f) return 0.0f;
    const float s = p * static_cast<float>(std::max(1, jumps));
    // With p = 0.25 and two jumps, s and f are both 0.5 and the height is the full power.
    const float f = s - std::floor(s);
    return power * 4.0f * f * (1.0f - f);
}

glm::vec3 punchOffset(const glm::vec3& punch, float p, int vibrato, float elasticity) {
    if (!(p > 0.0f) || p >= 1.0f) return glm::vec3(0.0f);
    const float wave = std::sin(kTwoPi * static_cast<float>(std::max(1, vibrato)) * p);
    const float lobe = wave >= 0.0f ? wave : wave * std::clamp(elasticity, 0.0f, 1.0f);
    return punch * ((1.0f - p) * lobe);
}

std::vector<glm::vec3> shakePoints(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    const int count = std::max(1, vibrato);
    const float maxTurn = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(count) + 2);
    points.emplace_back(0.0f);
    glm::vec3 dir = randomUnitVector();
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            const glm::vec3 axis = randomPerpendicular(dir);
            const float turn = Random::range(-maxTurn, maxTurn);
            // dir stays unmasked, so the next perpendicular starts from a unit vector even when
            // some axes do not shake.
            dir = glm::normalize(glm::angleAxis(turn, axis) * -dir);
        }
        // With count 4 the sizes are 0.8, 0.6, 0.4 and 0.2, leading into the closing zero.
        const float size = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count + 1) : 1.0f;
        points.push_back(strength * masked(dir, strength) * size);
    }
    points.emplace_back(0.0f);
    return points;
}

glm::vec3 shakeOffset(const std::vector<glm::vec3>& points, float p) {
    if (points.size() < 2 || !(p > 0.0f) || p >= 1.0f) return glm::vec3(0.0f);
    const float s = p * static_cast<float>(points.size() - 1);
    // Rounding may bring s up to the last index; the cap keeps i + 1 inside the list.
    const auto i = std::min(static_cast<std::size_t>(s), points.size() - 2);
    const float f = s - static_cast<float>(i);
    return points[i] * (1.0f - f) + points[i + 1] * f;
}

} // namespace engine
