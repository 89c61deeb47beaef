/*
 * Reads the opponents' nicknames from a text resource on first use and keeps them in a shared list
 * for later random picks.
 */
#include "game/screens/NicknameGenerator.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/screens/ScreenRandom.h"
#include "game/core/TextResources.h"

namespace Quillo {

const std::vector<std::string>& NicknameGenerator::NickNames() {
    // Init sets the flag even when the load fails, so a missing resource is tried and warned about
    // once, not on each draw.
    if (!m_initialized) Init();
    return m_nicknames;
}

void NicknameGenerator::Init() {
    m_nicknames.clear();
    m_initialized = true;
    const std::optional<std::string> text = TextResources::Load("nicknames");
    if (text) {
        std::size_t start = 0;
        // The last line counts without a closing newline: for "Ann\nBob" the second pass ends at
        // 7, start becomes 8 and the loop stops.
        while (start <= text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) end = text->size();
            std::string name = text->substr(start, end - start);
            if (!name.empty() && name.back() == '\r') name.pop_back();
            // A blank line would show an opponent without a name.
            if (name.find_first_not_of(" \t") != std::string::npos) m_nicknames.push_back(std::move(name));
            start = end + 1;
        }
    }
    if (m_nicknames.empty()) {
        engine::Log::Warning(std::string("NicknameGenerator - no nicknames in the \"nicknames\" resource; using ") +
                             kFallbackNickname);
    }
}

std::string NicknameGenerator::GetRandomNickname() {
    const std::vector<std::string>& names = NickNames();
    if (names.empty()) return kFallbackNickname;
    return names[static_cast<std::size_t>(ScreenRandom().Range(0, static_cast<int>(names.size())))];
}

}  // namespace Quillo
