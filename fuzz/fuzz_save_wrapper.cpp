// The save file's binary wrapper: whatever the bytes, decoding must not misbehave, anything it
// accepts must be exactly what Encode writes, and any payload must come back through it unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/io/NrbfString.h"

using engine::io::NrbfString;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const NrbfString::DecodeResult decoded = NrbfString::Decode(bytes);
    if (decoded.ok) {
        if (NrbfString::Encode(decoded.text) != bytes) __builtin_trap();
    } else if (decoded.error.empty()) {
        __builtin_trap();
    }

    const NrbfString::DecodeResult wrapped = NrbfString::Decode(NrbfString::Encode(bytes));
    if (!wrapped.ok || wrapped.text != bytes) __builtin_trap();
    return 0;
}
