/*
 * Photographs the character twice from one camera, over black and over white, and works out from
 * the two shots how much of each pixel the model covers. The model is then laid over a gradient
 * plate whose rounded outline alone sets the transparency. WriteIconTheme renders this large
 * picture once and averages it down separately for each size. Rendering adds objects to the world
 * and changes the global fog and ambient light, and both stay that way afterwards.
 */
#include "app/GameIcon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include <glm/glm.hpp>

#include "content/player/PlayerTemplates.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace Quillo::App {

namespace {

// The plate: a rounded square inset from the image edge, lighter at the top like the game's sky.
constexpr float kPlateMargin = 0.04f;  // of the size
// Also a fraction of the size. It must not exceed half the plate's width, 0.46, or the corner arcs
// would no longer fit.
constexpr float kPlateRadius = 0.22f;
const glm::vec3 kPlateTop{0.56f, 0.85f, 0.99f};
const glm::vec3 kPlateBottom{0.18f, 0.52f, 0.88f};

// Signed distance in pixels to a rounded square centred in a `size` image (negative inside).
float PlateDistance(float x, float y, float size) {
    // Taking absolute offsets from the centre folds the four corners into one, and q is then
    // measured from the centre of that corner's arc. For size 1024, half is 471.04 and radius
    // 225.28, so the image centre has q = -245.76 on both axes.
    const float half = size * (0.5f - kPlateMargin), radius = size * kPlateRadius;
    const glm::vec2 q = glm::abs(glm::vec2(x, y) - glm::vec2(size * 0.5f)) - glm::vec2(half - radius);
    // The first term acts beyond the arc's centre, the second inside it. The image centre gives 0
    // - 245.76 - 225.28 = -471.04, the distance to the nearest edge.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The request has to precede the frame it is to catch. Each call also steps the world by 1/60 s,
// so whatever is put in the scene must hold still between the two shots, or its movement would be
// read as transparency.
bool Capture(engine::Platform& platform, engine::Camera& camera, const glm::vec4& background, engine::Image& out) {
    camera.backgroundColor = background;
    platform.RequestCapture();
    platform.RunFrame(engine::World::Get(), 1.0 / 60.0);
    return platform.TakeCapture(out);
}

}  // namespace

bool RenderIcon(engine::Platform& platform, engine::Image& out) {
    const glm::ivec2 size = platform.drawableSize();
    // The drawable may be larger than asked for, and the icon then comes out larger too; a smaller
    // one would have to be enlarged for the biggest sizes.
    if (size.x != size.y || size.x < kIconRenderSize) {
        engine::Log::Error("GameIcon - the renderer must be square and at least " + std::to_string(kIconRenderSize) +
                           " pixels wide");
        return false;
    }
    engine::GameObject* character = engine::GameObject::Create("IconCharacter");
    engine::GameObject* body = Content::BuildCharacterModel(*character);
    // The starting cap is an item the runner wears; the icon shows it too.
    if (const engine::Template cap = engine::TemplateRegistry::Get().Find("Item.cap")) engine::Instantiate(cap, body->transform());
    // Turned a little toward the viewer's left, so the cap's brim and both eyes show.
    character->transform()->SetEulerAngles({0.0f, 205.0f, 0.0f});
    engine::GameObject* sun = engine::GameObject::Create("IconSun");
    sun->AddComponent<engine::Light>()->intensity = 1.05f;
    sun->transform()->SetEulerAngles({40.0f, 150.0f, 0.0f});
    // Fog would tint the model alike in both shots, so comparing them could not take it out.
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1.0f};

    auto* camera = engine::GameObject::Create("IconCamera")->AddComponent<engine::Camera>();
    // The background must be the plain colour Capture sets, as the coverage sum assumes exact
    // black and white behind the model.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->fieldOfView = 26.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50.0f;
    // The eye is about 3.12 units from the target, where a 26 degree view spans about 1.44 units.
    // That frames the head and shoulders; moving the eye or changing the angle alters the crop.
    const glm::vec3 target{0.0f, 1.42f, 0.0f}, eye{0.0f, 1.78f, -3.1f};
    camera->transform()->SetPositionAndRotation(eye, engine::Quat::LookRotation(target - eye));

    // The model over black and over white: the difference is how much of the background shows
    // through, which gives anti-aliased coverage without an alpha channel in the framebuffer.
    engine::Image black, white;
    // Both shots are read with the same coordinates below, so their sizes must agree.
    if (!Capture(platform, *camera, {0, 0, 0, 1}, black) || !Capture(platform, *camera, {1, 1, 1, 1}, white) ||
        black.width != white.width || black.height != white.height) {
        engine::Log::Error("GameIcon - the renderer gave no pixels");
        return false;
    }

