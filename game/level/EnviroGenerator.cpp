/*
 * Places decorations along a level's track and lays its ground. At level start the container is
 * found and emptied, the theme's settings are copied into the working fields, the ground drop is
 * computed, and scattering and then the plane use that drop. The authoring form shares the
 * scattering but keeps the working fields and lays no plane. While a scattering runs, overlap
 * tests read a flat mirror of the placed decorations; otherwise they read the container's objects.
 * A preview component, where present, takes precedence as the source of level, config and assets.
 */
#include "game/level/EnviroGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/level/RunnerLevel.h"
#include "game/level/EnviroElement.h"
#include "game/core/EnviroGeneratorSettings.h"
#include "game/level/Environment.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelPreview.h"
#include "game/track/BezierSpline.h"
#include "game/track/PlaneGenerator.h"

namespace Quillo {

namespace {
// Far beyond any level; they only keep a mistyped step or pass count from hanging the level start.
constexpr float kMaxSlotsPerPass = 100000.0f;
// Upper limit for the pass loop; a higher request is logged and cut to this number.
constexpr int kMaxPasses = 64;
}  // namespace

void EnviroGenerator::Awake() { Preview(); }

// Looks the component up on first use, so callers need not wait for Awake. While none is found,
// each call searches again.
LevelPreview* EnviroGenerator::Preview() {
    if (!m_levelPreview) m_levelPreview = GetComponent<LevelPreview>();
    return m_levelPreview.get();
}

RunnerLevel* EnviroGenerator::CurrentLevel() {
    if (LevelPreview* preview = Preview(); preview && preview->currentLevel) return preview->currentLevel.get();
    return m_level.get();
}

// The preview's config comes first, then the application's, then a default-built one, so the
// returned reference is valid even with no application running.
const GameConfig& EnviroGenerator::Config() {
    static const GameConfig defaults;
    if (LevelPreview* preview = Preview(); preview && preview->config) return *preview->config;
    const GameConfig* c = ApplicationManager::config();
    return c ? *c : defaults;
}

const GameAssets* EnviroGenerator::Assets() {
    if (LevelPreview* preview = Preview(); preview && preview->assets) return preview->assets;
    return ApplicationManager::assets();
}

// A container that is already set is kept along with its list, which Clear then works through.
// With neither a container nor a level environment it stays null, and scattering stops with an
// error.
void EnviroGenerator::PrepareContainer() {
    if (enviroContainer) return;
    RunnerLevel* level = CurrentLevel();
    enviroContainer = level ? level->environment : nullptr;
    if (enviroContainer) enviroContainer->enviroElementList.clear();
}

// The order matters: Clear needs the container, the ground drop needs the theme's settings, and
// both scattering and GeneratePlane need the drop. Missing settings leave the working fields as
// they were, but the scenery is then skipped anyway.
void EnviroGenerator::GenerateEnviro(RunnerLevel& level) {
    m_level = &level;
    if (LevelPreview* preview = Preview(); preview && !preview->currentLevel) preview->currentLevel = &level;
    PrepareContainer();
    Clear();
    const BezierSpline* spline =
        level.levelGenerationManager ? level.levelGenerationManager->GetComponent<BezierSpline>() : nullptr;
    const GameAssets* assets = Assets();
    const ThemeProfile* theme = assets ? assets->theme() : nullptr;
    m_settings = theme ? theme->enviroGeneratorSettings : nullptr;
    ReadSettings();
    // The authored ground height would meet a road that drops after a hole: the road would flicker
    // against the water.
    m_groundDrop = 0.0f;
    // With an authored height of -3 and a lowest surface at -5, the highest allowed ground is -6
    // and the drop is -3. With the lowest surface at 0, the allowed height is -1, the difference
    // is +2 and the drop stays 0: ground is lowered but never raised. Without a plane or a
    // generation manager the drop also stays 0.
    if (const PlaneGenerator* plane = level.plane.get(); plane && level.levelGenerationManager) {
        const float authored = m_settings ? m_settings->planeHeight : plane->m_height;
        const float highestGround = level.levelGenerationManager->LowestSurfaceHeight() - kGroundClearance;
        m_groundDrop = std::min(0.0f, highestGround - authored);
    }
    if (!theme || theme->enviroElementArray.empty() || !m_settings) {
        engine::Log::Warning(fmt::format("EnviroGenerator - theme \"{}\" has no decorations or no scattering settings; "
                                         "{} gets no scenery",
                                         theme ? theme->name : "", level.gameObject()->name()));
    } else if (!spline) {
        engine::Log::Error("EnviroGenerator - " + level.gameObject()->name() + " has no track spline; no scenery");
    } else {
        GenerateEnviro(*spline, theme->enviroElementArray);
    }
    // Runs after each of the three branches above, so a level without scenery still gets its
    // ground.
    GeneratePlane();
}

void EnviroGenerator::GenerateEnviro() {
    LevelPreview* preview = Preview();
    RunnerLevel* level = preview ? preview->currentLevel.get() : nullptr;
    // A non-null level implies a preview, so the spline test can dereference it.
    if (!level || !preview->spline) {
        engine::Log::Error("You should generate a level before generating its environment");
        return;
    }
    PrepareContainer();
    Clear();
    m_groundDrop = 0.0f;  // the preview lays no ground
    const GameAssets* assets = Assets();
    const int themeIndex = static_cast<int>(level->theme);
    // The component's own templates serve as the fallback when there are no assets or the level's
    // theme number lies outside the theme list. A theme that is in the list is used even if its
    // set is empty, and then nothing is placed.
    const std::vector<engine::Template>* set = &m_enviroTemplateArray;
    if (assets && themeIndex >= 0 && themeIndex < static_cast<int>(assets->themes.size())) {
        set = &assets->themes[static_cast<std::size_t>(themeIndex)].enviroElementArray;
    }
    GenerateEnviro(*preview->spline, *set);
}

void EnviroGenerator::GenerateEnviro(const BezierSpline& spline, const std::vector<engine::Template>& selectedElementArray) {
    if (selectedElementArray.empty()) return;
    if (!enviroContainer) {
        engine::Log::Error("EnviroGenerator - there is no Environment to place the decorations under");
        return;
    }
    const float total = spline.TotalLength();
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones; the quotient test then refuses steps too small for the track's length.
    if (!(m_step > 0.0f) || total / m_step > kMaxSlotsPerPass) {
        engine::Log::Error(fmt::format("EnviroGenerator - step {} does not fit a track of length {}; no scenery", m_step, total));
        return;
    }
    // Without further iterations there is exactly one pass; with them, a negative count becomes
    // zero passes and places nothing.
    int passes = m_moreIteration ? std::max(0, m_iterations) : 1;
    if (passes > kMaxPasses) {
        engine::Log::Error(fmt::format("EnviroGenerator - {} passes asked, {} made", passes, kMaxPasses));
        passes = kMaxPasses;
    }
    // Footprints and mirror are rebuilt per scattering, so a template edited between two runs is
    // measured again.
    m_footprints.clear();
    m_placed.clear();
    // Decorations still in the container count as obstacles from the first slot on. The x scale
    // stands for the whole scale, since placement sets all three axes alike.
    for (const auto& placed : enviroContainer->enviroElementList) {
        if (const EnviroElement* e = placed.get()) {
            const engine::Transform* t = e->transform();
            const glm::vec3 p = t->position();
            m_placed.push_back({p.x, p.z, e->radius * t->localScale().x});
        }
    }
    // From here until the flag is reset, FitsAt trusts m_placed alone, so each new decoration has
    // to be added to it as well as to the container's list.
    m_scattering = true;
    const float rw = Config().game.roadWidth;
    for (int p = 0; p < passes; ++p) {
        // Slots start at distance 0 and stop short of the end: length 25 with step 10 gives 0, 10
        // and 20, while length 20 gives only 0 and 10.
        for (int k = 0; total / m_step > static_cast<float>(k); ++k) {
            const auto section = spline.GetSectionFromDist(m_step * static_cast<float>(k));
            // Drawn in every pass, although later passes don't use it; skipping the draw there
            // would shift the random sequence and change the scenery a seed gives.
            const float r = engine::Random::Range(m_lateralDistance.x, m_lateralDistance.y);
            float side = section.width * rw + r;
            if (p > 0) {
                const float q = engine::Random::Range(m_iterationDistance.x, m_iterationDistance.y);
                // Each band starts where the widest draw of the previous one ends. With an edge
                // line at 4, lateral distance 2 to 5 and iteration distance 3 to 6, pass 0 lies at
                // 6 to 9, pass 1 at 12 to 15 and pass 2 at 18 to 21.
                side = section.width * rw + m_lateralDistance.y + m_iterationDistance.y * static_cast<float>(p - 1) + q;
            }
            // Each side rolls for itself, but both use the same distance, so a pair stands
            // mirrored across the track. The right side goes first and can take up room the left
            // one would need.
            if (engine::Random::value() < m_density) {
                InstantiateElementTemplate(selectedElementArray, section.point, section.direction, side, p);
            }
            if (engine::Random::value() < m_density) {
                InstantiateElementTemplate(selectedElementArray, section.point, section.direction, -side, p);
            }
        }
    }
    m_scattering = false;
    m_placed.clear();
    m_footprints.clear();
}

EnviroElement* EnviroGenerator::InstantiateElementTemplate(const std::vector<engine::Template>& elementArray,
                                                           const glm::vec3& splinePos, const glm::vec3& direction,
                                                           float side, int iteration) {
    if (elementArray.empty() || !enviroContainer) return nullptr;
    const glm::vec3 right = engine::Quat::AngleAxis(90.0f, engine::Vec3::up) * direction;
    glm::vec3 position = splinePos + right * side;
    // Replaces the spline's height: decorations stand relative to the ground, not the road, and
    // sink with it.
    position.y = engine::Random::Range(m_height.x, m_height.y) + m_groundDrop;

    // Shrinks or grows by a power of the pass: an iteration scale of 1.5 gives 1, 1.5 and 2.25 for
    // passes 0, 1 and 2.
    const float passScale = iteration > 0 ? std::pow(m_iterationScale, static_cast<float>(iteration)) : 1.0f;
    const int count = static_cast<int>(elementArray.size());
    const engine::Template* chosen = nullptr;
    float scale = 0;
    // Position and height are fixed before this loop; an attempt redraws only template and scale.
    // The first fit ends it, so the number of random draws depends on what is already placed.
    for (int attempt = 0; attempt < kCandidatesPerSlot && !chosen; ++attempt) {
        const engine::Template& candidate = elementArray[static_cast<std::size_t>(engine::Random::Range(0, count))];
        const float s = engine::Random::Range(m_globalScale.x, m_globalScale.y) * passScale;
        const float radius = FootprintRadius(candidate);
        // The NaN test is needed: comparisons with NaN are false, so Overlaps would find no
        // collision and a template without a footprint would be accepted.
        if (!std::isnan(radius) && FitsAt(radius, position, s)) {
            chosen = &candidate;
            scale = s;
        }
    }
    if (!chosen) return nullptr;

    glm::quat rotation = engine::Quat::identity;
    // Only the Random mode draws a number here, so changing the mode also changes the later draws
    // of the same seed.
    switch (rotationMode) {
        case RotationMode::Random:
            rotation = engine::Quat::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::Vec3::up);
            break;
        case RotationMode::AlignWithSpline:
            rotation = engine::Quat::AngleAxis(engine::Vec3::SignedAngle(engine::Vec3::forward, direction, engine::Vec3::up),
                                               engine::Vec3::up);
            break;
        case RotationMode::None:
            break;
    }
    engine::GameObject* go = engine::Instantiate(*chosen, position, rotation, enviroContainer->transform());
    EnviroElement* element = go ? go->GetComponent<EnviroElement>() : nullptr;
    if (!element) return nullptr;
    go->transform()->SetLocalScale(glm::vec3(scale));
    const float s = engine::Random::Range(m_elementSaturation.x, m_elementSaturation.y);
    const float h = engine::Random::Range(m_elementHueShift.x, m_elementHueShift.y);
    // The element stores both values as well, which lets its Awake apply them again later.
    element->SetElementPropertyBlock(s, h);
    enviroContainer->enviroElementList.emplace_back(element);
    // Makes the new decoration an obstacle for the following slots; outside a scattering the
    // container's list does this job.
    if (m_scattering) m_placed.push_back({position.x, position.z, element->radius * scale});
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) r->isStatic = true;
    return element;
}

