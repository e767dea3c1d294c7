#pragma once
// The one engine-wide seedable random generator. Every random draw of the engine and the game comes
// from here, so that a seeded headless run is the same on every machine.

#include <cstdint>

namespace engine {

/// A process-wide 32-bit Mersenne Twister (std::mt19937), static only; seeded with 0 until seed() is
/// called. Not thread-safe: the game has one thread.
class Random {
  public:
    /// Reseed the generator (the same seed gives the same draws on every machine).
    static void seed(std::uint32_t seed);
    /// @return the seed given last (0 before any seed call)
    static std::uint32_t lastSeed();
    /// @return a float drawn uniformly from [min, max], both ends included; min when min >= max (or
    ///         either is NaN). It takes a value01() draw in every case, so the sequence does not depend
    ///         on the bounds
    static float range(float min, float max);
    /// @return a float drawn uniformly from [0, 1], both ends included, in steps of 2^-24 (one or more
    ///         raw draws: rare ones are rejected to keep the steps equally likely)
    static float value01();
    /// @return a raw 32-bit draw, uniform over every value
    static std::uint32_t next();
};

} // namespace engine
