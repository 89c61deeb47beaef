#pragma once
// Writing images to PNG files (screenshots, render-to-image previews).
#include <string>

#include "engine/render/RenderTypes.h"

namespace engine {

class Screenshot {
public:
    // Writes RGBA8 rows top first; alpha is written as 255 (framebuffer alpha is not opacity).
    static bool WritePng(const std::string& path, const Image& image);
    // The same with the image's own alpha kept, for pictures whose alpha is made as opacity (icons).
    static bool WritePngWithAlpha(const std::string& path, const Image& image);
    // Reads the last frame from the render system's backend and writes it; false when the backend
    // has no pixels (the null backend) or the file cannot be written.
    static bool CaptureScreen(const std::string& path);
};

}  // namespace engine
