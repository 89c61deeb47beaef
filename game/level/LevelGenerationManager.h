#pragma once
// Builds a level's track at level start (spline, road pieces with gaps at holes, border walls,
// elements, hole colliders, finisher and finisher road) and, each fixed step, works out where the
// runner may be: lateral range, floor and ceiling at its spline distance.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/level/LevelInfo.h"

class BezierSpline;

namespace engine {
class AnimationCurve;
}

namespace Quillo {

class GameConfig;
class ITrackRunner;
class Platform;
class Slope;

class LevelGenerationManager : public engine::Component {
public:
    engine::Template m_roadMeshTemplate;
    engine::Ref<BezierSpline> m_spline;
    float m_lastPositionZ = 0;
    bool m_playing = false;
    glm::vec4 m_limits{0.0f};
    std::vector<engine::Ref<Platform>> m_platforms;
    std::vector<engine::Ref<Slope>> m_slopes;
    std::vector<glm::vec4> m_holeRangeList;
    int m_lastHoleIndex = 0;
    bool m_isOverHole = false;
    bool m_isFollowingSpline = true;
    float m_maxLimitXL = 0;
    float m_maxLimitXR = 0;

    void SetPlayer(engine::Object* owner, ITrackRunner* player);
    ITrackRunner* player() const;

    void Setup(const LevelInfo& p_info);
    // Pattern entries the last Setup laid road for (entries without a pattern or past the bounds
    // are left out).
    int builtPatternCount() const { return m_builtPatternCount; }
    // Spline distance of the first built element of that class (its short class name) or kind
    // (ElementKind), -1 when the level has none: where a hint about it belongs.
    float FirstElementDistance(const std::string& name) const;
    void Play() { m_playing = true; }
    void Pause() { m_playing = false; }
    void Stop() { m_playing = false; }
    void Clear();
    void PreviewRoad(const LevelInfo& p_info, const GameConfig& config);

    void GenerateNextSpline(float length, LevelInfo::RoadShape roadShape, int rampAngle, int turnAngle,
                            const engine::AnimationCurve& widthCurve, const engine::AnimationCurve& leftWidthCurve,
                            const engine::AnimationCurve& rightWidthCurve, float roadTorsionAngle);
    void AddPattern(float currentPositionZ, const LevelInfo::LevelPatternInfo& patternInfo);
    void FindMaxLimits();
    void CheckHoles();
    void CheckPlatforms(float xMin, float xMax);
    void CheckSlopes(float xMin, float xMax);

    // Computes and hands over this step's limits (what FixedUpdate does while playing).
    void UpdateLimits();
    void FixedUpdate() override;

    // The road pieces built so far, in track order.
    std::vector<engine::GameObject*> roadPieces() const;
    // World height of the lowest point the runner could stand on: the road's top along the whole
    // track (the low edge where it is banked) and the platforms and slopes. The ground plane is laid
    // below it.
    float LowestSurfaceHeight() const;

private:
    int m_builtPatternCount = 0;
    int m_elementCount = 0;
    std::string m_levelFile;  // for messages
    const GameConfig& Config() const;
    void NoteElementDistance(const std::string& classType, float distance);
    std::vector<std::pair<std::string, float>> m_firstElementDistances;
    engine::GameObject* NewRoadPiece(float width, float startDist);
    void AddBorderWalls(float from, float to, float height, float width);
    void PlaceFinisher();

    engine::Ref<engine::Object> m_playerOwner;
    ITrackRunner* m_player = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_pieces;
};

}  // namespace Quillo
