/*
 * Keeps colour keys sorted by time, which evaluate relies on to find the neighbours of t, and
 * reads them from JSON, replacing the old keys only if the whole value is valid.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientColorKey> keys) {
    setColorKeys(std::move(keys));
}

void Gradient::setColorKeys(std::vector<GradientColorKey> keys) {
    for (auto& k : keys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    // Stable, so keys sharing a time keep their given order and form a hard colour step.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

glm::vec4 Gradient::evaluate(float t) const {
    if (keys_.empty()) return glm::vec4(1);
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys_.front().time) return keys_.front().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const GradientColorKey& a = keys_[i - 1];
        const GradientColorKey& b = keys_[i];
        // The first key at or after t ends the blend: with keys at 0.2 and 0.6, t = 0.3 mixes in a
        // quarter of the second colour.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span <= 0 ? b.color : glm::mix(a.color, b.color, (t - a.time) / span);
        }
    }
    return keys_.back().color;
}

void Codec<Gradient>::read(const Json& j, Gradient& out, ReadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a gradient {\"colorKeys\": [...]}, found " + jsonKind(j));
    std::vector<GradientColorKey> keys;
    // Errors clear this flag instead of returning, so one read reports several problems. An object
    // without colorKeys stays valid and leaves the gradient with no keys.
    bool valid = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.push(it.key());
        if (it.key() != "colorKeys") {
            ctx.error("unknown field \"" + it.key() + "\" of a gradient (known: colorKeys)");
            valid = false;
        } else {
            try {
                readValue(it.value(), keys, ctx);
                // Checked here because setColorKeys would silently clamp the time; the negated
                // test also rejects NaN.
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (!(keys[i].time >= 0.0f && keys[i].time <= 1.0f)) {
                        ctx.push(indexPlace(i));
                        ctx.push("time");
                        ctx.error("expected a time between 0 and 1, found " + std::to_string(keys[i].time));
                        ctx.pop();
                        ctx.pop();
                        valid = false;
                    }
            } catch (const FieldError& e) {
                // Caught inside the loop so the pop below still balances the push and later fields
                // are read.
                ctx.error(e.what());
                valid = false;
            }
        }
        ctx.pop();
    }
    if (valid) out.setColorKeys(std::move(keys));
}

} // namespace engine
