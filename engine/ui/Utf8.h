#pragma once
// UTF-8 helpers for texts and text input. Invalid bytes decode as U+FFFD, one per byte.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui::Utf8 {

std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);
std::size_t CodepointCount(std::string_view text);

}  // namespace engine::ui::Utf8
