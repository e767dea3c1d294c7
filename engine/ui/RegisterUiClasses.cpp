/*
 * Describes the UI components to the class registry, so that their fields can be set by name from
 * JSON. Most fields are bound straight to a member pointer, while fillAmount and cornerRadii go
 * through a lambda that checks the value before storing it. A class that names a base is
 * registered after that base: Graphic, then Image, then RoundedImage, and likewise TextLabel
 * before Text and WorldText. The names given here are what data refers to, and they can differ
 * from the C++ names.
 */
#include "engine/ui/RegisterUiClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace engine {

void registerUiClasses() {
    ClassBuilder<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    ClassBuilder<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
    ClassBuilder<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    ClassBuilder<Graphic>("Graphic", true)
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("raycastWhenTransparent", &Graphic::raycastWhenTransparent);
    // Data says "Image" for the C++ class UiImage, and RoundedImage below names its base by that
    // same string.
    ClassBuilder<UiImage>("Image")
        .base("Graphic")
        .field("sprite", &UiImage::sprite)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field(FieldInfo{"fillAmount", [](void* object, const Json& value, ReadContext& ctx) {
                             // Read into a local first, so that a refused value never reaches the
                             // object.
                             float amount = 0;
                             readValue(value, amount, ctx);
                             // Written as a negated range test so that NaN, for which both
                             // comparisons are false, is refused as well.
                             if (!(amount >= 0.0f && amount <= 1.0f))
                                 throw FieldError("expected a fill amount between 0 and 1, found " +
                                                  value.dump());
                             // The cast from void* checks nothing: object has to point at a
                             // UiImage.
                             static_cast<UiImage*>(object)->fillAmount_ = amount;
                         }});
    ClassBuilder<RoundedImage>("RoundedImage")
        .base("Image")
        .field(FieldInfo{"cornerRadii", [](void* object, const Json& value, ReadContext& ctx) {
                             glm::vec4 radii(0.0f);
                             readValue(value, radii, ctx);
                             // A negative radius in data is an error here, whereas
                             // RoundedImage::setShapeSettings turns it into 0. One bad corner
                             // refuses all four.
                             if (radii.x < 0 || radii.y < 0 || radii.z < 0 || radii.w < 0)
                                 throw FieldError("expected four corner radii of 0 or more, found " +
                                                  value.dump());
                             // Stored in the order top-left, top-right, bottom-right, bottom-left,
                             // which cornerRadii() relies on.
                             static_cast<RoundedImage*>(object)->shape_.cornerRadii = radii;
                         }});
    ClassBuilder<TextLabel>("TextLabel", true)
        .base("Graphic")
        .field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("bold", &TextLabel::bold)
        .field("alignment", &TextLabel::alignment)
        .field("wrap", &TextLabel::wrap)
        .field("richText", &TextLabel::richText)
        .field("lineSpacing", &TextLabel::lineSpacing)
        .field("outlineColor", &TextLabel::outlineColor)
        .field("outlineWidth", &TextLabel::outlineWidth)
        .field("shadowColor", &TextLabel::shadowColor)
        .field("shadowOffset", &TextLabel::shadowOffset);
    // UiText has no fields of its own, so it only names its base.
    ClassBuilder<UiText>("Text").base("TextLabel");
    ClassBuilder<WorldText>("WorldText").base("TextLabel").field("width", &WorldText::width);
    // The stored value is read as written; value() keeps it inside the bounds, whatever the field order.
    ClassBuilder<Slider>("Slider")
        .field(makeField<Slider>("value", &Slider::value_))
        .field(makeField<Slider>("minValue", &Slider::minValue_))
        .field(makeField<Slider>("maxValue", &Slider::maxValue_))
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("fillRect", &Slider::fillRect);
}

} // namespace engine
