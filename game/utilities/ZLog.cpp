/*
 * Wraps a message in a colour tag and writes it to the log as information.
 */
#include "game/utilities/ZLog.h"

#include "engine/log/Log.h"

namespace Zemra::Utilities {

void ZLog::PrintColored(const std::string& message, std::string color) {
    // A # anywhere suppresses the prefix: "666666" becomes "#666666", while "#666666" stays as it
    // is.
    if (color.find('#') == std::string::npos) color = "#" + color;
    engine::Log::info("<color=" + color + ">" + message + "</color>");
}

} // namespace Zemra::Utilities
