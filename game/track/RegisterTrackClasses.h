#pragma once

namespace Zemra::Gameplay {
/// Register the track objects (melting zones, heaps, logs, the finish line, player triggers, collectables,
/// spawners and randomisers) and the
/// level checks they need. Registers the gameplay classes first. Safe to call more than once.
void RegisterTrackClasses();
} // namespace Zemra::Gameplay