bool EnviroGenerator::CheckDistanceBetweenElement(const EnviroElement& element, const glm::vec3& pos, float scale) const {
    return FitsAt(element.radius, pos, scale);
}

namespace {
// Closer than the two reaches together, on the ground plane.
bool Overlaps(float dx, float dz, float required) { return required > 0.0f && dx * dx + dz * dz < required * required; }
}  // namespace

// Compares squared distances on the ground plane, ignoring height. Radius 2 at scale 1.5 reaches
// 3; beside a decoration reaching 2, the centres must be at least 5 apart. An offset of 3 and 4
// gives 25 against 25, which still fits because touching is no overlap.
bool EnviroGenerator::FitsAt(float radius, const glm::vec3& pos, float scale) const {
    const float reach = radius * scale;
    if (m_scattering) {
        for (const Placed& p : m_placed) {
            if (Overlaps(pos.x - p.x, pos.z - p.z, reach + p.reach)) return false;
        }
        return true;
    }
    // With no container there is nothing to collide with, so any position fits.
    if (!enviroContainer) return true;
    for (const auto& placed : enviroContainer->enviroElementList) {
        const EnviroElement* other = placed.get();
        if (!other) continue;
        const engine::Transform* t = other->transform();
        const glm::vec3 q = t->position();
        if (Overlaps(pos.x - q.x, pos.z - q.z, reach + other->radius * t->localScale().x)) return false;
    }
    return true;
}

