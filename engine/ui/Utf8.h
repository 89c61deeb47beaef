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
// Well-formed UTF-8: no stray or cut bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValid(std::string_view text);

}  // namespace engine::ui::Utf8
