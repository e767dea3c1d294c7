#pragma once
// A shared maximum of health points (a settings asset referenced by name, e.g. resources/BoxHealth).

#include <cstdint>

namespace Zemra {

/// One asset gives many objects the same maximum.
class HealthData {
  public:
    std::int32_t maxPoints = 0;
};

} // namespace Zemra