// The result is cached by template entry, NaN included, so a template without an EnviroElement is
// built and reported once per scattering rather than at each draw.
float EnviroGenerator::FootprintRadius(const engine::Template& t) {
    if (auto it = m_footprints.find(t.entry()); it != m_footprints.end()) return it->second;
    float radius = std::numeric_limits<float>::quiet_NaN();
    if (t) {
        // Built under an inactive holder, the copy never wakes: only its authored fields are read.
        engine::GameObject* holder = engine::GameObject::Create("EnviroFootprint", transform());
        holder->SetActive(false);
        engine::GameObject* copy = engine::Instantiate(t, holder->transform());
        if (const EnviroElement* e = copy ? copy->GetComponent<EnviroElement>() : nullptr) radius = e->radius;
        // The copy hangs under the holder and goes with it at once, so no measuring object is left
        // in the scene.
        engine::Object::DestroyImmediate(holder);
    }
    if (std::isnan(radius)) {
        engine::Log::Error("EnviroGenerator - template \"" + t.name() + "\" has no EnviroElement; it is never placed");
    }
    m_footprints.emplace(t.entry(), radius);
    return radius;
}

// Entries whose object is already gone are skipped. The list is emptied only after the loop, as
// destroying objects relies on its references.
void EnviroGenerator::Clear() {
    if (!enviroContainer) return;
    auto& list = enviroContainer->enviroElementList;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (EnviroElement* e = it->get()) engine::Object::DestroyImmediate(e->gameObject());
    }
    list.clear();
}

