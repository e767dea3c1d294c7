#include "engine/ui/RegisterUiClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace engine {

void registerUiClasses() {
    ClassBuilder<Graphic>("Graphic", true)
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    ClassBuilder<UiImage>("Image").base("Graphic").field(
        FieldInfo{"fillAmount", [](void* object, const Json& value, ReadContext& ctx) {
                      float amount = 0;
                      readValue(value, amount, ctx);
                      if (!(amount >= 0.0f && amount <= 1.0f))
                          throw FieldError("expected a fill amount between 0 and 1, found " + value.dump());
                      static_cast<UiImage*>(object)->fillAmount_ = amount;
                  }});
    // The stored value is read as written; value() keeps it inside the bounds, whatever the field order.
    ClassBuilder<Slider>("Slider")
        .field(makeField<Slider>("value", &Slider::value_))
        .field(makeField<Slider>("minValue", &Slider::minValue_))
        .field(makeField<Slider>("maxValue", &Slider::maxValue_))
        .field("wholeNumbers", &Slider::wholeNumbers);
}

} // namespace engine
