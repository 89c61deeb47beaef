#pragma once
// Named physics layers. A game object's layer is an index 0..31; content names the slots it uses.
// The built-in names are "Default" (0), "Animal" (1), "StackPart" (2) and "Background" (3).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" when the slot is unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names the first free slot and returns it; a name already in use returns its slot. Returns -1
    // (and logs) for an empty name or when all slots are taken.
    static int Add(std::string_view name);
    // Names a given slot (replacing its old name). False (and a log line) when out of range or the
    // name belongs to another slot.
    static bool Set(int layer, std::string_view name);
    // Bit mask of the named layers; unknown names are logged and left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

    // Back to the built-in names only (tests).
    static void ResetToDefaults();
};

}  // namespace engine
