/*
 * Checks that a string survives being wrapped in a one-string binary message and read back. The
 * first test compares the encoder's output with bytes written out by hand, so a mistake shared by
 * encoder and decoder still shows. The second sends awkward texts both ways. The last gives the
 * decoder damaged messages and looks for the error that belongs to each fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/NrbfString.h"

using engine::io::NrbfString;

namespace {

// Takes ints so that values from 0x80 up can be listed without narrowing errors, and appends byte
// by byte so zeros are kept.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Seventeen header bytes: a tag at offset 0, then four little-endian 32-bit numbers at 1, 5, 9 and
// 13. The string record starts at 17 and its id at 18. The rejection test patches bytes by these
// offsets.
const std::string kHeader = Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // stream header
                                   0x06, 1, 0, 0, 0});                                                  // string object

}  // namespace

TEST(NrbfString, EncodesTheExactLayoutAtLengthPrefixBoundaries) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Lengths on both sides of the points where the prefix grows. Each prefix byte holds seven
    // bits, lowest group first, and the high bit says another byte follows: 128 is 0 + 1 * 128,
    // hence 0x80 0x01.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {1, Bytes({0x01})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})},
        {2097152, Bytes({0x80, 0x80, 0x80, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const std::string encoded = NrbfString::Encode(text);
        // The extra 1 is the closing 0x0B. A wrong size stops the test here, because substr throws
        // when its start lies past the end.
        ASSERT_EQ(encoded.size(), kHeader.size() + c.prefix.size() + c.length + 1);
        EXPECT_EQ(encoded.substr(0, kHeader.size()), kHeader);
        EXPECT_EQ(encoded.substr(kHeader.size(), c.prefix.size()), c.prefix);
        EXPECT_EQ(encoded.substr(kHeader.size() + c.prefix.size(), c.length), text);
        EXPECT_EQ(encoded.back(), '\x0B');

        const NrbfString::DecodeResult decoded = NrbfString::Decode(encoded);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(NrbfString, RoundTripsAnyBytes) {
    // The wrapper carries bytes: UTF-8, embedded NULs and invalid sequences are the JSON parser's business.
    const std::string texts[] = {R"({"playerName":"Zoë 🐧"})", std::string("a\0b", 3), "\xFF\xFE\x0B"};
    // The explicit length 3 keeps the NUL inside "a\0b". The last text ends in 0x0B, the same byte
    // that closes a message, so the decoder has to go by the length and not search for the end.
    for (const std::string& text : texts) {
        const auto decoded = NrbfString::Decode(NrbfString::Encode(text));
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(NrbfString, RejectsAnythingButOneStringObject) {
    const std::string valid = NrbfString::Encode("{}");  // ... 0x02 '{' '}' 0x0B
    // Changes one byte of a valid message and keeps its size, so a single field is wrong.
    auto with = [&](std::size_t at, int byte) {
        std::string s = valid;
        s[at] = static_cast<char>(byte);
        return s;
    };
    // Puts a handmade length prefix after a good header. No end byte is added; a case that needs
    // one passes it in rest.
    auto lengthThen = [](std::string prefix, std::string rest) { return kHeader + prefix + rest; };
    struct Case {
        const char* name;
        std::string bytes;
        const char* errorFragment;
    };
    // Four 0xFF bytes fill 28 bits. A fifth byte of 0x08 adds 2^31, one more than 31 bits can
    // hold, while 0x07 gives 2^31 - 1, a legal length that fails because no data follows. 0x82
    // 0x00 also means 2, but with a needless second byte.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"header cut short", valid.substr(0, 12), "too short"},
        {"not a stream header", with(0, 0x01), "stream header"},
        {"root id 2", with(1, 2), "root id"},
        {"header id 0", with(5, 0), "header id"},
        {"major version 2", with(9, 2), "major version"},
        {"minor version 1", with(13, 1), "minor version"},
        {"not a string record", with(17, 0x07), "string object"},
        {"object id 2", with(18, 2), "object id"},
        {"no length", kHeader, "inside the length prefix"},
        {"length cut short", lengthThen(Bytes({0x80, 0x80}), ""), "inside the length prefix"},
        {"six-byte length", lengthThen(Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), ""), "longer than 5 bytes"},
        {"length over 31 bits", lengthThen(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08}), ""), "31 bits"},
        {"overlong zero", lengthThen(Bytes({0x80, 0x00}), Bytes({0x0B})), "shortest form"},
        {"overlong two", lengthThen(Bytes({0x82, 0x00}), "{}" + Bytes({0x0B})), "shortest form"},
        {"length past the data", lengthThen(Bytes({0x05}), "{}" + Bytes({0x0B})), "exceeds"},
        {"largest length, no data", lengthThen(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), ""), "exceeds"},
        {"no end record", valid.substr(0, valid.size() - 1), "missing"},
        {"wrong end record", with(valid.size() - 1, 0x0C), "end of message"},
        {"trailing bytes", valid + Bytes({0x00}), "trailing"},
        {"a second message", valid + valid, "trailing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfString::DecodeResult r = NrbfString::Decode(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
    }
}
