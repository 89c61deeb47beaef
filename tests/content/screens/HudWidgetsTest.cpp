// The HUD's parts on a bare canvas: the tower line, the nicknames, the world crowd counter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentData.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/TextResources.h"
#include "game/player/AnimalStackManager.h"
#include "game/player/CrowdCounter.h"
#include "game/player/StackLineHUD.h"
#include "game/screens/AVsPlayerDisplay.h"
#include "game/screens/NicknameGenerator.h"
#include "game/screens/VsPlayerInfo.h"
#include "tests/engine/io/TempDir.h"
#include "tests/game/ui/UiSceneFixture.h"

namespace Quillo::test {

namespace {

// A StackLineHUD wired by hand to one line and one label, so it is tested without the booted game.
// The line starts 16 wide and 0 high; the tests feed it through Change and read the result from
// the line's size and the label's text.
class StackLineTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        BuildCanvas([this](engine::ui::RectTransform* root) {
            line = engine::ui::RectTransform::Create("Line", root);
            line->SetSizeDelta({16, 0});
            label = line->gameObject()->AddComponent<engine::ui::Text>();
            hud = root->gameObject()->AddComponent<StackLineHUD>();
            hud->m_lineRectTransform = line;
            hud->m_heightText = label;
        });
    }
    float Height() const { return line->sizeDelta().y; }
    // Raises the static event instead of calling the HUD, so the HUD's subscription is tested too.
    // The argument is a change in weight, not the new total.
    static void Change(float w) { AnimalStackManager::onHeightUpdate.Raise(w); }

    engine::ui::RectTransform* line = nullptr;
    engine::ui::Text* label = nullptr;
    StackLineHUD* hud = nullptr;
};

TEST_F(StackLineTest, TheLineGrowsTwentySixUnitsPerWeightAndReadsFeet) {
    struct Step {
        float change, height;
        const char* text;
    };
    // The steps build on one another, so their order matters: the weight runs 1, 2, 5, 4 and the
    // height is that sum times 26, for example 5 * 26 = 130.
    for (const Step s : {Step{1, 26, "1 ft"}, Step{1, 52, "2 ft"}, Step{3, 130, "5 ft"}, Step{-1, 104, "4 ft"}}) {
        Change(s.change);
        EXPECT_EQ(label->text(), s.text);
        Seconds(0.55);
        EXPECT_NEAR(Height(), s.height, 1e-3f) << s.text;
        EXPECT_FLOAT_EQ(line->sizeDelta().x, 16) << "the width is kept";
    }
    // Two changes within the resize: the first is cut and the line heads for the newest height.
    Change(2);
    // The weight is now 6, so the line is on its way from 104 to 156 and 0.2 s is too short to get
    // there. The next change makes the weight 8, which gives 8 * 26 = 208.
    Seconds(0.2);
    Change(2);
    EXPECT_FALSE(Height() >= 156);
    Seconds(0.55);
    EXPECT_NEAR(Height(), 208, 1e-3f);
    EXPECT_EQ(label->text(), "8 ft");
}

TEST_F(StackLineTest, AHeavyTowerPinsTheLineAtTheCapAndKeepsTheLastLabel) {
    Change(40);
    Seconds(0.55);
    EXPECT_EQ(label->text(), "40 ft");
    Change(10);  // 50 in all: 1300, full
    // No time passes between the event and this check: on reaching the cap the line is set, not
    // animated, and the label keeps the last text written below the cap.
    EXPECT_FLOAT_EQ(Height(), StackLineHUD::kMaxHeight) << "at once";
    EXPECT_EQ(label->text(), "40 ft");
    Change(5);
    Seconds(0.55);
    EXPECT_FLOAT_EQ(Height(), StackLineHUD::kMaxHeight);
    // The sum goes on counting past the cap, 40 + 10 + 5 = 55, though neither the line nor the
    // label shows it.
    EXPECT_FLOAT_EQ(hud->currentHeightForText(), 55);
    // Enabling the HUD starts from an empty tower.
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(hud->currentHeight(), 0);
    Change(1);
    // "1 ft" and not "56 ft": the sum behind the label was reset too, not just the line's height.
    EXPECT_EQ(label->text(), "1 ft");
}

