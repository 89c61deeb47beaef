/*
 * Loads a whole named text file from one folder shared program-wide.
 */
#include "game/core/TextResources.h"

#include <fstream>
#include <sstream>

namespace Quillo {

namespace {
// Built on first call, so it is ready even when used from another file's static initialiser.
std::string& Folder() {
    static std::string folder;
    return folder;
}
}  // namespace

void TextResources::SetFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& TextResources::folder() { return Folder(); }

std::optional<std::string> TextResources::Load(std::string_view name) {
    if (Folder().empty() || name.empty()) return std::nullopt;
    // Binary mode keeps line endings exactly as stored.
    std::ifstream in(Folder() + "/" + std::string(name) + ".txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace Quillo
