#pragma once

#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"
#include "game/core/TrackableValue.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Zemra {

// keys of keyless containers
/// The save key of every DataContainer<int> built without a key (the level-start counter).
inline constexpr const char* KeylessIntContainerKey = "Zemra::DataContainer<int>";
/// The save key of every DataContainer<float> built without a key (the money).
inline constexpr const char* KeylessFloatContainerKey = "Zemra::DataContainer<float>";

/// What a value read from the save store must be for the game to use it. Integers the game keeps are
/// counts (levels started, launches), and floats are amounts (money): a negative count or a non-finite
/// amount in the file reads as the container's default, with an error.
template <class T> struct StoredValueCheck {
    static bool Accepts(const T&) { return true; }
    static constexpr const char* Expected = "a value";
};
template <> struct StoredValueCheck<int> {
    static bool Accepts(int value) { return value >= 0; }
    static constexpr const char* Expected = "a count of 0 or more";
};
template <> struct StoredValueCheck<float> {
    static bool Accepts(float value) { return std::isfinite(value); }
    static constexpr const char* Expected = "a finite number";
};

namespace detail {
/// Start a write of the key. @return its serial number among writes of that key
std::uint64_t BeginStoredWrite(const std::string& key);
/// @return the serial of the latest write of the key that has begun
std::uint64_t LatestStoredWrite(const std::string& key);
/// Log that the stored value under key is not what the check expects and the default is used.
void ReportRejectedStoredValue(const std::string& key, const std::string& found, const char* expected,
                               const std::string& fallback);
std::string DescribeStoredValue(int value);
std::string DescribeStoredValue(float value);
std::string DescribeStoredValue(bool value);
std::string DescribeStoredValue(const std::string& value);
} // namespace detail

/// A TrackableValue kept in the save store under a key: reads load from the store, writes raise Changed
/// (by the in-memory rule of TrackableValue) and then save. Every container object reads the store, so
/// two containers on one key always agree on reads.
template <engine::StorableValue T> class DataContainer : public TrackableValue<T> {
  public:
    /// A container of the value under key; reads give defaultValue while the key is absent.
    DataContainer(std::string key, T defaultValue)
        : _key(std::move(key)), _defaultValue(std::move(defaultValue)) {
        this->Changed.SetName("Changed of \"" + _key + "\"");
    }
    /// A container under the one key that all keyless containers of T share (KeylessIntContainerKey or
    /// KeylessFloatContainerKey).
    explicit DataContainer(T defaultValue) requires(std::is_same_v<T, int> || std::is_same_v<T, float>)
        : DataContainer(KeylessKey(), std::move(defaultValue)) {}

    /// @return the key that keyless containers of T share
    static const char* KeylessKey() requires(std::is_same_v<T, int> || std::is_same_v<T, float>) {
        if constexpr (std::is_same_v<T, int>)
            return KeylessIntContainerKey;
        else
            return KeylessFloatContainerKey;
    }

    // the value
    /// @return the stored value, or the default while the key is absent. A stored value that
    /// StoredValueCheck refuses (or of another type) gives the default, with an error naming the key.
    T Value() const override {
        engine::SaveStore& store = engine::Stores::saves();
        if (!store.hasKey(_key)) return _defaultValue;
        const T stored = store.template load<T>(_key, _defaultValue);
        if (StoredValueCheck<T>::Accepts(stored)) return stored;
        detail::ReportRejectedStoredValue(_key, detail::DescribeStoredValue(stored),
                                          StoredValueCheck<T>::Expected,
                                          detail::DescribeStoredValue(_defaultValue));
        return _defaultValue;
    }
    /// Raise Changed first when the value differs from the last one written through this object, then
    /// save it, whatever the subscribers did (a throwing subscriber is logged). Subscribers therefore get
    /// the new value with the event while a read inside it still gives the previous one. When a subscriber
    /// writes the same key again, that later write is the one that stays in the store.
    void SetValue(const T& newValue) override {
        const std::uint64_t write = detail::BeginStoredWrite(_key);
        TrackableValue<T>::SetValue(newValue);
        if (detail::LatestStoredWrite(_key) == write) engine::Stores::saves().save(_key, newValue);
    }
    /// Set the in-memory value without an event, then write it: it is saved, and no event is raised since
    /// the in-memory value is already equal.
    void Init(const T& newValue) override {
        TrackableValue<T>::Init(newValue);
        SetValue(newValue);
    }

    // the stored entry
    /// @return true when nothing is stored under the key (reads give the default)
    bool IsEmpty() const { return !engine::Stores::saves().hasKey(_key); }
    /// Delete the key from the save store.
    void Clear() { engine::Stores::saves().deleteKey(_key); }

    const std::string& Key() const { return _key; }
    const T& DefaultValue() const { return _defaultValue; }

  private:
    std::string _key;
    T _defaultValue;
};

} // namespace Zemra
