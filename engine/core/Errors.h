#pragma once
// The few exception types of the engine and the game.

#include <stdexcept>
#include <string>

namespace engine {

/// Dereferencing an empty or stale reference (Ref::require and its operators).
class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// An operation used in a way it does not allow (fixed message, state unchanged); for example
/// World::current() with no world, or a transform made a child of its own descendant.
class InvalidOperationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A required argument that is missing.
class ArgumentMissingError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

/// A malformed or unknown asset entry: the message names the file, the place and what was expected.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
