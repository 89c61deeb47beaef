/*
 * Clamps render texture sizes, hands out ids and keeps a by-name registry of weak references, so
 * Create can publish a named texture and Find can return it without the registry keeping it alive.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>>& Named() {
    static std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>> named;
    return named;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, std::string name)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_name(std::move(name)), m_id(g_nextId++) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    // Reached only when the clamped size differs: SetSize(0, 5) on a 1x5 texture leaves the
    // version alone.
    ++m_version;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
    auto rt = std::make_shared<RenderTexture>(width, height, name);
    // A later texture with the same name takes over the entry.
    if (!name.empty()) Named()[name] = rt;
    return rt;
}

std::shared_ptr<RenderTexture> RenderTexture::Find(std::string_view name) {
    auto& named = Named();
    auto it = named.find(name);
    if (it == named.end()) return nullptr;
    auto rt = it->second.lock();
    // An expired entry is removed by the lookup that finds it dead.
    if (!rt) named.erase(it);
    return rt;
}

}  // namespace engine
