/*
 * Checks an image, copies it and hands the copy to stb_image_write as a four-channel PNG; the
 * public functions differ in whether alpha is forced to 255 and in where the pixels come from.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

bool Write(const std::string& path, const Image& image, bool opaque) {
    // stbi_write_png reads width x height x 4 bytes, so a shorter buffer would be read past its
    // end: 2x3 needs exactly 24.
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        Log::Error("Screenshot - no image to write to " + path);
        return false;
    }
    // A copy, since the caller's image is const and its alpha may be overwritten below.
    std::vector<std::uint8_t> px = image.pixels;
    if (opaque) {
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, px.data(), image.width * 4)) {
        Log::Error("Screenshot - could not write " + path);
        return false;
    }
    return true;
}

}  // namespace

bool Screenshot::WritePng(const std::string& path, const Image& image) { return Write(path, image, true); }

bool Screenshot::WritePngWithAlpha(const std::string& path, const Image& image) { return Write(path, image, false); }

bool Screenshot::CaptureScreen(const std::string& path) {
    Image img;
    if (!RenderSystem::Get().ReadPixels(nullptr, img)) {
        Log::Error("Screenshot - the " + RenderSystem::Get().backend().name() + " renderer has no pixels to save");
        return false;
    }
    return WritePng(path, img);
}

}  // namespace engine
