#pragma once
// Process-wide registry of the images the UI draws with: font atlases, the sprite atlas, raw images
// given as CPU pixels, and external textures a renderer made (render-to-image). Ids are never reused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

struct UITextureImage {
    std::string name;
    int width = 0;
    int height = 0;
    UITextureFormat format = UITextureFormat::RGBA8;
    // Rows bottom first, tightly packed. Empty while a renderer holds the image on the GPU alone
    // (ReleasePixels); it hands them back when it goes (RestorePixels).
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;         // bumped on every pixel update; re-upload when it changes
    bool external = false;             // pixels live in the renderer; `externalHandle` names them
    std::uint64_t externalHandle = 0;
};

class UITextureRegistry {
public:
    static UITextureId Register(std::string name, UITextureFormat format, int width, int height,
                                std::vector<std::uint8_t> pixels);
    static UITextureId RegisterExternal(std::string name, int width, int height, std::uint64_t handle);
    // Replaces the pixels (same size and format) and bumps the version; false for an unknown id.
    static bool Update(UITextureId id, std::vector<std::uint8_t> pixels);
    // A renderer that has uploaded the image lets go of the CPU copy (the atlases are most of
    // what the UI keeps in memory), and gives it back, unchanged, before it goes away, so that
    // the next renderer can upload it again. The version stays as it was.
    static void ReleasePixels(UITextureId id);
    static bool RestorePixels(UITextureId id, std::vector<std::uint8_t> pixels);
    static void Unregister(UITextureId id);
    // Null for an unknown or unregistered id.
    static const UITextureImage* Find(UITextureId id);
};

}  // namespace engine::ui
