#include "app/Modules.h"

#include "app/Options.h"
#include "app/Runtime.h"
#include "game/utilities/RegisterUtilitiesClasses.h"

namespace stickrun {

void registerModuleClasses() { Zemra::Utilities::RegisterUtilitiesClasses(); }

void openModules(Runtime&, const Options&, bool) {}
void closeModules(Runtime&) {}
void seedOncePerLaunch() {}
void observeStatePushes(std::function<void(const std::string&)>) {}
nlohmann::json storesReport() { return nlohmann::json::object(); }

} // namespace stickrun
