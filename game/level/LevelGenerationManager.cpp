/*
 * Lays a level's track along one spline and then tells the runner how far it may move. Setup walks
 * the patterns in order; each one adds a curve at the spline's end and then places its elements by
 * distance along it. Holes split the road into pieces and leave ranges in m_holeRangeList, which
 * CheckHoles reads during play. UpdateLimits starts from the road's edges at the runner's
 * distance, lets platforms and slopes tighten m_limits, and passes the result on. Setup must come
 * before Play, because it fills these lists and clears the playing flag.
 */
#include "game/level/LevelGenerationManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameConfig.h"
#include "game/core/Level.h"
#include "game/core/Finisher.h"
#include "game/elements/AGameplayElement.h"
#include "game/track/ITrackRunner.h"
#include "game/level/LevelBounds.h"
#include "game/track/BezierSpline.h"
#include "game/track/BorderWall.h"
#include "game/elements/Platform.h"
#include "game/track/RoadMesh.h"
#include "game/elements/Slope.h"

namespace Quillo {

namespace {
// Starting floor and ceiling for a step with nothing to stand on or bump into. WalkBoxes raises
// the floor with max and lowers the ceiling with min, so a box's own limits replace these whenever
// they are tighter.
constexpr float kNoFloor = -5.0f;
constexpr float kNoCeiling = 1000.0f;
}  // namespace

void LevelGenerationManager::SetPlayer(engine::Object* owner, ITrackRunner* player) {
    m_playerOwner = owner;
    m_player = player;
}

// The raw pointer is handed out only while m_playerOwner tests true, so callers must ask again
// each step and handle null instead of keeping the result.
ITrackRunner* LevelGenerationManager::player() const { return m_playerOwner ? m_player : nullptr; }

const GameConfig& LevelGenerationManager::Config() const {
    static const GameConfig defaults;
    const GameConfig* c = ApplicationManager::config();
    return c ? *c : defaults;
}

std::vector<engine::GameObject*> LevelGenerationManager::roadPieces() const {
    std::vector<engine::GameObject*> out;
    for (auto& p : m_pieces) {
        if (p) out.push_back(p.get());
    }
    return out;
}

// Samples the spline every 0.5 units. The min() in the step makes the last sample fall exactly on
// the track's end, where the loop breaks. Platforms and slopes then count with the bottom of their
// world bounds, provided they have a mesh. If nothing was measured, the 1e30 start value is turned
// into 0.
float LevelGenerationManager::LowestSurfaceHeight() const {
    float lowest = 1e30f;
    if (const BezierSpline* spline = m_spline.get()) {
        const auto& game = Config().game;
        const float length = spline->TotalLength();
        for (float d = 0.0f;; d = std::min(d + 0.5f, length)) {
            const BezierSpline::Section s = spline->GetSectionFromDist(d);
            // The widest the road can be here, borders included; banking lowers one edge.
            const float half = game.roadWidth * 0.5f + (game.useBorderWalls ? game.borderWallsWidth : 0.0f) +
                               s.width + std::max({0.0f, s.leftWidth, s.rightWidth});
            // Tilting the road by its angle in degrees drops one edge by half the width times the
            // sine: a half width of 3 banked at 30 degrees lowers the edge by 1.5.
            const float bankDrop = half * std::abs(std::sin(glm::radians(s.angle)));
            lowest = std::min(lowest, spline->GetPointInWorldFromdist(d).y - bankDrop);
            if (d >= length) break;
        }
    }
    const auto boxBottom = [&lowest](const TrackBox* box) {
        const engine::MeshRenderer* r = box ? box->m_meshRenderer.get() : nullptr;
        if (r && r->renderMesh()) lowest = std::min(lowest, r->worldBounds().center.y - r->worldBounds().extents.y);
    };
    for (const auto& p : m_platforms) boxBottom(p.get());
    for (const auto& s : m_slopes) boxBottom(s.get());
    return lowest < 1e29f ? lowest : 0.0f;
}

void LevelGenerationManager::Clear() {
    if (!m_spline) m_spline = GetComponent<BezierSpline>();
    if (m_spline) m_spline->Reset(30.0f, -30.0f);
    auto* t = transform();
    // Road pieces, border walls, pattern containers and hole colliders are all parented here, so
    // removing the children removes the built track. Counting down keeps the remaining indices
    // valid while children disappear.
    for (int i = t->childCount() - 1; i >= 0; --i) DestroyImmediate(t->GetChild(i)->gameObject());
    m_pieces.clear();
}

// Creates a piece that follows the spline from startDist and records it in track order. It returns
// null when the template yields no object, so callers test the result before using it. A piece
// without a RoadMesh is logged but still kept.
engine::GameObject* LevelGenerationManager::NewRoadPiece(float width, float startDist) {
    engine::GameObject* go = engine::Instantiate(m_roadMeshTemplate, transform());
    if (!go) return nullptr;
    if (auto* road = go->GetComponent<RoadMesh>()) {
        road->Init(m_spline.get(), width, startDist);
    } else {
        engine::Log::Error("LevelGenerationManager - the road template " + m_roadMeshTemplate.name() + " has no RoadMesh");
    }
    m_pieces.push_back(go);
    return go;
}

// Puts one wall on each side of the road, at plus and minus half the road width, covering the
// spline from `from` to `to`. Without assets or a wall template it does nothing.
void LevelGenerationManager::AddBorderWalls(float from, float to, float height, float width) {
    const GameAssets* assets = ApplicationManager::assets();
    if (!assets || !assets->borderWallTemplate) return;
    const float rw = Config().game.roadWidth;
    for (float x : {-rw * 0.5f, rw * 0.5f}) {
        BorderWall::Instantiate(assets->borderWallTemplate, x, from, to - from, width, height, *m_spline, transform());
    }
}

void LevelGenerationManager::Setup(const LevelInfo& p_info) {
    if (!m_spline) m_spline = GetComponent<BezierSpline>();
    if (!m_spline) {
        engine::Log::Error("LevelGenerationManager - no spline on " + gameObject()->name());
        return;
    }
    const auto& game = Config().game;
    const float rw = game.roadWidth;
    const float S = game.levelStretchMultiplier;
    const float W = rw + (game.useBorderWalls ? 2.0f * game.borderWallsWidth : 0.0f);

    // Clear resets the spline, so it has to run before m_lastPositionZ is read from the spline's
    // length below; the first pattern starts at that distance, while the first road piece starts
    // at 0.
    Clear();
    m_maxLimitXL = m_maxLimitXR = 0;
    m_platforms.clear();
    m_slopes.clear();
    m_firstElementDistances.clear();
    m_holeRangeList.clear();
    m_lastHoleIndex = 0;
    m_isOverHole = false;
    m_isFollowingSpline = true;
    gameObject()->SetName("ROAD_" + p_info.name);
    m_spline->baseWidth = rw;
    m_lastPositionZ = m_spline->TotalLength();

    engine::GameObject* piece = NewRoadPiece(W, 0.0f);
    float pieceStart = 0;
    m_builtPatternCount = 0;
    m_elementCount = 0;
    m_levelFile = p_info.file.empty() ? p_info.name : p_info.file;
    for (std::size_t i = 0; i < p_info.patterns.size(); ++i) {
        const auto& entry = p_info.patterns[i];
        if (i == LevelBounds::kMaxPatternEntries) {
            engine::Log::Error(fmt::format("LevelGenerationManager - {}: patterns: more than {} entries; the rest are not built",
                                           m_levelFile, LevelBounds::kMaxPatternEntries));
            break;
        }
        if (!entry.levelPattern) {
            engine::Log::Info(fmt::format("Pattern not set:{} (Quillo.LevelInfo)-{}", p_info.name, i));
            continue;
        }
        const LevelPattern& pattern = *entry.levelPattern;
        // A pattern of length 20 with multiplier 1.5 and stretch 2 asks for 60 units of road.
        // AddPattern scales element positions and lengths by the same two factors, so elements
        // keep their place relative to the road.
        const float L = pattern.length * entry.lengthMultiplier * S;
        // Each pattern's road is laid as mesh rings along its length: past the bounds it is left out.
        const bool patternFits = L > 0.0f && L <= LevelBounds::kMaxPatternLength;
        // Tested before the spline is touched, so a refused pattern leaves no gap: the next entry
        // continues from the same end. A zero, negative or NaN length fails patternFits too.
        if (!patternFits || m_spline->TotalLength() + L > LevelBounds::kMaxTrackLength) {
            engine::Log::Error(fmt::format(
                "LevelGenerationManager - {}: patterns[{}] (pattern {}, {}): length {} x lengthMultiplier {} x stretch {} "
                "= {} is past what {} may lay ({}); the pattern is not built",
                m_levelFile, i, pattern.name, pattern.file, pattern.length, entry.lengthMultiplier, S, L,
                patternFits ? "a whole level" : "one pattern",
                patternFits ? LevelBounds::kMaxTrackLength : LevelBounds::kMaxPatternLength));
            continue;
        }
        ++m_builtPatternCount;
        const bool hole = entry.roadShape == LevelInfo::RoadShape::Hole;
        glm::vec4 record{0.0f};
        // The current piece has to be closed before the spline grows, since its length is the
        // distance from pieceStart to the start of the hole.
        if (hole) {
            if (piece) {
                if (auto* road = piece->GetComponent<RoadMesh>()) road->Finish(m_lastPositionZ - pieceStart);
            }
            // The record holds the hole's start, its end, the start of the next road piece and the
            // height gained across it. The third value is not known until the curve exists, so it
            // stays 0 here and is filled in below.
            record = {m_lastPositionZ, m_lastPositionZ + L, 0.0f, static_cast<float>(entry.roadShapeRampAngle)};
            if (game.useBorderWalls) AddBorderWalls(pieceStart, m_lastPositionZ, game.borderWallsHeight, game.borderWallsWidth);
        }
        // The curve comes first because the elements are configured against the spline at
        // distances inside the new stretch. m_lastPositionZ still marks the pattern's start here
        // and moves on only after the elements and the hole collider have used it.
        GenerateNextSpline(L, entry.roadShape, entry.roadShapeRampAngle, entry.roadShapeTurnAngle, pattern.widthCurve,
                           pattern.leftWidthCurve, pattern.rightWidthCurve, entry.roadTorsionAngle);
        AddPattern(m_lastPositionZ, entry);
        if (hole) {
            const GameAssets* assets = ApplicationManager::assets();
            if (ApplicationManager::ready() && assets && assets->holeColliderTemplate) {
                const float a = m_lastPositionZ;
                const float b = m_spline->TotalLength();
                // The collider sits at the middle of the hole, 0.5 below the spline, and is scaled
                // along its length to cover it. A hole from 40 to 52 puts it at 46 with a Z scale
                // of 12.
                const float m = a + (b - a) * 0.5f;
                const auto section = m_spline->GetSectionFromDist(m);
                const glm::vec3 pos = m_spline->GetPointInWorldFromdist(m) - glm::vec3(0, 0.5f, 0);
                engine::GameObject* collider = engine::Instantiate(
                    assets->holeColliderTemplate, pos, engine::Quat::LookRotation(section.direction, section.up), transform());
                if (collider) collider->transform()->SetLocalScale({1.0f, 1.0f, b - a});
            }
        }
        m_lastPositionZ = m_spline->TotalLength();
        // Road resumes at the measured end of the hole. The record is stored only now that it is
        // complete, and holes enter the list in track order, which the forward search in
        // CheckHoles depends on.
        if (hole) {
            pieceStart = m_spline->TotalLength();
            piece = NewRoadPiece(W, pieceStart);
            record.z = pieceStart;
            m_holeRangeList.push_back(record);
        }
    }
    if (game.useBorderWalls) AddBorderWalls(pieceStart, m_lastPositionZ, 0.2f, 0.5f);

    Level* level = GetComponentInParent<Level>();
    if (level && level->m_finisher) {
        // The finisher is placed at the spline's current end, so this must happen before the
        // finisher road is added; afterwards it would stand at the far end of that road.
        PlaceFinisher();
        if (game.finisherRoadDist > 0) {
            GenerateNextSpline(game.finisherRoadDist * S, LevelInfo::RoadShape::Straight, 0, 0, game.finisherRoadWidthCurve,
                               game.finisherRoadLeftWidthCurve, game.finisherRoadRightWidthCurve, 0);
            if (game.useFinisherBorderWalls) AddBorderWalls(m_lastPositionZ, m_lastPositionZ + game.finisherRoadDist, 0.2f, 0.5f);
        }
    }
    // Needs the platforms and slopes gathered by AddPattern, so it runs after all patterns are
    // built.
    FindMaxLimits();
    m_playing = false;
}

// Direction is flattened to the horizontal so the finisher does not pitch with a sloping road,
// while the up vector still takes in the road's banking angle. The level and its finisher are
// dereferenced unchecked; Setup tests both before calling.
void LevelGenerationManager::PlaceFinisher() {
    Level* level = GetComponentInParent<Level>();
    const float d = m_spline->TotalLength();
    const glm::vec3 D = m_spline->GetDirectionFromDist(d);
    const glm::vec3 F = engine::Vec3::Normalized(glm::vec3(D.x, 0.0f, D.z));
    const float a = m_spline->GetAngleFromdist(d);
    const glm::vec3 N = m_spline->GetNormalFromdist(d);
    const glm::vec3 up = glm::cross(engine::Quat::AngleAxis(a, F) * N, F);
    engine::Transform* t = level->m_finisher->transform();
    t->SetPosition(m_spline->GetPointInWorldFromdist(d));
    t->SetRotation(engine::Quat::LookRotation(F, up));
}

// Extends the spline by one cubic curve from its present end P, heading along D. The points p1 and
// p2 are the handles and p3 is the new end. L sets the scale of the curve, not its exact arc
// length, so Setup reads TotalLength() again afterwards instead of adding L.
void LevelGenerationManager::GenerateNextSpline(float L, LevelInfo::RoadShape roadShape, int rampAngle, int turnAngle,
                                                const engine::AnimationCurve& widthCurve,
                                                const engine::AnimationCurve& leftWidthCurve,
                                                const engine::AnimationCurve& rightWidthCurve, float roadTorsionAngle) {
    using Shape = LevelInfo::RoadShape;
    const float total = m_spline->TotalLength();
    const glm::vec3 P = m_spline->GetPointFromDist(total);
    const glm::vec3 D = m_spline->GetDirectionFromDist(total);
    const glm::vec3 U(0, 1, 0);
    const float third = L / 3.0f;
    const float twoThirds = (L + L) / 3.0f;
    // Ramp height is the sine of the angle times the length: 30 degrees over 30 units climbs 15.
    const glm::vec3 H = U * (std::sin(static_cast<float>(rampAngle) * 0.017453292f) * L);
    // The corner of a turn, 0.6 L ahead; the curve ends 0.6 L beyond it in the turned direction.
    // With L = 30 the corner is 18 ahead, p1 is 12 ahead, p2 is 8 past the corner and p3 is 18
    // past it.
    const glm::vec3 C = P + (D * L * 1.2f) / 2.0f;
    const glm::vec3 D2 = engine::Quat::AngleAxis(static_cast<float>(turnAngle), U) * D;
    glm::vec3 p1, p2, p3;
    switch (roadShape) {
        // Only p2 and p3 carry the height, and both carry all of it, so the road leaves along D,
        // climbs in the middle and again heads along D at the end.
        case Shape::Ramp:
            p1 = P + D * third;
            p2 = P + D * twoThirds + H;
            p3 = P + D * L + H;
            break;
        case Shape::Turn:
            p1 = P + (D * L * 1.2f) / 3.0f;
            p2 = C + D2 * L * 0.26666668f;
            p3 = C + (D2 * L * 1.2f) / 2.0f;
            break;
        case Shape::TurnRamp:
            p1 = P + (D * L * 1.2f) / 3.0f;
            p2 = C + D2 * L * 0.26666668f + H;
            p3 = C + (D2 * L * 1.2f) / 2.0f + H;
            break;
        // For a hole, rampAngle is a height in units and not an angle: 2 puts the far side 2
        // higher. CheckHoles uses the stored value the same way.
        case Shape::Hole:
            p1 = P + D * third;
            p2 = P + D * twoThirds + U * static_cast<float>(rampAngle);
            p3 = P + D * L + U * static_cast<float>(rampAngle);
            break;
        case Shape::Straight:
        default:
            p1 = P + D * third;
            p2 = P + D * twoThirds;
            p3 = P + D * L;
            break;
    }
    m_spline->AddCurveAtEnd(p1, p2, p3, roadTorsionAngle, widthCurve, leftWidthCurve, rightWidthCurve,
                            BezierControlPointMode::Aligned);
}

void LevelGenerationManager::AddPattern(float currentPositionZ, const LevelInfo::LevelPatternInfo& patternInfo) {
    const LevelPattern& pattern = *patternInfo.levelPattern;
    engine::GameObject* container = engine::GameObject::Create(pattern.name, transform());
    const float stretch = patternInfo.lengthMultiplier * Config().game.levelStretchMultiplier;
    const GameAssets* assets = ApplicationManager::assets();
    for (std::size_t k = 0; k < pattern.elements.size(); ++k) {
        // Works on a clone so that overrides and scaling never reach the pattern, which other
        // entries may share. Overrides are matched by k, the position in the pattern's full list,
        // so skipped elements do not shift the indices.
        GamePlayElementInfo e = pattern.elements[k].Clone();
        std::vector<std::string> errors;
        patternInfo.elementInfoOverrides.Apply(static_cast<int>(k), e, &errors);
        for (const auto& err : errors) {
            engine::Log::Error(fmt::format("LevelGenerationManager - {}: pattern {} element {}: {}", gameObject()->name(),
                                           pattern.name, k, err));
        }
        // Overrides are applied before this, so their positionZ is in unstretched pattern units as
        // well.
        e.positionZ *= stretch;
        e.length *= stretch;
        if (patternInfo.reverse) e.positionX = -e.positionX;
        if (!e.isActive) continue;
        // The count runs across all patterns of the level and includes elements that are rejected
        // further down, but not inactive ones. It keeps rising past the limit, so the equality
        // test logs the message just once.
        if (++m_elementCount > LevelBounds::kMaxLevelElements) {
            if (m_elementCount == LevelBounds::kMaxLevelElements + 1) {
                engine::Log::Error(fmt::format("LevelGenerationManager - {}: pattern {} ({}) element {}: the level places more "
                                               "than {} elements; the rest are not built",
                                               m_levelFile, pattern.name, pattern.file, k, LevelBounds::kMaxLevelElements));
            }
            continue;
        }
        const auto where = [&] {
            return fmt::format("LevelGenerationManager - {}: pattern {} ({}) element {} ({})", m_levelFile, pattern.name,
                               pattern.file, k, e.classType);
        };
        if (const std::string why = LevelBounds::CheckElement(e); !why.empty()) {
            engine::Log::Error(fmt::format("{}: {}; the element is not built", where(), why));
            continue;
        }
        for (const std::string& note : LevelBounds::ClampElement(e)) engine::Log::Error(where() + ": " + note);
        // Added after CheckElement, whose positionZ bound is relative to the pattern's start. With
        // a stretch of 1.5 and a pattern starting at 40, a positionZ of 10 becomes 15 for the
        // check and 55 here.
        e.positionZ += currentPositionZ;
        const engine::Template t = assets ? assets->GetGamePlayElements(e.classType) : engine::Template();
        if (!t) {
            engine::Log::Error(fmt::format("LevelGenerationManager - {}: pattern {} element {}: no template for class \"{}\"",
                                           gameObject()->name(), pattern.name, k, e.classType));
            continue;
        }
        engine::GameObject* go = engine::Instantiate(t, container->transform());
        AGameplayElement* element = go ? go->GetComponent<AGameplayElement>() : nullptr;
        if (!element) {
            engine::Log::Error("LevelGenerationManager - template " + t.name() + " has no gameplay element");
            continue;
        }
        element->Configure(e, *m_spline);
        // Reached only by elements that were really built, so FirstElementDistance does not point
        // at a rejected or inactive one.
        NoteElementDistance(e.classType, e.positionZ);
        // The cast keeps an element out of the list when its template's component is not of the
        // class its name suggests. Boxes are appended in build order without sorting, and
        // WalkBoxes relies on that order.
        if (e.classType == "Platform") {
            if (auto* p = dynamic_cast<Platform*>(element)) m_platforms.emplace_back(p);
        } else if (e.classType == "Slope") {
            if (auto* s = dynamic_cast<Slope*>(element)) m_slopes.emplace_back(s);
        }
    }
}

void LevelGenerationManager::NoteElementDistance(const std::string& classType, float distance) {
    for (auto& [name, first] : m_firstElementDistances) {
        if (name == classType) {
            // Elements need not arrive in order of distance: a class noted at 80 and then at 55
            // keeps 55.
            first = std::min(first, distance);
            return;
        }
    }
    m_firstElementDistances.emplace_back(classType, distance);
}

float LevelGenerationManager::FirstElementDistance(const std::string& classType) const {
    for (const auto& [name, first] : m_firstElementDistances) {
        if (name == classType) return first;
    }
    return -1.0f;
}

// Lays just the spline and the road pieces, with no elements, walls, colliders or finisher.
// Pattern lengths are used as written, without multiplier, stretch or bounds. It does not call
// Clear(), so the road is added to whatever the spline already holds.
void LevelGenerationManager::PreviewRoad(const LevelInfo& p_info, const GameConfig& config) {
    if (!m_spline) m_spline = GetComponent<BezierSpline>();
    if (!m_spline) return;
    const auto& g = config.game;
    const float W = g.roadWidth + (g.useBorderWalls ? 2.0f * g.borderWallsWidth : 0.0f);
    engine::GameObject* piece = NewRoadPiece(W, 0.0f);
    float pieceStart = 0;
    for (std::size_t i = 0; i < p_info.patterns.size(); ++i) {
        const auto& entry = p_info.patterns[i];
        if (!entry.levelPattern) {
            engine::Log::Info(fmt::format("Pattern not set:{} (Quillo.LevelInfo)-{}", p_info.name, i));
            continue;
        }
        const bool hole = entry.roadShape == LevelInfo::RoadShape::Hole;
        if (hole && piece) {
            if (auto* road = piece->GetComponent<RoadMesh>()) road->Finish(m_spline->TotalLength() - pieceStart);
        }
        const LevelPattern& p = *entry.levelPattern;
        GenerateNextSpline(p.length, entry.roadShape, entry.roadShapeRampAngle, entry.roadShapeTurnAngle, p.widthCurve,
                           p.leftWidthCurve, p.rightWidthCurve, entry.roadTorsionAngle);
        if (hole) {
            pieceStart = m_spline->TotalLength();
            piece = NewRoadPiece(Config().game.roadWidth + (Config().game.useBorderWalls ? 2.0f * Config().game.borderWallsWidth : 0.0f),
                                 pieceStart);
        }
    }
}

// Finds the furthest left and right borders over all platforms and slopes. Both limits start at 0,
// so they can only widen outwards from the centre; UpdateLimits uses them as the outer range for a
// runner above or beside the road.
void LevelGenerationManager::FindMaxLimits() {
    m_maxLimitXL = 0;
    m_maxLimitXR = 0;
    auto take = [&](const glm::vec2& b) {
        m_maxLimitXL = std::min(m_maxLimitXL, b.x);
        m_maxLimitXR = std::max(m_maxLimitXR, b.y);
    };
    for (auto& p : m_platforms) {
        if (p) take(p->GetBorders(0));
    }
    for (auto& s : m_slopes) {
        if (s) take(s->GetBorders(0));
    }
}

void LevelGenerationManager::FixedUpdate() {
    ITrackRunner* runner = player();
    if (!m_playing || !runner || runner->isDead() || !m_spline) return;
    UpdateLimits();
}

void LevelGenerationManager::UpdateLimits() {
    ITrackRunner* runner = player();
    if (!runner || !m_spline) return;
    const auto& game = Config().game;
    const float rw = game.roadWidth;
    const float dist = runner->splineDist();
    const float w = m_spline->GetWidthMultiplierFromdist(dist);
    const float wl = m_spline->GetLeftWidthMultiplierFromdist(dist);
    const float wr = m_spline->GetRightWidthMultiplierFromdist(dist);
    // Has to run before the floor is chosen, since it updates m_isOverHole.
    CheckHoles();
    const float EL = -rw * 0.5f - w - wl;
    const float ER = rw * 0.5f + w + wr;
    // The floor uses the true edges, while the sideways limits ignore negative side widths. With a
    // road width of 6, w = 0 and wl = -1, the floor ends at -2 but the limit stays at -3, so a
    // runner at -2.5 is within limits and has no floor.
    const float ELc = -rw * 0.5f - w - std::max(0.0f, wl);
    const float ERc = rw * 0.5f + w + std::max(0.0f, wr);
    const float x = runner->posX();
    const float y = runner->posY();
    m_limits.z = (EL < x && x < ER && !m_isOverHole) ? 0.0f : kNoFloor;
    const float wallTop = game.useBorderWalls ? game.borderWallsHeight : 0.0f;
    // Above the walls the runner may move out as far as the widest element. Below that height the
    // road's edge acts as a barrier from both sides: a runner on the road stays on it, and one
    // beside it stays outside.
    if (y > wallTop) {
        m_limits.x = std::min(EL, m_maxLimitXL);
        m_limits.y = std::max(ER, m_maxLimitXR);
    } else if (x < ELc) {
        m_limits.x = m_maxLimitXL;
        m_limits.y = ELc;
    } else if (x <= ERc) {
        m_limits.x = ELc;
        m_limits.y = ERc;
    } else {
        m_limits.x = ERc;
        m_limits.y = m_maxLimitXR;
    }
    m_limits.w = kNoCeiling;
    // The road's range is copied because the platform check changes m_limits; both checks must be
    // given the same untightened range.
    const float xMin = m_limits.x, xMax = m_limits.y;
    CheckPlatforms(xMin, xMax);
    CheckSlopes(xMin, xMax);
    runner->SetLimits(m_limits.x, m_limits.y, m_limits.z, m_limits.w);
}

void LevelGenerationManager::CheckHoles() {
    ITrackRunner* runner = player();
    if (!runner) return;
    const float dist = runner->splineDist();
    // The search starts at the last hole entered, so holes already passed are not looked at again.
    // This relies on the runner's distance growing; Setup puts the index back to 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, m_lastHoleIndex)); i < m_holeRangeList.size(); ++i) {
        const glm::vec4& h = m_holeRangeList[i];
        if (h.x < dist && dist < h.y) {
            m_lastHoleIndex = static_cast<int>(i);
            // The height offset grows evenly across the hole: from 40 to 50 with a height of 2, a
            // runner at 45 gets 1. It is sent every step, whereas the switch off the spline below
            // is sent only on entry.
            runner->SetHoleOffsetY(h.w * (dist - h.x) / (h.y - h.x));
            if (!m_isOverHole) {
                runner->SetSplineInfos(true, false, -1.0f);
                m_isOverHole = true;
                m_isFollowingSpline = false;
            }
            return;
        }
    }
    if (m_isOverHole) {
        if (m_isFollowingSpline) {
            runner->SetSplineInfos(false, true, -1.0f);
        } else {
            const std::size_t idx = static_cast<std::size_t>(m_lastHoleIndex);
            // On leaving, the runner is given the distance where the next road piece starts, or -1
            // if the index no longer matches a record.
            runner->SetSplineInfos(false, true, idx < m_holeRangeList.size() ? m_holeRangeList[idx].z : -1.0f);
        }
        m_isOverHole = false;
        m_isFollowingSpline = true;
    }
}

