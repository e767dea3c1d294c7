/*
 * Draws random values from the engine's generator and offers rounding and tolerance comparisons.
 * Integers, signs and box points are all built on the float Random, so each number costs one draw,
 * and adding or reordering calls changes what later callers get from the same seed.
 */
#include "game/utilities/ZMath.h"

#include "engine/random/Random.h"

#include <climits>
#include <cmath>

namespace Zemra::Utilities {

float ZMath::Random(float min, float max) {
    return engine::Random::range(min, max);
}
float ZMath::RandomByAmplitude(float a) {
    return Random(-a, a);
}

int ZMath::Random(int min, int max) {
    // For Random(0, 3), draws up to 0.5 give 0 and draws from 0.5 to 1.5 give 1, so 0 and 3 each
    // come up about one time in six, 1 and 2 one in three.
    return Round(Random(static_cast<float>(min), static_cast<float>(max)));
}

int ZMath::RandomSign() {
    return Random(0.0f, 1.0f) > 0.5f ? 1 : -1;
}

glm::vec3 ZMath::RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b) {
    // Separate statements fix the order of the draws, so the same generator state gives the same
    // point.
    float x = Random(a.x, b.x);
    float y = Random(a.y, b.y);
    float z = Random(a.z, b.z);
    return {x, y, z};
}

glm::vec3 ZMath::RandomPointInsideBox(float x, float y, float z, bool includeNegative) {
    // m scales the lower corner: with x = 2 the range starts at -2 when m is 1 and at 0 when m is
    // 0.
    float m = includeNegative ? 1.0f : 0.0f;
    return RandomPointInsideBox(glm::vec3(-m * x, -m * y, -m * z), glm::vec3(x, y, z));
}

glm::vec3 ZMath::RandomPointInsideBox(float a, bool includeNegative) {
    return RandomPointInsideBox(a, a, a, includeNegative);
}
glm::vec3 ZMath::RandomPointInsideBox2D(float a, bool includeNegative) {
    return RandomPointInsideBox(a, a, 0, includeNegative);
}

float ZMath::RandomFloat(const glm::vec2& range) {
    return Random(range.x, range.y);
}

int ZMath::RandomInt(const glm::vec2& range) {
    // A range of (-1.7, 2.9) becomes Random(-1, 2).
    return Random(static_cast<int>(std::trunc(range.x)), static_cast<int>(std::trunc(range.y)));
}

int ZMath::Round(float value) {
    // nearbyint rounds halves to even in the default rounding mode.
    double r = std::nearbyint(static_cast<double>(value));
    // Converting an out-of-range double to int is undefined, so the result saturates. The negated
    // test also catches NaN, which gives INT_MIN.
    if (!(r >= INT_MIN)) return INT_MIN;
    if (!(r <= INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

bool ZMath::Almost(float a, float b, float tolerance) {
    return std::fabs(a - b) < tolerance;
}
bool ZMath::AlmostZero(float a, float tolerance) {
    return std::fabs(a) < tolerance;
}
bool ZMath::Almost(const glm::vec3& a, const glm::vec3& b, float threshold) {
    // This compares the straight-line distance, not each axis: offsets of 0.008 on two axes give
    // about 0.0113 and fail the default threshold.
    return AlmostZero(glm::length(a - b), threshold);
}
glm::vec3 ZMath::Multiply(const glm::vec3& a, const glm::vec3& b) {
    return a * b;
}

} // namespace Zemra::Utilities
