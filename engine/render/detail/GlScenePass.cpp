#include "engine/render/detail/GlScenePass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GroundCover.h"
#include "engine/render/MeshRenderer.h"

namespace engine::gl {

namespace {

glm::vec4 ColorOf(const engine::DrawCommand& c, const char* n, const glm::vec4& def) {
    if (c.block) {
        if (auto v = c.block->FindColor(n)) return *v;
    }
    return c.material->properties.FindColor(n).value_or(def);
}
float FloatOf(const engine::DrawCommand& c, const char* n, float def) {
    if (c.block) {
        if (auto v = c.block->FindFloat(n)) return *v;
    }
    return c.material->properties.FindFloat(n).value_or(def);
}
void Set(GLint loc, const glm::vec4& v) {
    if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void Set(GLint loc, const glm::vec3& v) {
    if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
void Set(GLint loc, float v) {
    if (loc >= 0) glUniform1f(loc, v);
}

bool DrawsWater(const std::vector<engine::DrawCommand>& list) {
    return std::any_of(list.begin(), list.end(), [](const engine::DrawCommand& c) { return c.material->shader == Shaders::Water; });
}

// A water or fog plane queues with the see-through surfaces, but one whose colour is fully opaque
// blends to its own colour: it can be drawn solid, writing depth, before the sky, so the sky never
// shades the pixels it covers.
bool SolidGround(const engine::DrawCommand& c) {
    const std::string& shader = c.material->shader;
    float alpha = 0.0f;
    if (shader == Shaders::Water) {
        alpha = ColorOf(c, "_MainColor", glm::vec4(1.0f)).a;
    } else if (shader == Shaders::FogPlane) {
        // The fog plane's vertex colours multiply its colour: they must be known and opaque too.
        const Mesh& m = *c.mesh;
        if (m.cpuDataReleased() || !std::all_of(m.colors.begin(), m.colors.end(), [](const glm::vec4& v) { return v.a >= 1.0f; })) return false;
        alpha = ColorOf(c, "_Color", glm::vec4(1.0f)).a;
    }
    return alpha >= 1.0f;
}

}  // namespace

int ScenePass::Draw(const CameraFrame& f, float renderScale, const std::function<void()>& hideCovered) {
    m_frame = &f;
    m_viewProj = f.projection * f.view;
    m_draws = 0;
    ++m_cameraStamp;
    GLuint finalFbo = 0;
    if (f.target) finalFbo = m_cache.TargetFor(f.target)->fbo;
    GLuint passFbo = finalFbo;
    // The screen's cameras may draw the 3D pass smaller; one linear blit scales it up, and the UI
    // is drawn over it at full resolution.
    const bool scaled = !f.target && renderScale < 0.999f;
    const auto scale = [&](int v) { return scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(v) * renderScale))) : v; };
    const int passW = scale(f.targetWidth), passH = scale(f.targetHeight);
    const glm::ivec4 vp = scaled ? glm::ivec4(static_cast<int>(std::lround(static_cast<float>(f.viewport.x) * renderScale)),
                                              static_cast<int>(std::lround(static_cast<float>(f.viewport.y) * renderScale)),
                                              scale(f.viewport.z), scale(f.viewport.w))
                                 : f.viewport;
    // The depth copy is for water; a frame that draws none skips it (and the pass's own buffer).
    const bool depthCopy = f.depthTexture && (DrawsWater(f.transparent) || DrawsWater(f.opaque));
    // At full size the screen's depth can be copied as it is: no buffer of our own, and no colour
    // copy to the screen afterwards.
    const bool windowDepth = depthCopy && !scaled && !f.target && m_cache.windowDepthFormat() != 0;
    if ((depthCopy && !windowDepth) || scaled) {
        m_cache.EnsureScene(passW, passH);
        passFbo = m_cache.scene().fbo;
    } else if (windowDepth) {
        m_cache.ReleaseScene();
    }
    m_depthAvailable = false;

