// What each level brings in, judged from the element kinds it places and the road it lays.
#include <gtest/gtest.h>

#include <memory>

#include "game/level/ElementKind.h"
#include "game/level/LevelIdeas.h"
#include "game/level/LevelInfo.h"

using namespace Quillo;

namespace {

GamePlayElementInfo Element(const char* classType, int value = 0, int colorIndex = 0) {
    GamePlayElementInfo e;
    e.classType = classType;
    e.value = value;
    e.colorIndex = colorIndex;
    return e;
}

std::shared_ptr<const LevelPattern> Pattern(std::vector<GamePlayElementInfo> elements) {
    auto p = std::make_shared<LevelPattern>();
    p->elements = std::move(elements);
    return p;
}

LevelInfo::LevelPatternInfo Entry(std::shared_ptr<const LevelPattern> pattern,
                                  LevelInfo::RoadShape shape = LevelInfo::RoadShape::Straight, float torsion = 0) {
    LevelInfo::LevelPatternInfo entry;
    entry.levelPattern = std::move(pattern);
    entry.roadShape = shape;
    entry.roadTorsionAngle = torsion;
    return entry;
}

std::shared_ptr<const LevelInfo> Level(std::vector<LevelInfo::LevelPatternInfo> entries) {
    auto level = std::make_shared<LevelInfo>();
    level->patterns = std::move(entries);
    return level;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(ElementKind, TrapsAndWallsByKindOthersByClassAndHintKeys) {
    EXPECT_EQ(ElementKind(Element("Trap", 0)), "Swatter");
    EXPECT_EQ(ElementKind(Element("Trap", 9)), "MovingUprightSaw");
    EXPECT_EQ(ElementKind(Element("Trap", 11)), "MovingSpikedRoller");
    EXPECT_EQ(ElementKind(Element("Trap", 40)), "MovingSpikedRoller") << "out of range takes the nearest model";
    EXPECT_EQ(ElementKind(Element("Trap", -3)), "Swatter");
    EXPECT_EQ(ElementKind(Element("DestructibleObjectBase", 0, 0)), "LightWall");
    EXPECT_EQ(ElementKind(Element("DestructibleObjectBase", 0, 1)), "SteelWall");
    EXPECT_EQ(ElementKind(Element("CrowdMine")), "CrowdMine");
    for (const char* name : {"Trap", "BaseAnimal", "FixedUprightSaw", "SteelWall", "Hole"}) EXPECT_TRUE(IsElementName(name)) << name;
    for (const char* name : {"", "trap", "MovingSaws", "Portal", "../x"}) EXPECT_FALSE(IsElementName(name)) << name;
}

TEST(LevelIdeas, KindsAlwaysPlacedTogetherAreOneIdeaAndEachIsNewOnce) {
    const auto movingSaws = Pattern({Element("Trap", 7), Element("Trap", 9), Element("BaseAnimal")});
    const auto sawAndRoller = Pattern({Element("Trap", 6), Element("Trap", 11)});
    const auto rollers = Pattern({Element("Trap", 10), Element("Trap", 11)});
    const auto animals = Pattern({Element("BaseAnimal")});
    const auto wall = Pattern({Element("DestructibleObjectBase", 0, 1)});
    LevelInfo::LevelPatternInfo lightened = Entry(wall);
    lightened.elementInfoOverrides.keys = {"0.colorIndex"};
    lightened.elementInfoOverrides.values = {"0"};
    lightened.elementInfoOverrides.Rebuild();

    const auto ideas = IdeasByLevel({
        Level({Entry(animals), Entry(movingSaws)}),
        Level({Entry(sawAndRoller, LevelInfo::RoadShape::Hole), Entry(movingSaws)}),
        nullptr,  // a level that could not be read shows nothing and breaks nothing
        Level({Entry(rollers), Entry(animals, LevelInfo::RoadShape::Turn, 8.0f)}),
        Level({lightened, Entry(wall), Entry(animals, LevelInfo::RoadShape::TurnRamp),
               Entry(animals, LevelInfo::RoadShape::Turn)}),
    });
    ASSERT_EQ(ideas.size(), 5u);
    // The moving saw and its upright twin only ever come together; the spiked roller also comes
    // with a flat saw, so the two rollers stay two ideas.
    EXPECT_EQ(ideas[0].first, (Names{"BaseAnimal", "MovingSaw+MovingUprightSaw"}));
    EXPECT_EQ(ideas[1].shown, (Names{"BaseAnimal", "FixedSaw", "Hole", "MovingSaw+MovingUprightSaw", "MovingSpikedRoller"}));
    EXPECT_EQ(ideas[1].first, (Names{"FixedSaw", "Hole", "MovingSpikedRoller"}));
    EXPECT_TRUE(ideas[2].shown.empty());
    EXPECT_EQ(ideas[3].first, (Names{"BankedTurn", "FixedSpikedRoller"}));
    // An override that changes a wall's build changes what the level shows; a plain turn is no idea.
    EXPECT_EQ(ideas[4].first, (Names{"BankedClimb", "LightWall", "SteelWall"}));
}
