#pragma once
// The backend's shader programs: one per kind of surface, compiled on first use, with the
// locations of the uniforms each may have. Only the GL backend includes this.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::gl {

// The lit shader comes in variants: specular highlight and fever look only where a draw uses them.
enum class Kind { Lit, LitSpecular, LitFever, LitSpecularFever, Unlit, Water, FogPlane, Text, Particle, Sky, Overlay, OverlaySolid, Count };
constexpr int kLitSpecularBit = 1, kLitFeverBit = 2;

// The lit variant for these options.
constexpr Kind LitKind(bool specular, bool fever) {
    return static_cast<Kind>(static_cast<int>(Kind::Lit) + (specular ? kLitSpecularBit : 0) + (fever ? kLitFeverBit : 0));
}

// Uniform slots every program may have; -1 where a program lacks one (GL ignores those).
struct Locations {
    GLint model = -1, viewProj = -1, normalMatrix = -1, fogColor = -1, fogParams = -1, cameraPos = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint color = -1, shadowColor = -1, specularColor = -1, feverColor = -1, fever = -1, hue = -1, saturation = -1;
    GLint mainTex = -1, mainTexST = -1;
    GLint mainColor = -1, depthColor = -1, objectDepthColor = -1, shoreDistance = -1, depthTexture = -1, hasDepth = -1;
    GLint nearFar = -1, ortho = -1;
    GLint cameraRight = -1, cameraUp = -1, softness = -1;
    GLint skyColor = -1, horizonColor = -1, groundColor = -1, offset = -1, tiling = -1, preOffset = -1, exponent = -1, skyFloor = -1;
    GLint screenSize = -1, texture = -1, coverage = -1;
    GLint bones = -1, boneCount = -1;
};

struct Program {
    GLuint id = 0;
    bool built = false;  // compiled on first use: only the variants a game draws cost start-up time
    Locations loc;
    std::uint64_t cameraStamp = 0;  // the camera pass whose uniforms are loaded
};

class Programs {
public:
    Programs() = default;
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    ~Programs();

    // Must be set before the first Ensure: picks the version line and precision.
    void SetGles(bool gles) { m_gles = gles; }
    bool gles() const { return m_gles; }
    // Compiles a program the first time it is asked for; false (logged once) when it cannot.
    bool Ensure(Kind k);
    Program& operator[](Kind k) { return m_programs[static_cast<std::size_t>(k)]; }

    // The program kind of a material's shader name; Count when the backend has none.
    static Kind KindOf(std::string_view shader);

private:
    bool Build(Kind k, const char* vs, const char* fs, const std::string& defines = "");
    std::string Header() const;

    bool m_gles = false;
    std::array<Program, static_cast<std::size_t>(Kind::Count)> m_programs{};
};

}  // namespace engine::gl
