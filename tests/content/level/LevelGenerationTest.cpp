/*
 * Builds small levels from hand-written pattern entries and checks the resulting spline, road
 * pieces, platforms, walls, hole records and log lines. TrackFixture boots the game, pins the
 * configuration and passes the entries to the generator's Setup; tests then read the generator's
 * records directly. For movement, Step writes a position into FakeRunner and calls UpdateLimits,
 * and the answer comes back through the runner's setters. Distances include a run-up of 30 units,
 * so an element at z in the first pattern sits at 30 + z. Configuration changes have to be made
 * before Build.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/GameConfig.h"
#include "game/elements/AGameplayElement.h"
#include "game/track/ITrackRunner.h"
#include "game/level/LevelGenerationManager.h"
#include "game/level/LevelInfo.h"
#include "game/track/BezierSpline.h"
#include "game/track/BorderWall.h"
#include "game/elements/Platform.h"
#include "game/track/RoadMesh.h"
#include "tests/support/GameHarness.h"

using namespace Quillo;
using Shape = LevelInfo::RoadShape;

namespace {

// Stands in for the player: dist, x and y are inputs that a test sets, while limits, overHole,
// following, landing and holeOffset record what the generator last sent.
struct FakeRunner : ITrackRunner {
    float dist = 0, x = 0, y = 0;
    bool dead = false;
    glm::vec4 limits{0.0f};
    int splineInfoCalls = 0;
    bool overHole = false, following = true;
    float landing = -2;
    float holeOffset = 0;
    float splineDist() const override { return dist; }
    float posX() const override { return x; }
    float posY() const override { return y; }
    float radius() const override { return 0.5f; }
    float height() const override { return 1.0f; }
    bool isDead() const override { return dead; }
    // As the tests read them, x and y are the lateral range, z is the lower height (0 on the road,
    // -5 over a hole) and w the upper height.
    void SetLimits(float a, float b, float c, float d) override { limits = {a, b, c, d}; }
    void SetSplineInfos(bool h, bool f, float l) override {
        // Counting the calls lets a test tell a report made on a change from one repeated at each
        // update.
        ++splineInfoCalls;
        overHole = h;
        following = f;
        landing = l;
    }
    void SetHoleOffsetY(float o) override { holeOffset = o; }
};

// The fixed name shows up in the expected log lines. The file name stays empty unless a test sets
// it, which is why one message reads "(pattern pattern, )".
std::shared_ptr<LevelPattern> Pattern(float length, std::vector<GamePlayElementInfo> elements = {}) {
    auto p = std::make_shared<LevelPattern>();
    p->name = "pattern";
    p->length = length;
    p->elements = std::move(elements);
    return p;
}

// The meaning of ramp depends on the shape: degrees for a Ramp, but for a Hole the height gained
// across the gap, so 2 puts the landing 2 units up. The pattern may be null, which one test uses
// on purpose.
LevelInfo::LevelPatternInfo Entry(std::shared_ptr<const LevelPattern> p, Shape shape = Shape::Straight, int turn = 0,
                                  int ramp = 0) {
    LevelInfo::LevelPatternInfo e;
    e.levelPattern = std::move(p);
    e.roadShape = shape;
    e.roadShapeTurnAngle = turn;
    e.roadShapeRampAngle = ramp;
    return e;
}

// Describes a Platform by default; tests of other elements overwrite classType afterwards.
// Position z runs along the pattern, x across it.
GamePlayElementInfo Box(float x, float y, float z, float length, float width, float height) {
    GamePlayElementInfo e;
    e.classType = "Platform";
    e.positionX = x;
    e.positionY = y;
    e.positionZ = z;
    e.length = length;
    e.width = width;
    e.height = height;
    return e;
}

// A booted game (catalogue, configuration) and a bare track object to generate into.
struct TrackFixture {
    TrackFixture() {
        h.BootAndSettle();
        auto& g = h.content.config->game;
        // A width of 4 puts the road edges at -2 and 2, the numbers the lateral test relies on. A
        // stretch of 1 keeps pattern lengths and spline distances equal.
        g.roadWidth = 4;
        g.useBorderWalls = false;
        g.levelStretchMultiplier = 1;
        engine::GameObject* go = engine::GameObject::Create("Track");
        spline = go->AddComponent<BezierSpline>();
        gen = go->AddComponent<LevelGenerationManager>();
        // The generator is added as a bare component here, so its road template has to be assigned
        // by hand before Setup runs.
        gen->m_roadMeshTemplate = engine::TemplateRegistry::Get().Find("RoadPiece");
        // The track object doubles as the player's object; the position comes from the runner.
        gen->SetPlayer(go, &runner);
    }
    void Build(std::vector<LevelInfo::LevelPatternInfo> entries) {
        // Only the name and the patterns are replaced, so a file name that a test put into info
        // beforehand is still there for Setup to report.
        info.name = "test";
        info.patterns = std::move(entries);
        gen->Setup(info);
    }
    std::vector<Platform*> Platforms() { return gen->gameObject()->GetComponentsInChildren<Platform>(); }
    void Step(float dist, float x, float y) {
        runner.dist = dist;
        runner.x = x;
        runner.y = y;
        // Runs after the runner has its new position, so the limits belong to this step and not to
        // the one before.
        gen->UpdateLimits();
    }
    Quillo::test::GameHarness h;
    BezierSpline* spline = nullptr;
    LevelGenerationManager* gen = nullptr;
    FakeRunner runner;
    LevelInfo info;
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(LevelGeneration, StraightRampAndTurnGeometry) {
    {
        TrackFixture f;
        f.Build({Entry(Pattern(20, {Box(0, 0, 0, 2, 2, 1)}))});
        // Run-up 30 plus pattern 20.
        EXPECT_FLOAT_EQ(f.spline->TotalLength(), 50.0f);
        ASSERT_EQ(f.gen->m_platforms.size(), 1u);
        EXPECT_FLOAT_EQ(f.gen->m_platforms[0]->splineStartDist(), 30.0f);  // offset by the run-up
        EXPECT_EQ(f.gen->gameObject()->name(), "ROAD_test");
    }
    {
        TrackFixture f;
        // The angle is 30 degrees and the length 30, so the expected rise is 30 x sin 30 = 15.
        f.Build({Entry(Pattern(30), Shape::Ramp, 0, 30), Entry(Pattern(10))});
        // Curve 1 (after the run-up) is the ramp: its end anchor is point 6; the next curve starts level.
        ExpectVec(f.spline->points[6], glm::vec3(0, 15, 30));
        // Index 1 is the ramp, as index 0 is the run-up. Sampling 0.01 past its end reads the
        // direction of the following curve.
        ExpectVec(f.spline->GetDirectionFromDist(f.spline->segmentEndDistance[1] + 0.01f), {0, 0, 1}, 1e-2f);
    }
    {
        TrackFixture f;
        const float L = 20;
        f.Build({Entry(Pattern(L), Shape::Turn, 90)});
        // For a length of 20 the quarter turn ends at (12, 0, 12), and a positive angle leaves it
        // facing +x.
        ExpectVec(f.spline->points.back(), glm::vec3(0.6f * L, 0, 0.6f * L));
        ExpectVec(f.spline->GetDirectionFromDist(f.spline->TotalLength()), {1, 0, 0}, 1e-3f);
    }
}

// The global stretch 2 and the entry's own 1.5 multiply to 3. The curve becomes 20 x 3 = 60 long,
// the element at 10 moves to 30 past the run-up, and its length of 2 becomes 6, so it spans 60 to
// 66.
TEST(LevelGeneration, StretchMultipliesTheCurveAndTheElements) {
    TrackFixture f;
    f.h.content.config->game.levelStretchMultiplier = 2;
    auto e = Entry(Pattern(20, {Box(0, 0, 10, 2, 2, 1)}));
    e.lengthMultiplier = 1.5f;
    f.Build({e});
    EXPECT_NEAR(f.spline->segmentLengths.back(), 60.0f, 0.5f);
    ASSERT_EQ(f.gen->m_platforms.size(), 1u);
    EXPECT_FLOAT_EQ(f.gen->m_platforms[0]->splineStartDist(), 30.0f + 30.0f);
    EXPECT_FLOAT_EQ(f.gen->m_platforms[0]->splineEndDist(), 60.0f + 2 * 3.0f);
}

TEST(LevelGeneration, OverridesApplyBeforeMirroringAndPerEntry) {
    TrackFixture f;
    // Both entries share this one pattern object, so an override written into the pattern itself
    // would show up in the other entry too.
    auto pattern = Pattern(20, {Box(0, 0, 2, 2, 1, 1), Box(0, 0, 4, 2, 1, 1), Box(0, 0, 6, 2, 1, 1), Box(2, 0, 8, 2, 1, 1)});
    auto mirrored = Entry(pattern);
    mirrored.reverse = true;
    // The comma is read as a decimal separator. The override turns x from 2 into -1.25 and
    // mirroring then gives the 1.25 expected below; in the opposite order the result would be
    // -1.25.
    mirrored.elementInfoOverrides.Set("3.positionX", "-1,25");
    auto second = Entry(pattern);
    second.elementInfoOverrides.Set("0.isActive", "False");
    f.Build({mirrored, second});
    ASSERT_EQ(f.gen->m_platforms.size(), 7u);  // 4 + 3: the override removed one element of the second entry only
    EXPECT_NEAR(f.gen->m_platforms[3]->transform()->position().x, 1.25f, 1e-4f);
    // Index 4 is the first platform of the second entry. Its element 0 is inactive, so this is
    // element 1 at 4, after 30 of run-up and 20 of the first entry.
    EXPECT_FLOAT_EQ(f.gen->m_platforms[4]->splineStartDist(), 50.0f + 4.0f);
}

TEST(LevelGeneration, HolesLeaveGapsWithRecordsAndWalls) {
    TrackFixture f;
    auto& g = f.h.content.config->game;
    g.useBorderWalls = true;
    g.borderWallsWidth = 0.5f;
    g.borderWallsHeight = 0.3f;
    f.Build({Entry(Pattern(20)), Entry(Pattern(10), Shape::Hole, 0, 2), Entry(Pattern(20)), Entry(Pattern(8), Shape::Hole)});
    ASSERT_EQ(f.gen->m_holeRangeList.size(), 2u);
    // A hole record holds the start of the gap, its end, the distance where the road resumes, and
    // the rise. Here the gap runs from 30 + 20 = 50 to 60.
    const glm::vec4 hole = f.gen->m_holeRangeList[0];
    EXPECT_FLOAT_EQ(hole.x, 50.0f);
    EXPECT_FLOAT_EQ(hole.y, 60.0f);
    // The landing may lie past the end of the gap but not before it; the second road piece has to
    // start exactly there.
    EXPECT_GE(hole.z, hole.y);
    EXPECT_FLOAT_EQ(hole.w, 2.0f);
    EXPECT_NEAR(f.spline->GetPointFromDist(hole.z).y, 2.0f, 1e-3f);
    const auto pieces = f.gen->roadPieces();
    // The run-up and the first pattern form one piece of 50, the pattern between the holes is the
    // second, and the last follows the final hole.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FLOAT_EQ(pieces[0]->GetComponent<RoadMesh>()->m_drawDist, 50.0f);
    EXPECT_FLOAT_EQ(pieces[1]->GetComponent<RoadMesh>()->m_startDist, hole.z);
    // Walls: two per stretch; the stretch after the final hole has length 0.
    const auto walls = f.gen->gameObject()->GetComponentsInChildren<BorderWall>();
    ASSERT_EQ(walls.size(), 6u);
    EXPECT_FLOAT_EQ(walls[4]->splineEndDist() - walls[4]->splineStartDist(), 0.0f);
    EXPECT_FLOAT_EQ(walls[5]->splineEndDist() - walls[5]->splineStartDist(), 0.0f);
}

// Three steps follow one crossing: 45 is on the road, 55 in the middle of the gap from 50 to 60,
// and 60.5 just past it.
TEST(LevelGeneration, HoleCrossingAndLanding) {
    TrackFixture f;
    f.Build({Entry(Pattern(20)), Entry(Pattern(10), Shape::Hole, 0, 2), Entry(Pattern(20))});
    const glm::vec4 hole = f.gen->m_holeRangeList[0];
    f.Step(45, 0, 0);
    EXPECT_EQ(f.runner.limits.z, 0.0f);
    EXPECT_EQ(f.runner.splineInfoCalls, 0);
    f.Step(55, 0, 0);
    // The lower limit drops below the road, which leaves the player room to fall.
    EXPECT_EQ(f.runner.limits.z, -5.0f);
    EXPECT_TRUE(f.runner.overHole);
    EXPECT_FALSE(f.runner.following);
    EXPECT_NEAR(f.runner.holeOffset, 1.0f, 1e-4f);  // halfway across a 2-unit rise
    f.Step(hole.y + 0.5f, 0, 0);
    EXPECT_FALSE(f.runner.overHole);
    EXPECT_TRUE(f.runner.following);
    // The landing reported is the recorded distance hole.z, not the player's own distance.
    EXPECT_FLOAT_EQ(f.runner.landing, hole.z);
    // One call on entering the hole and one on leaving it; the step on plain road made none.
    EXPECT_EQ(f.runner.splineInfoCalls, 2);
}

// A platform of width 2 centred at 5 reaches to 6. A player at height 1 has the range widened to
// that far edge, while one at height 0 keeps the road edge at 2; the third case mirrors the first.
TEST(LevelGeneration, LateralRangesWithRaisedPlatformsOnEitherSide) {
    struct Case {
        float platformX;
        float playerY;
        glm::vec2 expected;
    };
    // Road edges at -2 and 2; the platform (width 2, raised) lies beyond one of them, ahead of the player.
    for (const Case& c : {Case{5, 1.0f, {-2, 6}}, Case{5, 0.0f, {-2, 2}}, Case{-5, 1.0f, {-6, 2}}}) {
        TrackFixture f;
        f.Build({Entry(Pattern(40, {Box(c.platformX, 0.8f, 20, 10, 2, 0.3f)}))});
        // The platform starts at 30 + 20 = 50, so at 35 it is still 15 ahead and already counts
        // towards the range.
        f.Step(35, 0, c.playerY);
        EXPECT_FLOAT_EQ(f.runner.limits.x, c.expected.x) << c.platformX << " " << c.playerY;
        EXPECT_FLOAT_EQ(f.runner.limits.y, c.expected.y) << c.platformX << " " << c.playerY;
        EXPECT_EQ(f.runner.limits.w, 1000.0f);
    }
}

TEST(LevelGeneration, PassedPlatformsAreDroppedAndMissingPatternsLogged) {
    TrackFixture f;
    // Installed after the fixture has booted and before Build, so it holds the lines of this Setup
    // without those of the boot.
    engine::LogCapture log;
    // The null entry lays no road, so the next pattern starts right after the run-up and its
    // platforms span 30 to 35 and 60 to 65.
    f.Build({Entry(nullptr), Entry(Pattern(40, {Box(0, 0, 0, 5, 2, 1), Box(0, 0, 30, 5, 2, 1)}))});
    EXPECT_TRUE(log.Contains("Pattern not set:test (Quillo.LevelInfo)-0"));
    ASSERT_EQ(f.gen->m_platforms.size(), 2u);
    f.Step(32, 3, 0);  // on the first platform's stretch, beside it
    EXPECT_EQ(f.gen->m_platforms.size(), 2u);
    f.Step(50, 0, 0);  // first one ended at 35, more than 10 behind
    EXPECT_EQ(f.gen->m_platforms.size(), 1u);
}

// Placement needs just a spline, so this test does without the booted game.
TEST(ElementPlacement, OnAStraightAndOnABankedCurve) {
    engine::World world;
    auto* spline = engine::GameObject::Create("s")->AddComponent<BezierSpline>();
    // A straight of 30 starting at z -30, so distance 10 is at z -20.
    spline->Reset(30, -30);
    const auto flat = AGameplayElement::PlacementPose(*spline, 10, 1, 0);
    ExpectVec(flat.position, {1, 0, -20});
    ExpectVec(flat.rotation * glm::vec3(0, 0, 1), {0, 0, 1});
    // Continues straight to z 30 while the bank grows to 30 degrees; only the roll changes, not
    // the path.
    spline->AddCurveAtEnd({0, 0, 10}, {0, 0, 20}, {0, 0, 30}, 30, {}, {}, {}, BezierControlPointMode::Aligned);
    const auto banked = AGameplayElement::PlacementPose(*spline, spline->TotalLength(), 1, 0.5f);
    // Banked 30 degrees: the up vector leans and the lateral offset follows the tilted side vector.
    EXPECT_NEAR(engine::Vec3::Angle(banked.up, {0, 1, 0}), 30.0f, 0.5f);
    // The offsets of 1 sideways and 0.5 upwards stay at right angles when tilted, so the distance
    // from the curve is the root of 1.25, about 1.118, at any bank.
    EXPECT_NEAR(glm::length(banked.position - glm::vec3(0, 0, 30)), std::sqrt(1.0f + 0.25f), 1e-3f);
    // Clamping, not wrapping: 7 with 3 entries gives the last index 2, where a remainder would
    // give 1.
    EXPECT_EQ(AGameplayElement::ClampIndex(7, 3), 2);
    EXPECT_EQ(AGameplayElement::ClampIndex(-1, 3), 0);
}

// Sizes from data that the builders would turn into unbounded counts: the element or pattern is left
// out with one line naming the file, pattern, element and key, and the rest of the level is built.
TEST(LevelGeneration, ElementsAndPatternsPastTheirBoundsAreLeftOutAlone) {
    auto Element = [](const char* cls, float length, float width = 2, float height = 1) {
        GamePlayElementInfo e = Box(0, 1, 5, length, width, height);
        e.classType = cls;
        return e;
    };
    struct Case {
        const char* name;
        GamePlayElementInfo bad;
        const char* says;
    };
    // The slope's negative length checks the lower bound. A brick wall is measured in whole
    // bricks, so 0.2 is reported as length 0.
    const Case cases[] = {
        {"platform 1e12 long", Element("Platform", 1e12f), "element 0 (Platform): length 1000000000000 is outside [-500, 500]; the element is not built"},
        {"slope 1e12 long", Element("Slope", -1e12f), "element 0 (Slope): length -1000000000000 is outside [-500, 500]"},
        {"brick wall 1e5 across", Element("BreakableWallTrap", 1e5f), "element 0 (BreakableWallTrap): length 100000 is outside"},
        {"brick wall of no bricks", Element("BreakableWallTrap", 0.2f), "element 0 (BreakableWallTrap): length 0 is outside [1, 30] (bricks across)"},
        {"platform 1e9 wide", Element("Platform", 5, 1e9f), "element 0 (Platform): width 1000000000 is outside [-50, 50]"},
    };
    for (const Case& c : cases) {
        TrackFixture f;
        engine::LogCapture log;
        // The bad element comes first, so the platform after it shows that building went on.
        auto pattern = Pattern(20, {c.bad, Box(0, 1, 12, 4, 2, 1)});
        pattern->file = "patterns/p.json";
        f.info.file = "levels/l.json";
        f.Build({Entry(pattern), Entry(Pattern(20, {Box(0, 1, 5, 4, 2, 1)}))});
        // Exactly one error also means that the valid elements beside the bad one logged none.
        EXPECT_EQ(log.ErrorCount(), 1) << c.name;
        EXPECT_EQ(log.Count("levels/l.json: pattern pattern (patterns/p.json) " + std::string(c.says)), 1) << c.name;
        EXPECT_EQ(f.gen->m_platforms.size(), 2u) << c.name;  // the other element and the next pattern
        // Run-up 30 and two patterns of 20: a rejected element does not shorten its pattern's
        // road.
        EXPECT_NEAR(f.spline->TotalLength(), 70.0f, 0.5f) << c.name;
    }
    struct PatternCase {
        const char* name;
        float length, multiplier;
    };
    // The bound of 1000 applies to the stretched length. The last case is 600 x 2 = 1200, though
    // 600 alone would fit.
    for (const PatternCase& c : {PatternCase{"1e30 long", 1e30f, 1}, PatternCase{"1e7 long", 1e7f, 1},
                                 PatternCase{"stretched past the bound", 600, 2}}) {
        TrackFixture f;
        engine::LogCapture log;
        auto big = Entry(Pattern(c.length, {Box(0, 1, 5, 4, 2, 1)}));
        big.lengthMultiplier = c.multiplier;
        f.Build({Entry(Pattern(20)), big, Entry(Pattern(20, {Box(0, 1, 5, 4, 2, 1)}))});
        EXPECT_EQ(log.Count("patterns[1] (pattern pattern, ): length"), 1) << c.name;
        EXPECT_EQ(log.Count("is past what one pattern may lay (1000); the pattern is not built"), 1) << c.name;
        EXPECT_EQ(f.gen->builtPatternCount(), 2) << c.name;
        // A rejected pattern takes its road and its elements with it: 30 + 20 + 20 remain, and the
        // one platform belongs to the last pattern.
        EXPECT_NEAR(f.spline->TotalLength(), 70.0f, 0.5f) << c.name;
        EXPECT_EQ(f.gen->m_platforms.size(), 1u) << c.name;
    }
}

// Index-like values a class reads are brought into its range, with a line naming the key.
TEST(LevelGeneration, ColourSlotsOutOfRangeAreReportedAndClamped) {
    TrackFixture f;
    engine::LogCapture log;
    GamePlayElementInfo portal = Box(0, 0, 10, 0, 1.9f, 3);
    portal.classType = "ColorPortal";
    // Three slots exist, 0 to 2, so 999 is brought down to 2 and the portal is still built.
    portal.colorIndex = 999;
    f.Build({Entry(Pattern(20, {portal}))});
    EXPECT_EQ(log.Count("element 0 (ColorPortal): colorIndex 999 is outside [0, 2]; 2 is used"), 1);
}
