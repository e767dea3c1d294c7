#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Zemra {

/// Gives the text labels on its object a random phrase each.
class RandomPhraseLabel : public engine::Component {
  public:
    std::vector<std::string> _phrases;

    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
