/*
 * Wraps a text in a fixed 22-byte binary prefix, a variable-length size and a closing byte, and
 * takes it apart again. Encode and Decode share the constants below, so what is written and what
 * is accepted change together. Decode walks the bytes front to back and returns at the first
 * mismatch with the offset in its message. Its early size check is what lets the fixed-offset
 * reads go without bounds checks of their own.
 */
#include "engine/io/NrbfString.h"

#include <cstdint>
#include <fmt/format.h>
#include <stdexcept>

namespace engine::io {
namespace {

constexpr std::uint8_t kStreamHeader = 0x00;
constexpr std::uint8_t kStringObject = 0x06;
constexpr std::uint8_t kEndOfMessage = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kObjectId = 1;

// Everything before the length prefix: header record (17 bytes) and string record start (5 bytes).
constexpr std::size_t kPrefixSize = 22;
constexpr std::size_t kMaxLengthBytes = 5;

// Writes the low byte first whatever the host's byte order; kHeaderId, -1, comes out as four 0xFF
// bytes.
void PutInt32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would otherwise
// sign-extend and set the higher bits. The caller must make sure that at + 3 is inside bytes.
std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

NrbfString::DecodeResult Fail(std::string error) { return {false, {}, std::move(error)}; }

}  // namespace

std::string NrbfString::Encode(std::string_view text) {
    if (text.size() > kMaxLength) throw std::length_error("NrbfString: text longer than 2^31-1 bytes");
    std::string out;
    out.reserve(kPrefixSize + kMaxLengthBytes + text.size() + 1);
    out.push_back(static_cast<char>(kStreamHeader));
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kStringObject));
    PutInt32(out, kObjectId);
    auto n = static_cast<std::uint32_t>(text.size());
    // Writes 7 bits per byte, with the high bit set while more follow: 300 becomes 0xAC 0x02.
    // Lengths below 0x80, zero included, skip the loop and take one byte.
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
    out.append(text);
    out.push_back(static_cast<char>(kEndOfMessage));
    return out;
}

NrbfString::DecodeResult NrbfString::Decode(std::string_view bytes) {
    if (bytes.size() < kPrefixSize) {
        return Fail(fmt::format("stream too short: {} bytes, a string object needs at least {}", bytes.size(),
                                kPrefixSize + 2));
    }
    if (ByteAt(bytes, 0) != kStreamHeader) {
        return Fail(fmt::format("offset 0: record type 0x{:02X}, expected stream header 0x00", ByteAt(bytes, 0)));
    }
    struct Field {
        std::size_t offset;
        std::int32_t expected;
        const char* name;
    };
    static constexpr Field kFields[] = {
        {1, kRootId, "root id"},
        {5, kHeaderId, "header id"},
        {9, kMajorVersion, "major version"},
        {13, kMinorVersion, "minor version"},
    };
    for (const Field& f : kFields) {
        const std::int32_t v = GetInt32(bytes, f.offset);
        if (v != f.expected) return Fail(fmt::format("offset {}: {} is {}, expected {}", f.offset, f.name, v, f.expected));
    }
    if (ByteAt(bytes, 17) != kStringObject) {
        return Fail(fmt::format("offset 17: record type 0x{:02X}, expected string object 0x06", ByteAt(bytes, 17)));
    }
    if (const std::int32_t id = GetInt32(bytes, 18); id != kObjectId) {
        return Fail(fmt::format("offset 18: object id is {}, expected {}", id, kObjectId));
    }

    // 7 bits per byte, low group first. Only the shortest form is accepted so that a
    // decoded file re-encodes to the very same bytes.
    std::size_t pos = kPrefixSize;
    std::uint64_t length = 0;
    for (std::size_t i = 0;; ++i) {
        if (pos >= bytes.size()) return Fail(fmt::format("offset {}: stream ends inside the length prefix", pos));
        const std::uint8_t b = ByteAt(bytes, pos++);
        // The fifth byte lands at bit 28, so it may add only three bits; 0x07 there after four
        // bytes of 0xFF gives 2^31-1, the same limit as kMaxLength.
        if (i == kMaxLengthBytes - 1) {
            if (b & 0x80) return Fail(fmt::format("offset {}: length prefix longer than 5 bytes", pos - 1));
            if (b > 0x07) return Fail(fmt::format("offset {}: length does not fit in 31 bits", pos - 1));
        }
        length |= std::uint64_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            // A final zero byte after others adds nothing: 0x85 0x00 would read as 5, which Encode
            // writes as 0x05. A lone zero byte is the empty string and passes.
            if (i > 0 && b == 0) return Fail(fmt::format("offset {}: length prefix is not in its shortest form", pos - 1));
            break;
        }
    }

    const std::size_t remaining = bytes.size() - pos;
    // Compared before the narrowing cast and before pos + n is formed, so a huge length can
    // neither reach substr nor wrap the sum.
    if (length > remaining) {
        return Fail(fmt::format("offset {}: string length {} exceeds the {} bytes left", kPrefixSize, length, remaining));
    }
    const auto n = static_cast<std::size_t>(length);
    const std::size_t end = pos + n;
    // ByteAt does not check bounds, so this test has to come before the read at end.
    if (end == bytes.size()) return Fail(fmt::format("offset {}: end-of-message record missing", end));
    if (ByteAt(bytes, end) != kEndOfMessage) {
        return Fail(fmt::format("offset {}: record type 0x{:02X}, expected end of message 0x0B", end, ByteAt(bytes, end)));
    }
    if (end + 1 != bytes.size()) {
        return Fail(fmt::format("offset {}: {} trailing bytes after the end-of-message record", end + 1,
                                bytes.size() - end - 1));
    }
    return {true, std::string(bytes.substr(pos, n)), {}};
}

}  // namespace engine::io
