#pragma once
// The facilities and game folders the app is built with. Each new facility hooks in here.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace stickrun {

class Runtime;
struct Options;

/// Register the classes of every facility and game folder.
void registerModuleClasses();
/// Open stores, physics, tweens and (when asked) rendering for a run.
void openModules(Runtime& runtime, const Options& options, bool withRendering);
void closeModules(Runtime& runtime);
/// Seed the generator from the persisted seed counter (once per launch).
void seedOncePerLaunch();
/// Call back with the name of every accepted game-state push.
void observeStatePushes(std::function<void(const std::string& state)> listener);
/// Call back with the asset name of every clip a sound source starts. @return the listener's id
int observeSounds(std::function<void(const std::string& clip)> listener);
void stopObservingSounds(int id);
/// @return the stores' contents by key: {"preferences": {...}, "saves": {...}}
nlohmann::json storesReport();
/// @return the player's money as stored
double moneyReport();
/// @return the multiplier of the level's reward in the loaded scenes (1 when there is none)
double multiplierReport();

} // namespace stickrun
