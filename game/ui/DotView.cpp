/*
 * Mirrors a subclass's tracked integer in the child dots, from enable to disable. The dots are
 * collected before the first Redraw, which needs them.
 */
#include "game/ui/DotView.h"

#include "engine/core/SceneObject.h"
#include "game/ui/Dot.h"

namespace Zemra {

void DotView::onEnable() {
    _dots.clear();
    for (Dot* d : gameObject().getComponentsInChildren<Dot>())
        _dots.emplace_back(d);
    _trackable = &Trackable();
    engine::Ref<DotView> self(this);
    _token = _trackable->Changed.Subscribe([self](int v) {
        if (auto* view = self.get()) view->Redraw(v);
    });
    // Draws the present value without waiting for a change.
    Redraw(_trackable->Value());
}

void DotView::onDisable() {
    if (_trackable) _trackable->Changed.Unsubscribe(_token);
    _trackable = nullptr;
}

void DotView::Redraw(int count) {
    for (const auto& d : _dots)
        if (Dot* dot = d.get()) dot->SetIsFilled(false);
    // A count of 5 with three dots fills three; zero or less fills none.
    for (std::size_t i = 0; i < _dots.size() && int(i) < count; ++i)
        if (Dot* dot = _dots[i].get()) dot->SetIsFilled(true);
}

} // namespace Zemra
