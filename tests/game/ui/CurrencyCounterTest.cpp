/*
 * Runs a currency counter through simulated frames and checks the text, particles and label scale
 * it produces. SetUp builds the label, icon and particle systems and wires them into the counter's
 * fields. A test sets a starting amount with SetCurrencyInstant, asks for another with
 * UpdateDisplay, then advances time with Frames or Seconds. Small changes must show at once, while
 * large ones count over time with the text following currentCurrency.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyCounter.h"
#include "game/helpers/MathHelper.h"
#include "tests/game/ui/UiSceneFixture.h"

namespace Quillo::test::counter {

using engine::ui::RectTransform;

class CurrencyCounterTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        BuildCanvas([&](RectTransform* root) {
            RectTransform* block = engine::ui::RectTransform::Create("Counter", root);
            counter = block->gameObject()->AddComponent<CurrencyCounter>();
            RectTransform* labelRect = RectTransform::Create("Label", block);
            label = labelRect->gameObject()->AddComponent<engine::ui::Text>();
            counter->m_counterTextArray.emplace_back(label);
            RectTransform* icon = RectTransform::Create("Icon", block);
            counter->m_iconRect = icon;
            counter->m_rectTransformParent = block;
            burst = Particles("Burst", block);
            loop = Particles("Loop", block);
            counter->m_burstParticleSystem = burst;
            counter->m_loopParticleSystem = loop;
        });
    }
    static engine::ParticleSystem* Particles(const char* name, RectTransform* parent) {
        auto* ps = engine::ui::RectTransform::Create(name, parent)->gameObject()->AddComponent<engine::ParticleSystem>();
        // Without automatic play, a system found playing was started by the counter, which the
        // isPlaying checks depend on.
        ps->playOnAwake = false;
        return ps;
    }
    // Builds the expected label text. The cast drops the fraction, so an amount of 600.7 in the
    // middle of a count is formatted as 600.
    static std::string Short(double amount) {
        return Helpers::MathHelper::ConvertToEngineeringNotation(static_cast<std::uint64_t>(amount), 3, 3, nullptr);
    }

    CurrencyCounter* counter = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ParticleSystem* burst = nullptr;
    engine::ParticleSystem* loop = nullptr;
};

TEST_F(CurrencyCounterTest, SmallChangesJumpWithABurstAndLargeOnesCount) {
    struct Case {
        std::uint64_t from, to;
        double seconds;  // 0: shown at once
        bool burstParticles;
        bool loopParticles;
    };
    // A difference of 2 jumps and a difference of 1000 counts, taking 1.5 s up but 1.0 s down.
    // Particles are expected for gains only: the burst for a jump, the loop for a count.
    for (const Case c : {Case{100, 102, 0, true, false}, Case{102, 100, 0, false, false},
                         Case{100, 1100, 1.5, false, true}, Case{1100, 100, 1.0, false, false}}) {
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to);
        counter->SetCurrencyInstant(static_cast<double>(c.from), "", true, "0");
        // Clears a burst left from the setup or an earlier case, so the check below sees only what
        // UpdateDisplay starts.
        burst->Stop(true, true);
        counter->UpdateDisplay(c.to, "", -1, true, "0");
        EXPECT_EQ(burst->isPlaying(), c.burstParticles) << what;
        EXPECT_EQ(loop->isPlaying(), c.loopParticles) << what;
        if (c.seconds == 0) {
            EXPECT_EQ(label->text(), Short(static_cast<double>(c.to))) << what;
            EXPECT_FALSE(counter->isCounting()) << what;
            Frames(3);
            EXPECT_NE(label->transform()->localScale().x, 1.0f) << what << ": the burst punches the label";
        } else {
            EXPECT_EQ(label->text(), Short(static_cast<double>(c.from))) << what;
            Seconds(c.seconds / 2);
            const double mid = counter->currentCurrency();
            EXPECT_GT(mid, static_cast<double>(std::min(c.from, c.to))) << what;
            EXPECT_LT(mid, static_cast<double>(std::max(c.from, c.to))) << what;
            EXPECT_EQ(label->text(), Short(mid)) << what;
            EXPECT_NE(label->transform()->localScale().y, 1.0f) << what << ": the pulse runs";
            // Stops 0.05 s short of the end, then steps across it: a 1.5 s count is checked at
            // 0.75, 1.45 and 1.55 s, so a duration that is too short or too long fails.
            Seconds(c.seconds / 2 - 0.05);
            EXPECT_TRUE(counter->isCounting()) << what;
            Seconds(0.1);
            EXPECT_FALSE(counter->isCounting()) << what;
            EXPECT_EQ(label->text(), Short(static_cast<double>(c.to))) << what;
            EXPECT_FALSE(loop->isPlaying()) << what;
            EXPECT_FLOAT_EQ(label->transform()->localScale().y, 1.0f) << what;
        }
        // The cases share one counter and label, so remaining animation gets time to run before
        // the next case.
        Seconds(0.5);
    }
}

TEST_F(CurrencyCounterTest, DisablingStopsACountAndTheNextOneStartsFromWhatWasShown) {
    counter->SetCurrencyInstant(100, "", true, "0");
    counter->UpdateDisplay(1100, "", -1, true, "0");
    Seconds(0.5);
    const std::string shown = label->text();
    const double amount = counter->currentCurrency();
    counter->gameObject()->SetActive(false);
    EXPECT_FALSE(counter->isCounting());
    EXPECT_FALSE(loop->isPlaying());
    // The 1.5 s count had 1.0 s left, so one still running would have changed the text by now.
    Seconds(1.5);
    EXPECT_EQ(label->text(), shown);

    counter->gameObject()->SetActive(true);
    counter->UpdateDisplay(5000, "", -1, true, "0");
    // The new count begins at the amount reached when disabled, not at the old target of 1100.
    EXPECT_DOUBLE_EQ(counter->currentCurrency(), amount);
    EXPECT_EQ(label->text(), shown);
    Seconds(1.6);
    EXPECT_EQ(label->text(), "5K");
}

}  // namespace Quillo::test::counter
