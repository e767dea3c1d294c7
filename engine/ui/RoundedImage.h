#pragma once
// A UI image with rounded corners, one radius per corner, cut by a distance function (anti-aliased).

#include "engine/ui/UiImage.h"

#include <glm/vec4.hpp>

namespace engine {

/// The shape of a rounded image, read and written as one value.
struct ShapeSettings {
    glm::vec4 cornerRadii{0.0f}; ///< reference pixels: top-left, top-right, bottom-right, bottom-left
};

class RoundedImage : public UiImage {
  public:
    /// @return the shape as one value
    ShapeSettings shapeSettings() const { return shape_; }
    /// Replace the shape; negative radii count as 0.
    void setShapeSettings(const ShapeSettings& shape) {
        shape_.cornerRadii = glm::max(shape.cornerRadii, 0.0f);
    }

    CornerRadii cornerRadii() const override {
        return {shape_.cornerRadii.x, shape_.cornerRadii.y, shape_.cornerRadii.z, shape_.cornerRadii.w};
    }

  private:
    friend void registerUiClasses();
    ShapeSettings shape_;
};

} // namespace engine
