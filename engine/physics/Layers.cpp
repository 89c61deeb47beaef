/*
 * Keeps one shared table of layer names, in which an empty string marks a free slot. Adding,
 * renaming and mask building all look names up through NameToLayer, and that check keeps a name
 * from landing in two slots.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, Layers::kCount> MakeDefaults() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "Animal";
    names[2] = "StackPart";
    names[3] = "Background";
    return names;
}

// Built on the first call, so static initialisers in other files can already use layer names.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = MakeDefaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this test an empty name would match the first free
    // one, slot 4 with the defaults.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int Layers::Add(std::string_view name) {
    if (name.empty()) {
        Log::Error("Layers - a layer needs a name");
        return -1;
    }
    // Looking first makes repeated calls harmless: the same name gets the same slot back.
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("Layers - no free layer for '" + std::string(name) + "'");
    return -1;
}

bool Layers::Set(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers - layer " + std::to_string(layer) + " is out of range");
        return false;
    }
    // A slot's own name passes, so repeating a Set succeeds. An empty name is never found, so it
    // clears the slot and Add can hand it out again.
    if (int existing = NameToLayer(name); existing >= 0 && existing != layer) {
        Log::Error("Layers - '" + std::string(name) + "' already names layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

// "Animal" and "Background" give 2 | 8 = 10; if no name is known the mask is 0, which selects no
// layer.
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("Layers - unknown layer '" + std::string(n) + "'");
            continue;
        }
        mask |= MaskOf(layer);
    }
    return mask;
}

void Layers::ResetToDefaults() { Names() = MakeDefaults(); }

}  // namespace engine
