#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/TrackableValue.h"

#include <vector>

namespace Zemra {

class Dot;

/// A row of dots showing a count: the first `count` are filled.
class DotView : public engine::Component {
  public:
    /// @return the count shown
    virtual TrackableValue<int>& Trackable() = 0;
    /// Fill the first `count` dots (at most all) and empty the rest.
    void Redraw(int count);

    void onEnable() override;
    void onDisable() override;
    bool wantsTicks() const override { return false; }

  protected:
    std::vector<engine::Ref<Dot>> _dots;

  private:
    TrackableValue<int>* _trackable = nullptr;
    GuardedEvent<int>::Token _token = 0;
};

} // namespace Zemra
