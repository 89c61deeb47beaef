#pragma once
// The small rich-text markup texts understand: <b>…</b> and <color=#RRGGBB>…</color> or
// <color=#RRGGBBAA>…</color>, nestable. Anything else that looks like a tag (unknown names, bad colour
// values, a closing tag with nothing open) is kept as literal text; tags left open run to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

struct TextRun {
    std::string text;
    bool bold = false;
    std::optional<glm::vec4> color;  // none: the text's own colour
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view markup);
    // The visible characters only.
    static std::string Strip(std::string_view markup);
    // "#RRGGBB" or "#RRGGBBAA" (hex, either case).
    static std::optional<glm::vec4> ParseColor(std::string_view hex);
};

}  // namespace engine::ui
