#pragma once
// The save file's outer layer: one string object in the .NET binary serialization format
// (stream header, string record, end record). Only that exact shape is accepted on reading,
// so anything else in the file counts as a failed load rather than a half-understood one.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::io {

class NrbfString {
public:
    struct DecodeResult {
        bool ok = false;
        std::string text;   // the string's bytes (UTF-8 is not checked here) when ok
        std::string error;  // what was wrong, with the byte offset, when not ok

        explicit operator bool() const { return ok; }
    };

    // Longest string the 31-bit length prefix can describe.
    static constexpr std::size_t kMaxLength = 0x7FFFFFFF;

    // Throws std::length_error when text is longer than kMaxLength.
    static std::string Encode(std::string_view text);
    static DecodeResult Decode(std::string_view bytes);
};

}  // namespace engine::io
