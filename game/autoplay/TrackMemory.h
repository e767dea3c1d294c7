#pragma once
// The track objects of a scene, read once (their boxes, and the components they came from), so that a
// plan needs no search of the world: the items handed out leave out what is gone from the road since
// (pieces picked, heaps smashed, coins and bonuses picked, passengers boarded, anything removed or
// switched off), and put magnet coins where they are now.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/autoplay/TrackItem.h"

#include <vector>

namespace engine {
class World;
}

namespace Zemra::Autoplay {

class TrackMemory {
  public:
    /// Read every track object of the loaded scenes (see TrackReader::Read for what counts).
    void Remember(const engine::World& world);
    /// @return the items still on the road
    std::vector<TrackItem> Items() const;

  private:
    struct Entry {
        TrackItem item;
        engine::Ref<engine::Component> source;
    };
    std::vector<Entry> _entries;
    engine::Ref<engine::Transform> _folder; ///< the player's pieces folder: pieces under it are the stick
};

} // namespace Zemra::Autoplay
