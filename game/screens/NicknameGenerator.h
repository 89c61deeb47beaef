#pragma once
// Names for the made-up versus opponent, read once from the "nicknames" text resource (one per line).
#include <string>
#include <vector>

namespace Quillo {

class NicknameGenerator {
public:
    // Shown when the resource is missing or holds no name.
    static constexpr const char* kFallbackNickname = "Challenger";

    static const std::vector<std::string>& NickNames();
    // (Re)reads the resource: blank lines are skipped, a trailing carriage return is dropped.
    static void Init();
    static std::string GetRandomNickname();

private:
    static inline std::vector<std::string> m_nicknames;
    static inline bool m_initialized = false;
};

}  // namespace Quillo
