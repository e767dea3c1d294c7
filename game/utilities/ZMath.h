#pragma once
// Seeded randomness and float comparisons on the engine's one generator.

#include <glm/glm.hpp>

namespace Zemra::Utilities {

class ZMath {
  public:
    /// Seed the generator from the persisted seed counter, once per launch after the first scene has
    /// loaded: the counter s goes up by 1 (saved at once) and the seed is trunc(frame time * 1000 * s).
    /// Defined in game_core, which keeps the counter (save key "_seed").
    static void Init();
    /// A float in [min, max], both ends included.
    static float Random(float min, float max);
    /// A float in [-a, a].
    static float RandomByAmplitude(float a);
    /// A float draw in [min, max] rounded to the nearest integer, ties to even: the end values are
    /// half as likely as each inner value.
    static int Random(int min, int max);
    /// +1 when a draw in [0, 1] is greater than 0.5, else -1.
    static int RandomSign();
    /// A point of the box between a and b, drawn x, y, z.
    static glm::vec3 RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b);
    /// A point of [-x, x] x [-y, y] x [-z, z] (or from 0 when includeNegative is false).
    static glm::vec3 RandomPointInsideBox(float x, float y, float z, bool includeNegative = true);
    static glm::vec3 RandomPointInsideBox(float a, bool includeNegative = true);
    /// RandomPointInsideBox(a, a, 0): z is 0, but a third draw is still taken.
    static glm::vec3 RandomPointInsideBox2D(float a, bool includeNegative = true);
    /// A float in [range.x, range.y].
    static float RandomFloat(const glm::vec2& range);
    /// Random(int(range.x), int(range.y)), truncating toward zero.
    static int RandomInt(const glm::vec2& range);
    /// The nearest integer, ties to even (2.5 gives 2, 3.5 gives 4).
    static int Round(float value);
    /// |a - b| < tolerance, strictly, in single precision.
    static bool Almost(float a, float b, float tolerance = 0.01f);
    static bool AlmostZero(float a, float tolerance = 0.01f);
    static bool Almost(const glm::vec3& a, const glm::vec3& b, float threshold = 0.01f);
    /// The component-wise product.
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b);
};

} // namespace Zemra::Utilities
