/*
 * Holds UI images in one locked table, keyed by an id that only counts up. An image enters with
 * its pixels or as a handle to a renderer's texture. Its pixels can then be replaced, dropped and
 * put back, and only replacing them raises the version. Each call takes the lock itself, and the
 * id is what ties the calls together.
 */
#include "engine/ui/UITextureRegistry.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {
// Fonts and the sprite atlas may be made on a worker thread at start-up (Font::PreloadDefaults),
// so the table is locked; an image found stays where it is until it is unregistered.
struct Store {
    // Each image has its own allocation, so adding or removing others does not move what Find
    // returned.
    std::map<UITextureId, std::unique_ptr<UITextureImage>> images;
    UITextureId next = 1;
    std::mutex mutex;
};
// Built on the first call, which the language makes thread-safe for a local static.
Store& store() {
    static Store s;
    return s;
}
std::size_t ByteSize(int width, int height, UITextureFormat format) {
    // Widened before multiplying, since 50000 x 50000 already overflows an int. A 64 x 32 image
    // takes 2048 bytes as R8, 8192 otherwise.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (format == UITextureFormat::R8 ? 1 : 4);
}
std::size_t ByteSize(const UITextureImage& img) { return ByteSize(img.width, img.height, img.format); }
}  // namespace

UITextureId UITextureRegistry::Register(std::string name, UITextureFormat format, int width, int height,
                                        std::vector<std::uint8_t> pixels) {
    const std::size_t expected = ByteSize(width, height, format);
    // The sign tests are needed besides the size: -1 x -1 wraps to 1 as unsigned, which a single
    // R8 byte would match.
    if (width <= 0 || height <= 0 || pixels.size() != expected) {
        Log::ErrorF("UITextureRegistry - image [{}] has {} bytes, {}x{} needs {}", name, pixels.size(), width, height,
                    expected);
        return kNoTexture;
    }
    auto img = std::make_unique<UITextureImage>();
    img->name = std::move(name);
    img->width = width;
    img->height = height;
    img->format = format;
    img->pixels = std::move(pixels);
    const std::lock_guard lock(store().mutex);
    const UITextureId id = store().next++;
    store().images[id] = std::move(img);
    return id;
}

UITextureId UITextureRegistry::RegisterExternal(std::string name, int width, int height, std::uint64_t handle) {
    auto img = std::make_unique<UITextureImage>();
    img->name = std::move(name);
    img->width = width;
    img->height = height;
    img->external = true;
    img->externalHandle = handle;
    const std::lock_guard lock(store().mutex);
    const UITextureId id = store().next++;
    store().images[id] = std::move(img);
    return id;
}

bool UITextureRegistry::Update(UITextureId id, std::vector<std::uint8_t> pixels) {
    const std::lock_guard lock(store().mutex);
    auto it = store().images.find(id);
    // Measured against the image's dimensions, not its current buffer, so an update also works
    // after ReleasePixels.
    if (it == store().images.end() || it->second->external || pixels.size() != ByteSize(*it->second)) return false;
    it->second->pixels = std::move(pixels);
    ++it->second->version;
    return true;
}

void UITextureRegistry::ReleasePixels(UITextureId id) {
    const std::lock_guard lock(store().mutex);
    auto it = store().images.find(id);
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    if (it != store().images.end()) std::vector<std::uint8_t>().swap(it->second->pixels);
}

bool UITextureRegistry::RestorePixels(UITextureId id, std::vector<std::uint8_t> pixels) {
    const std::lock_guard lock(store().mutex);
    auto it = store().images.find(id);
    // Refused when pixels are present, so an old copy cannot overwrite those a later Update
    // brought.
    if (it == store().images.end() || it->second->external || !it->second->pixels.empty() ||
        pixels.size() != ByteSize(*it->second))
        return false;
    it->second->pixels = std::move(pixels);
    return true;
}

// Destroys the image, so pointers Find gave for this id must no longer be used.
void UITextureRegistry::Unregister(UITextureId id) {
    const std::lock_guard lock(store().mutex);
    store().images.erase(id);
}

const UITextureImage* UITextureRegistry::Find(UITextureId id) {
    const std::lock_guard lock(store().mutex);
    auto it = store().images.find(id);
    return it == store().images.end() ? nullptr : it->second.get();
}

}  // namespace engine::ui
