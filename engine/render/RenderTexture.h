#pragma once
// An image a camera renders into instead of the screen (the shop's item preview). The GPU side
// lives in the render backend; pixels come back through RenderSystem::ReadPixels. Textures with a
// name can be found by it (materials refer to textures by name in "_MainTex"). A UI image shows one
// through ui::UITextureRegistry::RegisterExternal(name, width, height, renderTexture->id()).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name = "");
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Changes the size; the backend recreates its storage on the next use.
    void SetSize(int width, int height);
    const std::string& name() const { return m_name; }
    // Unique for the process, never reused.
    std::uint64_t id() const { return m_id; }
    // Bumped on every size change.
    std::uint64_t version() const { return m_version; }

    // The live texture registered under `name`, or null.
    static std::shared_ptr<RenderTexture> Find(std::string_view name);
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = "");

private:
    int m_width;
    int m_height;
    std::string m_name;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