// The plane's size, subdivisions and height have no working copy; they are read straight from the
// settings.
void EnviroGenerator::ReadSettings() {
    if (!m_settings) return;
    const EnviroGeneratorSettings& s = *m_settings;
    m_step = s.step;
    m_density = s.density;
    m_globalScale = s.globalScale;
    m_height = s.height;
    m_lateralDistance = s.lateralDistance;
    m_elementSaturation = s.elementSaturation;
    m_elementHueShift = s.elementHueShift;
    rotationMode = s.rotationMode;
    m_moreIteration = s.moreIteration;
    m_iterations = s.iterations;
    m_iterationDistance = s.iterationDistance;
    m_iterationScale = s.iterationScale;
}

// After a level start m_settings is the theme's own shared object, so the values written here
// reach every holder of it. The plane fields are left alone, and in a newly made object they keep
// their defaults.
void EnviroGenerator::WriteSettingsAsset() {
    if (!m_settings) m_settings = std::make_shared<EnviroGeneratorSettings>();
    EnviroGeneratorSettings& s = *m_settings;
    s.step = m_step;
    s.density = m_density;
    s.globalScale = m_globalScale;
    s.height = m_height;
    s.lateralDistance = m_lateralDistance;
    s.elementSaturation = m_elementSaturation;
    s.elementHueShift = m_elementHueShift;
    s.rotationMode = rotationMode;
    s.moreIteration = m_moreIteration;
    s.iterations = m_iterations;
    s.iterationDistance = m_iterationDistance;
    s.iterationScale = m_iterationScale;
}

// Without theme settings the plane's own size, subdivisions and height are used. Both branches add
// the ground drop, keeping the ground in step with the decorations' heights.
void EnviroGenerator::GeneratePlane() {
    RunnerLevel* level = CurrentLevel();
    PlaneGenerator* plane = level ? level->plane.get() : nullptr;
    if (!plane) return;
    const GameAssets* assets = Assets();
    const ThemeProfile* theme = assets ? assets->theme() : nullptr;
    if (theme && theme->planeMaterial) plane->mat = theme->planeMaterial;
    if (theme && theme->enviroGeneratorSettings) {
        const EnviroGeneratorSettings& s = *theme->enviroGeneratorSettings;
        plane->GenerateMesh(s.planeSize, s.planeSubdivisions, s.planeHeight + m_groundDrop);
    } else {
        plane->GenerateMesh(plane->m_size, plane->m_subdivisions, plane->m_height + m_groundDrop);
    }
}

}  // namespace Quillo
