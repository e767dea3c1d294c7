#pragma once
// Coloured log lines (information, not errors).

#include <string>

namespace Zemra::Utilities {

class ZLog {
  public:
    static constexpr const char* BlueColor = "1982c4";
    static constexpr const char* GrayColor = "666666";
    static constexpr const char* YellowColor = "ffca3a";
    static constexpr const char* GreenColor = "8ac926";
    static constexpr const char* Red = "E22121";

    /// Write the info entry "<color=#color>message</color>" ("#" added when missing).
    static void PrintColored(const std::string& message, std::string color);
    static void PrintRed(const std::string& message) { PrintColored(message, Red); }
    static void PrintGray(const std::string& message) { PrintColored(message, GrayColor); }
    static void PrintBlue(const std::string& message) { PrintColored(message, BlueColor); }
};

} // namespace Zemra::Utilities
