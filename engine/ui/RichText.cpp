/*
 * Splits marked-up text into runs of uniform style in a single pass. Parse gathers characters in a
 * pending buffer and flushes it as a run whenever a recognised tag is about to change the bold
 * depth or the colour stack. Strip joins the text of those runs, so both agree on what counts as a
 * tag.
 */
#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    glm::vec4 c(1.0f);
    // Reads one digit pair per channel: "#FF8000" gives 1, 128/255 and 0, and alpha keeps its
    // initial 1 when only six digits are present.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i + 1]), lo = hex.size() > i + 2 ? HexDigit(hex[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

std::vector<TextRun> RichText::Parse(std::string_view s) {
    std::vector<TextRun> runs;
    int boldDepth = 0;
    std::vector<glm::vec4> colors;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run{std::move(pending), boldDepth > 0, std::nullopt};
        if (!colors.empty()) run.color = colors.back();
        // Neighbours of equal style are merged, so "a<b></b>b" yields the single run "ab".
        if (!runs.empty() && runs.back().bold == run.bold && runs.back().color == run.color) {
            runs.back().text += run.text;
        } else {
            runs.push_back(std::move(run));
        }
        pending.clear();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                bool consumed = true;
                if (tag == "b") {
                    // Flushing comes before the depth changes, because a run takes its style from
                    // the state at flush time.
                    flush();
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else if (tag.starts_with("color=")) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        consumed = false;
                    }
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else {
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the current character becomes literal, even after a rejected tag, so scanning
        // resumes right behind it: "<<b>" keeps the first "<" and still opens bold.
        pending += s[i];
        ++i;
    }
    // Emits the text after the last tag, styled by whatever is still open.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const TextRun& r : Parse(markup)) out += r.text;
    return out;
}

}  // namespace engine::ui