namespace {

// Narrows the limits by each box the runner is at; taking the tighter value each time makes
// overlapping boxes add up. With an end at 100 and a margin of 0.5, a box counts up to 100.5, is
// then ignored, and is destroyed once the runner is past 110.
template <typename Box, typename LimitsFn>
void WalkBoxes(std::vector<engine::Ref<Box>>& boxes, ITrackRunner& runner, glm::vec4& limits, float xMin, float xMax,
               float margin, LimitsFn limitsOf) {
    const float dist = runner.splineDist();
    for (std::size_t i = 0; i < boxes.size();) {
        Box* b = boxes[i].get();
        if (!b) {
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Stops at the first box still ahead, so the list must be ordered by start distance; boxes
        // after this one are not examined.
        if (dist <= b->splineStartDist()) break;
        if (dist <= b->splineEndDist() + margin) {
            const glm::vec4 r = limitsOf(*b, xMin, xMax, runner.posX(), runner.posY(), dist, runner.height());
            limits.x = std::max(limits.x, r.x);
            limits.y = std::min(limits.y, r.y);
            limits.z = std::max(limits.z, r.z);
            limits.w = std::min(limits.w, r.w);
            ++i;
        } else if (b->splineEndDist() < dist - 10.0f) {
            engine::Object::Destroy(b->gameObject());
            // The index stays put after an erase, because the next box has moved into this slot.
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

void LevelGenerationManager::CheckPlatforms(float xMin, float xMax) {
    ITrackRunner* runner = player();
    if (!runner) return;
    // The runner's radius serves as the margin, so a platform still counts until the runner's
    // centre is a full radius past its end. Slopes use 0 and stop counting right at their end.
    WalkBoxes(m_platforms, *runner, m_limits, xMin, xMax, runner->radius(),
              [](Platform& p, float a, float b, float px, float py, float d, float h) { return p.GetLimits(a, b, px, py, d, h); });
}

void LevelGenerationManager::CheckSlopes(float xMin, float xMax) {
    ITrackRunner* runner = player();
    if (!runner) return;
    WalkBoxes(m_slopes, *runner, m_limits, xMin, xMax, 0.0f,
              [](Slope& s, float a, float b, float px, float py, float d, float h) { return s.GetLimmits(a, b, px, py, d, h); });
}

}  // namespace Quillo