    glBindFramebuffer(GL_FRAMEBUFFER, passFbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // On the screen the sky fills every pixel the geometry leaves (it writes an opaque alpha too), so
    // clearing the colour first would only cost a pass over the whole buffer.
    const bool skyFills = f.skybox && !f.target && m_programs.Ensure(Kind::Sky);
    GLbitfield clear = 0;
    if ((f.clear == CameraClearFlags::Skybox && !skyFills) || f.clear == CameraClearFlags::SolidColor) {
        // An image keeps the background's alpha, so what the camera left empty stays see-through
        // where the image is shown; the screen is always opaque.
        glClearColor(f.background.r, f.background.g, f.background.b, f.target ? f.background.a : 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (f.clear != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
    // Only where the pass's pixels are the screen's: a scaled pass would blur the covered edge in.
    if (hideCovered && !f.target && !scaled) {
        hideCovered();
        glViewport(vp.x, vp.y, vp.z, vp.w);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // No flushes inside the frame: on Mesa's threaded software rasteriser each one starts a new
    // scene whose tiles are all visited again, which costs more than the overlap with the
    // rasteriser gains now that frames have fewer triangles (measured without them: a run's CPU
    // about a tenth lower at the same frame rate, the menu's a quarter lower).
    for (const engine::DrawCommand& c : f.opaque) DrawCommand(c);

    // The water reads the depth of what lies under it: a copy taken before anything see-through.
    if (depthCopy) {
        m_cache.EnsureDepthCopy(passW, passH, windowDepth ? m_cache.windowDepthFormat() : ResourceCache::kSceneDepthFormat);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, passFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_cache.depthCopy().fbo);
        // The first copy from the screen proves the driver takes it; errors left by earlier draws
        // are logged first so they are not taken for its own.
        const bool proving = windowDepth && !m_windowDepthProven;
        for (GLenum e = proving ? glGetError() : GL_NO_ERROR; e != GL_NO_ERROR; e = glGetError()) {
            Log::ErrorF("GlBackend - GL error 0x{:x} in DrawCamera", static_cast<unsigned>(e));
        }
        glBlitFramebuffer(0, 0, passW, passH, 0, 0, passW, passH, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, passFbo);
        m_depthAvailable = true;
        if (proving) {
            m_windowDepthProven = true;
            if (glGetError() != GL_NO_ERROR) {
                // This frame's water goes without its shore colour; the next ones draw offscreen.
                Log::Warning("GlBackend - the window's depth cannot be copied; the water draws offscreen");
                m_cache.ForgetWindowDepth();
                m_depthAvailable = false;
            }
        }
        ++m_cameraStamp;  // programs reload u_HasDepth
    }

    m_solid.assign(f.transparent.size(), false);
    float skyFloor = 0.0f;
    for (std::size_t i = 0; i < f.transparent.size(); ++i) {
        const engine::DrawCommand& c = f.transparent[i];
        if (!SolidGround(c)) continue;
        m_solid[i] = true;
        DrawCommand(c);
        if (f.skybox && FillsItsBox(c.mesh)) skyFloor = std::max(skyFloor, CoveredViewBottom(m_viewProj, c.model, c.mesh->bounds()));
    }
    // The sky goes after everything solid so it only shades pixels nothing covered; under the
    // ground's horizon it is not drawn at all, since even a pass that fails every depth test costs
    // a full-screen sweep. Two pixels spare the ground's rasterised edge.
    if (f.skybox) DrawSky(*f.skybox, std::max(0.0f, skyFloor - 2.0f / static_cast<float>(std::max(vp.w, 1))));

    if (std::find(m_solid.begin(), m_solid.end(), false) != m_solid.end()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < f.transparent.size(); ++i) {
            if (!m_solid[i]) DrawCommand(f.transparent[i]);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glDisable(GL_SCISSOR_TEST);
    if (passFbo != finalFbo) {
        const glm::ivec4 out = f.viewport;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, passFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo);
        glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, out.x, out.y, out.x + out.z, out.y + out.w, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    m_frame = nullptr;
    return m_draws;
}

bool ScenePass::FillsItsBox(const std::shared_ptr<const Mesh>& mesh) {
    std::erase_if(m_groundFills, [](const GroundFill& g) { return g.mesh.expired(); });
    for (GroundFill& g : m_groundFills) {
        if (g.mesh.lock() != mesh) continue;
        if (g.version != mesh->version()) g = {mesh, mesh->version(), engine::FillsItsBox(*mesh)};
        return g.fills;
    }
    m_groundFills.push_back({mesh, mesh->version(), engine::FillsItsBox(*mesh)});
    return m_groundFills.back().fills;
}

Program& ScenePass::Use(Kind k) {
    Program& p = m_programs[k];
    glUseProgram(p.id);
    if (p.cameraStamp == m_cameraStamp) return p;
    // Uniforms shared by the whole camera pass, loaded once per program and pass.
    p.cameraStamp = m_cameraStamp;
    const CameraFrame& f = *m_frame;
    const Locations& l = p.loc;
    if (l.viewProj >= 0) glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
    Set(l.cameraPos, f.position);
    Set(l.fogColor, f.fog.color);
    Set(l.fogParams, glm::vec3(f.fog.start, f.fog.end, f.fog.enabled ? 1.0f : 0.0f));
    const glm::vec3 toLight = f.light.present ? -glm::normalize(f.light.direction) : glm::normalize(glm::vec3(-0.3f, 0.8f, -0.5f));
    Set(l.lightDir, toLight);
    Set(l.lightColor, f.light.present ? f.light.color : glm::vec3(1.0f));
    Set(l.ambient, f.ambient);
    if (l.nearFar >= 0) glUniform2f(l.nearFar, f.nearPlane, f.farPlane);
    if (l.ortho >= 0) glUniform1i(l.ortho, f.orthographic ? 1 : 0);
    if (l.hasDepth >= 0) glUniform1i(l.hasDepth, m_depthAvailable ? 1 : 0);
    // Camera right and up in world space are the view matrix's first two rows.
    Set(l.cameraRight, glm::vec3(f.view[0][0], f.view[1][0], f.view[2][0]));
    Set(l.cameraUp, glm::vec3(f.view[0][1], f.view[1][1], f.view[2][1]));
    return p;
}

void ScenePass::DrawCommand(const engine::DrawCommand& c) {
    Kind k = Programs::KindOf(c.material->shader);
    if (k == Kind::Count) {
        static std::string warned;
        if (warned != c.material->shader) {
            warned = c.material->shader;
            Log::Warning("GlBackend - unknown shader '" + c.material->shader + "', drawing it lit");
        }
        k = Kind::Lit;
    }
    glm::vec4 specular(0.0f);
    float fever = 0.0f;
    if (k == Kind::Lit) {
        specular = ColorOf(c, "_SpecularColor", glm::vec4(0.0f));
        fever = FloatOf(c, "_Fever", 0.0f);
        // Flat details of a merged model (the only draws with bones; its CPU arrays may be gone) keep
        // their white highlight whatever the skin's.
        const bool shine = (specular.a > 0.0f && specular.r + specular.g + specular.b > 0.0f) || c.firstBone >= 0;
        k = LitKind(shine, fever > 0.0f);
    }
    if (!m_programs.Ensure(k)) return;
    GpuMesh& g = m_cache.Upload(c.mesh);
    if (static_cast<std::size_t>(c.subMesh) >= g.subMeshes.size()) return;
    const auto [first, count] = g.subMeshes[static_cast<std::size_t>(c.subMesh)];
    if (count == 0) return;
    Program& p = Use(k);
    const Locations& l = p.loc;
    if (l.model >= 0) {
        const glm::mat4 model = c.model * g.positionDecode;
        glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(model));
    }
    if (l.normalMatrix >= 0) {
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(c.model)));
        glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
    }
    if (l.boneCount >= 0) {
        const int n = c.firstBone >= 0 ? std::min(c.boneCount, Renderer::kMaxBones) : 0;
        if (n > 0) glUniformMatrix4fv(l.bones, n, GL_FALSE, glm::value_ptr(m_frame->bones[static_cast<std::size_t>(c.firstBone)]));
        glUniform1i(l.boneCount, n);
    }
    switch (k) {
        case Kind::Lit:
        case Kind::LitSpecular:
        case Kind::LitFever:
        case Kind::LitSpecularFever: {
            const glm::vec4 col = ColorOf(c, "_Color", glm::vec4(1.0f));
            Set(l.color, col);
            Set(l.shadowColor, ColorOf(c, "_ShadowColor", glm::vec4(glm::vec3(col) * 0.6f, col.a)));
            Set(l.specularColor, specular);
            if (fever > 0.0f) {
                Set(l.feverColor, ColorOf(c, "_FeverColor", glm::vec4(1.0f, 0.93f, 0.5f, 1.0f)));
                Set(l.fever, fever);
            }
            Set(l.hue, FloatOf(c, "_PerRenderHueShift", 0.0f));
            Set(l.saturation, FloatOf(c, "_PerRenderSaturation", 0.0f));
            break;
        }
        case Kind::Unlit:
            Set(l.color, ColorOf(c, "_Color", glm::vec4(1.0f)));
            Set(l.mainTexST, ColorOf(c, "_MainTex_ST", glm::vec4(1, 1, 0, 0)));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_cache.NamedTexture(c));
            break;
        case Kind::Water:
            Set(l.mainColor, ColorOf(c, "_MainColor", glm::vec4(0.2f, 0.55f, 0.8f, 1.0f)));
            Set(l.depthColor, ColorOf(c, "_DepthColor", glm::vec4(0.05f, 0.2f, 0.45f, 1.0f)));
            Set(l.objectDepthColor, ColorOf(c, "_Object_Depth_Color", glm::vec4(1.0f)));
            Set(l.shoreDistance, FloatOf(c, "_ShoreDistance", 1.0f));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m_depthAvailable ? m_cache.depthCopy().depth : 0);
            glActiveTexture(GL_TEXTURE0);
            break;
        case Kind::FogPlane: Set(l.color, ColorOf(c, "_Color", glm::vec4(1.0f))); break;
        case Kind::Text: {
            Set(l.color, ColorOf(c, "_Color", glm::vec4(1.0f)));
            bool coverage = false;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_cache.UiTexture(c.uiTexture, coverage));
            break;
        }
        case Kind::Particle:
            Set(l.color, ColorOf(c, "_Color", glm::vec4(1.0f)));
            Set(l.softness, FloatOf(c, "_Softness", 1.0f));
            break;
        default: break;
    }
    if (c.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Front faces are clockwise in our left-handed world; a mirroring transform flips them.
        glFrontFace(c.flipWinding ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), g.indexType, reinterpret_cast<void*>(first * g.indexBytes));
    ++m_draws;
}

void ScenePass::DrawSky(const Material& m, float floor) {
    if (!m_programs.Ensure(Kind::Sky)) return;
    Program& p = Use(Kind::Sky);
    const Locations& l = p.loc;
    const PropertySet& props = m.properties;
    Set(l.skyColor, props.FindColor("_SkyColor").value_or(glm::vec4(0.33f, 0.6f, 0.95f, 1.0f)));
    Set(l.horizonColor, props.FindColor("_HorizonColor").value_or(glm::vec4(0.85f, 0.9f, 1.0f, 1.0f)));
    Set(l.groundColor, props.FindColor("_GroundColor").value_or(glm::vec4(0.45f, 0.5f, 0.55f, 1.0f)));
    Set(l.offset, props.FindVector("_Offset").value_or(glm::vec4(0.0f)));
    Set(l.tiling, props.FindVector("_Tiling").value_or(glm::vec4(1, 1, 0, 0)));
    Set(l.preOffset, props.FindVector("_PreOffset").value_or(glm::vec4(0.0f)));
    Set(l.exponent, props.FindFloat("_Exponent").value_or(0.7f));
    Set(l.skyFloor, floor);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_cache.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, glsl::SkyVertexCount());
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++m_draws;
}

}  // namespace engine::gl