    const int n = std::min(black.width, black.height);
    out.width = out.height = n;
    out.pixels.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, 0);
    bool drewSomething = false;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const glm::vec3 b = glm::vec3(black.At(x, y)) / 255.0f;
            const glm::vec3 w = glm::vec3(white.At(x, y)) / 255.0f;
            // With coverage c and model colour m, black gives c * m and white gives c * m + (1 -
            // c), so white minus black is 1 - c in each channel. The three are averaged to even
            // out rounding. Shots of 0.3 and 0.8 give a coverage of 0.5.
            const float cover = engine::Mathf::Clamp01(1.0f - (w.x - b.x + w.y - b.y + w.z - b.z) / 3.0f);
            // The black shot holds the colour already scaled by coverage, so dividing restores it:
            // 0.3 / 0.5 = 0.6. Pixels with no coverage must skip the division by zero.
            const glm::vec3 model = cover > 0.0f ? glm::clamp(b / cover, 0.0f, 1.0f) : glm::vec3(0.0f);
            drewSomething = drewSomething || cover > 0.5f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);  // rows run top first
            const glm::vec3 plate = glm::mix(kPlateTop, kPlateBottom, fy);
            const glm::vec3 rgb = glm::mix(plate, model, cover);
            const float d = PlateDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(n));
            // A ramp one pixel wide smooths the outline: a distance of -0.5 gives 1, 0 gives 0.5
            // and 0.5 gives 0. Any part of the model outside the plate is cut off with it.
            const float alpha = engine::Mathf::Clamp01(0.5f - d);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) out.pixels[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(rgb[c] * 255.0f));
            out.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    // Without this check, a bare plate would pass for a finished icon.
    if (!drewSomething) engine::Log::Error("GameIcon - the character is not in the picture");
    return drewSomething;
}

// Takes the height to equal the width, and size must be positive and no larger than the source.
engine::Image ShrinkIcon(const engine::Image& source, int size) {
    engine::Image out;
    out.width = out.height = size;
    out.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const double scale = static_cast<double>(source.width) / size;
    // Each destination pixel covers [x * scale, (x + 1) * scale) of the source on each axis; source
    // pixels cut by its edges count by the part inside.
    auto weights = [&](int d, int& first, std::vector<double>& w) {
        // From 1024 to 48 the scale is 21.33. Pixel 1 covers 21.33 to 42.67: source pixel 21
        // counts 0.67, pixels 22 to 41 count 1 each and pixel 42 counts 0.67, together 21.33.
        const double lo = d * scale, hi = (d + 1) * scale;
        first = static_cast<int>(std::floor(lo));
        // The cap keeps rounding in hi from reaching past the last source pixel.
        const int last = std::min(source.width - 1, static_cast<int>(std::ceil(hi)) - 1);
        w.clear();
        for (int s = first; s <= last; ++s) w.push_back(std::min<double>(hi, s + 1) - std::max<double>(lo, s));
    };
    std::vector<double> wx, wy;
    for (int y = 0; y < size; ++y) {
        int y0 = 0;
        weights(y, y0, wy);
        for (int x = 0; x < size; ++x) {
            int x0 = 0;
            weights(x, x0, wx);
            double r = 0, g = 0, b = 0, a = 0, total = 0;
            for (std::size_t j = 0; j < wy.size(); ++j) {
                for (std::size_t i = 0; i < wx.size(); ++i) {
                    const glm::u8vec4 p = source.At(x0 + static_cast<int>(i), y0 + static_cast<int>(j));
                    // Colour sums carry weight times opacity, while total carries the weight
                    // alone, so colour and alpha can be divided separately at the end.
                    const double w = wx[i] * wy[j], pa = p.a / 255.0;
                    r += w * pa * p.r;
                    g += w * pa * p.g;
                    b += w * pa * p.b;
                    a += w * pa;
                    total += w;
                }
            }
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            // A fully transparent area has no colour to recover; it stays zero and avoids dividing
            // by zero.
            if (a > 0) {
                out.pixels[o] = static_cast<std::uint8_t>(std::lround(std::min(255.0, r / a)));
                out.pixels[o + 1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, g / a)));
                out.pixels[o + 2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, b / a)));
            }
            // If half the area is opaque with red 200 and half is clear, red stays 200 and alpha
            // becomes 128.
            out.pixels[o + 3] = static_cast<std::uint8_t>(std::lround(std::min(255.0, 255.0 * a / total)));
        }
    }
    return out;
}

// Stops at the first failure, leaving the sizes already written in place.
bool WriteIconTheme(engine::Platform& platform, const std::filesystem::path& dir, const std::vector<int>& sizes) {
    engine::Image large;
    if (!RenderIcon(platform, large)) return false;
    for (const int n : sizes) {
        const std::string folder = std::to_string(n) + "x" + std::to_string(n);
        const std::filesystem::path apps = dir / "hicolor" / folder / "apps";
        std::error_code ec;
        // A folder that already exists is no error, so the icons can be written again into the
        // same theme.
        std::filesystem::create_directories(apps, ec);
        if (ec) {
            engine::Log::Error("GameIcon - cannot create " + apps.string() + ": " + ec.message());
            return false;
        }
        if (!engine::Screenshot::WritePngWithAlpha((apps / "quillo.png").string(), ShrinkIcon(large, n))) return false;
    }
    return true;
}

}  // namespace Quillo::App
