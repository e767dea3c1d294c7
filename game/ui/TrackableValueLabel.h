#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/animation/TweenSugar.h"
#include "game/core/TrackableValue.h"

#include <glm/vec3.hpp>
#include <sstream>
#include <string>

namespace Zemra {

/// Shows an observable value; changes after the first tenth of a second punch the icon.
template <class T> class TrackableValueLabel : public engine::Component {
  public:
    engine::Ref<engine::TextLabel> _label;
    engine::Ref<engine::Transform> _icon; ///< required

    /// @return the value shown
    virtual TrackableValue<T>& Trackable() = 0;
    /// @return the text of a value (its ordinary text form by default)
    virtual std::string ValueToText(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    void onEnable() override {
        _trackable = &Trackable();
        _iconOriginalLocalScale = _icon->localScale();
        _timeSinceStart = float(engine::Time::time());
        engine::Ref<TrackableValueLabel> self(this);
        _token = _trackable->Changed.Subscribe([self](T v) {
            if (auto* l = self.get()) l->Redraw(v);
        });
        Redraw(_trackable->Value());
    }
    void onDisable() override {
        if (_trackable) _trackable->Changed.Unsubscribe(_token);
        _trackable = nullptr;
    }
    bool wantsTicks() const override { return false; }

    /// Write the text; after the first 0.1 s of game time also reset the icon's scale and punch it.
    void Redraw(T value) {
        _label->text = ValueToText(value);
        if (float(engine::Time::time()) - _timeSinceStart < 0.1f) return;
        engine::Transform& icon = *_icon;
        icon.setLocalScale(_iconOriginalLocalScale);
        Utilities::TweenSugar::PunchUI(icon);
    }

  protected:
    TrackableValue<T>* _trackable = nullptr; ///< while enabled
    float _timeSinceStart = 0.0f;
    glm::vec3 _iconOriginalLocalScale{1.0f};

  private:
    typename GuardedEvent<T>::Token _token = 0;
};

} // namespace Zemra