// Points the text resources at a folder of its own for one test.
struct NicknameFolder {
    // A null text writes no file at all, which is a different case from an empty file. Init must
    // come after SetFolder to read from the new folder.
    explicit NicknameFolder(const char* text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Init reads it. Binary mode keeps "\r\n" exactly as given.
        if (text) std::ofstream(dir.path() / "nicknames.txt", std::ios::binary) << text;
        TextResources::SetFolder(dir.path().string());
        NicknameGenerator::Init();
    }
    // The body runs before the members are destroyed, so the resources point elsewhere by the time
    // dir goes. The second Init replaces the names this test loaded.
    ~NicknameFolder() {
        TextResources::SetFolder(previous);
        NicknameGenerator::Init();
    }
    // Initialised before the constructor's body calls SetFolder, so it holds the folder that was
    // in use until then.
    std::string previous = TextResources::folder();
    engine::test::TempDir dir;
};

TEST(NicknameGenerator, ReadsOneNamePerLineAndFallsBackWhenThereIsNone) {
    {
        // One input covers a "\r" to drop, an empty line and a line of blanks to skip, and a last
        // name with no line end.
        NicknameFolder folder("MossyOtter\r\n\nTurboYak\n  \nPixelNewt");
        EXPECT_EQ(NicknameGenerator::NickNames(), (std::vector<std::string>{"MossyOtter", "TurboYak", "PixelNewt"}));
        for (int i = 0; i < 20; ++i) {
            const std::string name = NicknameGenerator::GetRandomNickname();
            EXPECT_TRUE(name == "MossyOtter" || name == "TurboYak" || name == "PixelNewt") << name;
        }
    }
    {
        NicknameFolder folder("JustOneName");
        EXPECT_EQ(NicknameGenerator::NickNames(), std::vector<std::string>{"JustOneName"});
    }
    for (const char* text : {static_cast<const char*>(nullptr), "", "\n\n \n"}) {
        // Declared before the folder, so that a message logged by Init in the folder's constructor
        // is counted as well.
        engine::LogCapture log;
        NicknameFolder folder(text);
        EXPECT_TRUE(NicknameGenerator::NickNames().empty());
        EXPECT_EQ(NicknameGenerator::GetRandomNickname(), NicknameGenerator::kFallbackNickname);
        EXPECT_EQ(NicknameGenerator::GetRandomNickname(), NicknameGenerator::kFallbackNickname);
        EXPECT_EQ(log.Count("NicknameGenerator - "), 1) << "one line, not one per name asked";
    }
}

TEST(NicknameGenerator, TheShippedListHoldsAHundredNamesOrMore) {
    const std::string previous = TextResources::folder();
    TextResources::SetFolder(Content::DataDir());
    NicknameGenerator::Init();
    EXPECT_GE(NicknameGenerator::NickNames().size(), 100u);
    TextResources::SetFolder(previous);
}

TEST(VsPlayerDisplay, TheOpponentsRankIsDrawnNearThePlayersAndNeverBelowOne) {
    struct Case {
        int progression, r, rank;
    };
    // The rank is progression plus r, raised to 1 when lower: 0 - 2 gives 1, while 10 - 2 gives 8.
    for (const Case c : {Case{0, -2, 1}, Case{0, 0, 1}, Case{0, 3, 3}, Case{0, 4, 4}, Case{10, -2, 8}, Case{10, 4, 14}}) {
        EXPECT_EQ(AVsPlayerDisplay::OpponentRank(c.progression, c.r), c.rank) << c.progression << " " << c.r;
    }
}

class VsPlayerInfoTest : public UiSceneFixture {};

