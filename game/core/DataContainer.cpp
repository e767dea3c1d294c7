/*
 * Numbers the writes of each save key, so that DataContainer::SetValue can tell after its
 * subscribers ran whether one of them wrote the key again, and words the error for refused stored
 * values.
 */
#include "game/core/DataContainer.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <unordered_map>

namespace Zemra::detail {
namespace {

std::unordered_map<std::string, std::uint64_t>& WriteSerials() {
    static std::unordered_map<std::string, std::uint64_t> serials;
    return serials;
}

} // namespace

// A key's first write creates its entry at 0 and returns 1. If a subscriber then writes the key,
// that nested write gets 2, and the outer one skips its save.
std::uint64_t BeginStoredWrite(const std::string& key) {
    return ++WriteSerials()[key];
}

// Looks up with find, so that asking about an unwritten key adds no entry.
std::uint64_t LatestStoredWrite(const std::string& key) {
    const auto found = WriteSerials().find(key);
    return found == WriteSerials().end() ? 0 : found->second;
}

void ReportRejectedStoredValue(const std::string& key, const std::string& found, const char* expected,
                               const std::string& fallback) {
    engine::Log::error(
        fmt::format("Save store: the value under \"{}\" is {}, expected {}; the default {} is used", key,
                    found, expected, fallback));
}

std::string DescribeStoredValue(int value) {
    return std::to_string(value);
}

std::string DescribeStoredValue(float value) {
    return fmt::format("{}", value);
}

std::string DescribeStoredValue(bool value) {
    return value ? "true" : "false";
}

std::string DescribeStoredValue(const std::string& value) {
    return "\"" + value + "\"";
}

} // namespace Zemra::detail
