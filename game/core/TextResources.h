#pragma once
// Named text resources shipped with the game: "<folder>/<name>.txt". The content sets the folder
// at start-up; tests point it at their own.
#include <optional>
#include <string>
#include <string_view>

namespace Quillo {

class TextResources {
public:
    static void SetFolder(std::string folder);
    static const std::string& folder();
    // The whole text, or nothing when the file is missing or unreadable.
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace Quillo