TEST_F(VsPlayerInfoTest, TheNameBlocksSlideInAndEachScoreShowsItsSide) {
    VsPlayerInfo* info = nullptr;
    BuildCanvas([&](engine::ui::RectTransform* root) {
        info = root->gameObject()->AddComponent<VsPlayerInfo>();
        for (std::size_t i = 0; i < 2; ++i) {
            auto* block = engine::ui::RectTransform::Create("Block" + std::to_string(i), root);
            block->SetAnchoredPosition({0, 100});
            info->m_playerInfoRectTfmArray[i] = block;
            const auto text = [&](const char* name) {
                return engine::ui::RectTransform::Create(name, block)->gameObject()->AddComponent<engine::ui::Text>();
            };
            info->m_playerNameTextArray[i] = text("Name");
            info->m_playerRankTextArray[i] = text("Rank");
            info->m_scoreTextArray[i] = text("Score");
        }
        // Each pair is a side's hidden x and then its shown x, not a point: side 0 slides from
        // -900 to -300.
        info->m_playerInfoPosArray = {glm::vec2{-900, -300}, glm::vec2{900, 300}};
    });
    info->Init("NOVA");
    EXPECT_EQ(info->m_playerNameTextArray[0]->text(), "NOVA");
    EXPECT_FALSE(info->m_playerNameTextArray[1]->text().empty());
    EXPECT_FLOAT_EQ(info->m_playerInfoRectTfmArray[0]->anchoredPosition().x, -900) << "starts hidden";
    EXPECT_FLOAT_EQ(info->m_playerInfoRectTfmArray[1]->anchoredPosition().y, 100) << "y kept";
    Seconds(0.25);
    EXPECT_FLOAT_EQ(info->m_playerInfoRectTfmArray[1]->anchoredPosition().x, 900) << "waits 0.3 s";
    Seconds(0.7);
    EXPECT_FLOAT_EQ(info->m_playerInfoRectTfmArray[0]->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(info->m_playerInfoRectTfmArray[1]->anchoredPosition().x, 300);

    info->UpdateValues(1, 4);
    info->UpdateValues(2, 9);  // no third side
    EXPECT_EQ(info->scores(), (std::array<int, 2>{0, 4}));
    EXPECT_EQ(info->m_scoreTextArray[1]->text(), "4");
    EXPECT_EQ(info->m_scoreTextArray[0]->text(), "0");
}

class CrowdCounterTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        engine::Build("Counter", [this](engine::GameObject& go) {
            engine::GameObject* pop = engine::GameObject::Create("Pop", go.transform());
            // A height other than zero lets the test tell a return to the starting place from a
            // plain reset to the origin.
            pop->transform()->SetLocalPosition({0, 5, 0});
            counter = go.AddComponent<CrowdCounter>();
            counter->m_popCounterText = popText = pop->AddComponent<engine::TextMesh>();
            counter->m_counterText = go.AddComponent<engine::TextMesh>();
        });
    }
    CrowdCounter* counter = nullptr;
    engine::TextMesh* popText = nullptr;
};

TEST_F(CrowdCounterTest, ThePopUpShowsTheSignedCountRisesStaysAndFades) {
    engine::Transform* pop = popText->transform();
    EXPECT_EQ(pop->localScale(), glm::vec3(0.0f)) << "hidden until a count comes";
    counter->UpdateCharacterGenerated(3);
    EXPECT_EQ(popText->text, "+3");
    Seconds(0.55);
    EXPECT_NEAR(pop->localPosition().y, counter->m_YOffSet, 1e-3f);
    EXPECT_NEAR(pop->localScale().x, 1.0f, 1e-4f);
    // The waits add up from the moment the count came: 1.85 s here, still opaque; 2.25 s at the
    // next check, partly faded; 2.6 s at the last, with position, scale and alpha back at their
    // starting values.
    Seconds(1.3);
    EXPECT_FLOAT_EQ(popText->color.a, 1.0f) << "stays until two seconds have passed";
    Seconds(0.4);
    EXPECT_LT(popText->color.a, 0.9f);
    Seconds(0.35);
    EXPECT_EQ(pop->localPosition(), glm::vec3(0, 5, 0)) << "back in place once faded";
    EXPECT_EQ(pop->localScale(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(popText->color.a, 1.0f);

    counter->UpdateCharacterGenerated(-2);
    EXPECT_EQ(popText->text, "-2");
    counter->UpdateCharacterGenerated(0);
    EXPECT_EQ(popText->text, "-2") << "nothing for no change";
    counter->UpdateCounter(7);
    EXPECT_EQ(counter->m_counterText->text, "7");
}

}  // namespace

}  // namespace Quillo::test
