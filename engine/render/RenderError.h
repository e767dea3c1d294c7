#pragma once
// The one error type of engine/render.

#include <stdexcept>

namespace engine {

/// A rendering resource that cannot be made (bad mesh or image file, GL failure) or a misuse of the
/// renderer (a stale handle). The message names the file and the place where there is one.
class RenderError : public std::runtime_error {
  public:
    /// An error with this message.
    using std::runtime_error::runtime_error;
};

} // namespace engine
