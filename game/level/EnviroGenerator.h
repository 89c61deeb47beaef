#pragma once
// Scatters the theme's decorations on both sides of the track and lays the ground plane.
//
// Slots lie every m_step along the spline; at each slot and for each pass, each side gets a
// decoration with probability m_density. Pass 0 sits m_lateralDistance from the road's edge line
// (width multiplier x road width); each further pass is a band m_iterationDistance further out,
// scaled by m_iterationScale per pass. A decoration may not touch one already placed: up to 20
// candidates (template and scale) are drawn per slot side before it is left empty. Every draw
// comes from engine::Random in a fixed order, so a seed reproduces a level's scenery.
//
// The overlap test scans every placed decoration, so scattering is quadratic in their number by
// design; the candidate limit bounds the work per slot.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/core/EnviroGeneratorSettings.h"

class BezierSpline;

namespace Quillo {

class EnviroElement;
class Environment;
class GameAssets;
class GameConfig;
class LevelPreview;
class RunnerLevel;

class EnviroGenerator : public engine::Component {
public:
    using RotationMode = EnviroGeneratorSettings::RotationMode;

    // Candidates drawn per slot side before the side is left empty.
    static constexpr int kCandidatesPerSlot = 20;

    engine::Ref<LevelPreview> m_levelPreview;
    engine::Ref<Environment> enviroContainer;
    // Used by the authoring form when the level's theme has no decoration set of its own.
    std::vector<engine::Template> m_enviroTemplateArray;
    std::shared_ptr<EnviroGeneratorSettings> m_settings;

    // Working copies of the settings (ReadSettings fills them).
    float m_step = 10;
    float m_density = 1;
    glm::vec2 m_globalScale{0.0f};
    glm::vec2 m_height{0.0f};
    glm::vec2 m_lateralDistance{0.0f};
    glm::vec2 m_elementSaturation{0.0f};
    glm::vec2 m_elementHueShift{0.0f};
    RotationMode rotationMode = RotationMode::None;
    bool m_moreIteration = false;
    std::int32_t m_iterations = 2;
    glm::vec2 m_iterationDistance{0.0f};
    float m_iterationScale = 1;

    void Awake() override;

    // Level start: the current theme's decorations and settings on the level's track, then the plane.
    // A theme without decorations or settings gets no scenery (one log line); the plane is still laid.
    void GenerateEnviro(RunnerLevel& level);
    // Authoring: scatters on the preview's spline with the decorations of the level's theme tag (or
    // m_enviroTemplateArray); keeps the working settings and makes no plane.
    void GenerateEnviro();
    // The scattering itself, under enviroContainer.
    void GenerateEnviro(const BezierSpline& spline, const std::vector<engine::Template>& selectedElementArray);
    // Destroys every placed decoration, last first.
    void Clear();
    void ReadSettings();
    // Copies the working fields into the settings asset (made when there is none).
    void WriteSettingsAsset();
    void GeneratePlane();

    // Places one decoration at `side` (positive: right of `direction`) from `splinePos`, or none
    // (null) when no candidate fits.
    EnviroElement* InstantiateElementTemplate(const std::vector<engine::Template>& elementArray, const glm::vec3& splinePos,
                                              const glm::vec3& direction, float side, int iteration);
    // True when a decoration like `element` at `pos` with `scale` keeps clear of every placed one.
    bool CheckDistanceBetweenElement(const EnviroElement& element, const glm::vec3& pos, float scale) const;

    // How far the ground plane stays below the lowest road surface, platform or slope at least.
    static constexpr float kGroundClearance = 1.0f;
    // How far the ground of the level being generated lies below its authored height (0 or less):
    // where the track dips to the authored ground, ground and scenery go down together.
    float groundDrop() const { return m_groundDrop; }

private:
    LevelPreview* Preview();
    RunnerLevel* CurrentLevel();
    const GameConfig& Config();
    const GameAssets* Assets();
    void PrepareContainer();
    bool FitsAt(float radius, const glm::vec3& pos, float scale) const;
    // A template's footprint radius at scale 1, read once per scattering from an unwoken copy;
    // NaN for a template without an EnviroElement (it never fits).
    float FootprintRadius(const engine::Template& t);

    // Where the placed decorations stand and how far they reach, mirrored from the container's list
    // while a scattering runs: the overlap test then reads one flat array instead of every object.
    struct Placed {
        float x, z, reach;
    };
    engine::Ref<RunnerLevel> m_level;
    std::unordered_map<const engine::TemplateEntry*, float> m_footprints;
    std::vector<Placed> m_placed;
    bool m_scattering = false;
    float m_groundDrop = 0.0f;
};

}  // namespace Quillo
