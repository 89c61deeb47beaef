// Portals on the real level: link groups spend side-by-side portals together, colour portals
// recolour the runner only during a run, operation portals show and apply their operation.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameDatas.h"
#include "game/elements/ColorPortal.h"
#include "game/elements/OperationPortal.h"
#include "game/elements/PortalLinker.h"
#include "game/presentation/FXColorChanger.h"
#include "game/core/ThemeProfile.h"
#include "tests/content/elements/CollectibleFixture.h"

using Quillo::ColorPortal;
using Quillo::EOperationType;
using Quillo::FXColorChanger;
using Quillo::GameColors;
using Quillo::GameManager;
using Quillo::OperationPortal;
using Quillo::PortalLinker;
using Quillo::test::ElementFixture;

namespace {

// Records what the two static portal events announce. The callbacks capture this, so a log has to
// stay at one address. The vectors are declared before the subscriptions, so they exist before a
// callback can push into them and outlive the subscriptions on the way out.
struct PortalLog {
    PortalLog()
        : colorSub(ColorPortal::OnEnterPortal.Subscribe([this](GameColors c) { colors.push_back(static_cast<int>(c)); })),
          operationSub(OperationPortal::OnEnterPortal.Subscribe([this](OperationPortal* p) { operations.push_back(p); })) {}
    std::vector<int> colors;
    std::vector<OperationPortal*> operations;
    engine::Subscription colorSub;
    engine::Subscription operationSub;
};

struct PortalFixture : ElementFixture {
    ColorPortal* PlaceColor(float z, float x, int colorIndex, float width = 1.9f) const {
        auto info = Record("ColorPortal", z, x);
        info.width = width;
        info.height = 3.0f;
        info.colorIndex = colorIndex;
        return Place<ColorPortal>(info);
    }
    OperationPortal* PlaceOperation(float z, float x, EOperationType type, int operand, float width = 1.3f,
                                    float height = 2.6f) const {
        auto info = Record("OperationPortal", z, x);
        info.width = width;
        info.height = height;
        // An operation record carries its type in colorIndex and its operand in value: Addition
        // with 5 is stored as colorIndex 2 and value 5.
        info.colorIndex = static_cast<int>(type);
        info.value = operand;
        return Place<OperationPortal>(info);
    }
    // Into the middle of the gate's window.
    void Pass(const Quillo::Portal& p) { TouchAt(p.transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f)); }
    void InGame() const { gm().SetGameState(GameManager::GameState::InGame); }
};

// Reads the override in the property block, not the material. Without a _Color override it gives
// -1 in each channel, which is outside the colour range, so an unpainted renderer fails a
// comparison.
glm::vec4 Tint(const engine::MeshRenderer& r) {
    return r.propertyBlock().FindColor("_Color").value_or(glm::vec4(-1.0f));
}

}  // namespace

// Both gates stand at 140.2 and so share group 140. The touch reaches the left one; the right one
// is spent through the linker without an event of its own, which is why the log holds a single 1.
TEST(Portal, PassingOnePortalSpendsItsWholeLinkGroup) {
    PortalFixture f;
    f.InGame();
    PortalLog log;
    ColorPortal* left = f.PlaceColor(140.2f, -1.0f, 1);
    ColorPortal* right = f.PlaceColor(140.2f, 1.0f, 2);
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(PortalLinker::Instance);
    EXPECT_EQ(left->patternIndex(), 140);

    f.Pass(*left);
    EXPECT_EQ(log.colors, (std::vector<int>{1}));
    EXPECT_TRUE(left->Used());
    EXPECT_TRUE(right->Used());
    // The right one no longer reacts.
    f.MoveProbeAway();
    f.Pass(*right);
    f.Pass(*left);
    EXPECT_EQ(log.colors, (std::vector<int>{1}));
}

TEST(Portal, LinkGroupIsTheWholeNumberPartOfTheDistance) {
    PortalFixture f;
    f.InGame();
    // The pairs tell truncation from nearness. 140.9 and 141.1 are 0.2 apart but fall in groups
    // 140 and 141, while 150.0 and 150.99 are almost a unit apart and both fall in 150.
    const struct {
        float first, second;
        bool linked;
    } cases[] = {{140.2f, 140.9f, true}, {140.9f, 141.1f, false}, {150.0f, 150.99f, true}, {159.99f, 160.0f, false}};
    for (const auto& c : cases) {
        ColorPortal* a = f.PlaceColor(c.first, -1.0f, 0);
        ColorPortal* b = f.PlaceColor(c.second, 1.0f, 0);
        ASSERT_TRUE(a && b);
        f.Pass(*a);
        f.MoveProbeAway();
        EXPECT_TRUE(a->Used()) << c.first;
        EXPECT_EQ(b->Used(), c.linked) << c.first << " / " << c.second;
        engine::Object::Destroy(a->gameObject());
        engine::Object::Destroy(b->gameObject());
        // Destroy takes effect at the end of a frame, so one has to run before the next pair is
        // placed. The second case uses group 140 again, right after the first.
        f.h.Frames(1);
    }
}

// The linker is a component on a portal's own object, made when a portal is configured and none
// exists. It shares that portal's lifetime, and its neighbour lists go with it.
TEST(Portal, TheLinkerLivesOnTheFirstPortalAndANewOneStartsWhenItIsGone) {
    PortalFixture f;
    // The level's own portals may have started one already.
    if (PortalLinker* levels = PortalLinker::Instance.get()) {
        engine::Object::Destroy(levels->gameObject());
        f.h.Frames(1);
    }
    ASSERT_FALSE(PortalLinker::Instance);
    ColorPortal* first = f.PlaceColor(140.0f, 0.0f, 0);
    ASSERT_TRUE(first);
    PortalLinker* linker = PortalLinker::Instance.get();
    // The conditional turns a missing linker into a failed comparison instead of a null
    // dereference.
    ASSERT_EQ(linker ? linker->gameObject() : nullptr, first->gameObject());
    ColorPortal* second = f.PlaceColor(140.0f, 1.0f, 0);
    EXPECT_EQ(PortalLinker::Instance.get(), linker);
    EXPECT_EQ(linker->GetNeighbors(140).size(), 2u);
    EXPECT_TRUE(linker->GetNeighbors(7).empty());

    engine::Object::Destroy(first->gameObject());
    f.h.Frames(1);
    EXPECT_FALSE(PortalLinker::Instance);
    ColorPortal* third = f.PlaceColor(140.0f, -1.0f, 0);
    ASSERT_TRUE(PortalLinker::Instance);
    EXPECT_EQ(PortalLinker::Instance->gameObject(), third->gameObject());
    // The new linker only knows the portals configured after it was made.
    EXPECT_EQ(PortalLinker::Instance->GetNeighbors(140).size(), 1u);
    f.InGame();
    f.Pass(*third);
    // The second portal is still on the road at 140, but it was registered with the linker that
    // went away with the first portal. Spending the new linker's group 140 reaches just the third.
    EXPECT_FALSE(second->Used());
}

TEST(ColorPortal, TakesItsThemeColourAndPassesItToItsEffect) {
    PortalFixture f;
    const auto& presets = f.h.content.assets->theme()->colorTheme.colorPresets;
    // The wrap case below depends on this count: slot 4 with three presets gives 4 % 3 = 1.
    ASSERT_EQ(presets.size(), 3u);
    // A slot past the presets wraps around as it does on the character.
    for (const auto& [slot, preset] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {4, 1}}) {
        ColorPortal* p = f.PlaceColor(140.0f, 0.0f, slot, 2.5f);
        ASSERT_TRUE(p);
        const glm::vec4 expected = presets[static_cast<std::size_t>(preset)].mainColor;
        ASSERT_FALSE(p->m_renderer.empty());
        for (const auto& r : p->m_renderer) EXPECT_EQ(Tint(*r), expected) << "slot " << slot;
        ASSERT_TRUE(p->m_fXColorChanger);
        for (const auto& ps : p->m_fXColorChanger->m_fxList) {
            EXPECT_EQ(glm::vec3(ps->startColor), glm::vec3(expected)) << "slot " << slot;
        }
        // The portal keeps the raw slot. For slot 4 it is painted with preset 1 but still reports
        // 4.
        EXPECT_EQ(static_cast<int>(p->colorValue()), slot);
        // Width goes into the x scale, while the record's height of 3.0 leaves y at 1. Operation
        // portals scale by both.
        EXPECT_EQ(p->transform()->localScale(), glm::vec3(2.5f, 1.0f, 1.0f));
    }
}

TEST(ColorPortal, OutsideARunItIsSpentWithoutRecolouring) {
    PortalFixture f;
    ASSERT_EQ(f.gm().gameState(), GameManager::GameState::InMenu);
    PortalLog log;
    ::Character& c = f.character();
    const int before = static_cast<int>(c.ColorIndex());
    ColorPortal* p = f.PlaceColor(140.0f, 0.0f, 2, 4.0f);
    f.Pass(*p);
    EXPECT_TRUE(p->Used());
    EXPECT_TRUE(log.colors.empty());
    EXPECT_EQ(static_cast<int>(c.ColorIndex()), before);
    // Spent: a run starting afterwards does not bring it back.
    f.InGame();
    f.MoveProbeAway();
    f.Pass(*p);
    EXPECT_TRUE(log.colors.empty());
}

TEST(ColorPortal, TheRunnerRunningThroughItRecoloursItsMount) {
    PortalFixture f;
    ::Character& c = f.character();
    const auto& presets = f.h.content.assets->theme()->colorTheme.colorPresets;
    PortalLog log;
    // Across the whole road, a few units ahead of where the run starts (distance 30).
    ColorPortal* p = f.PlaceColor(38.0f, 0.0f, 2, 4.0f);
    ASSERT_TRUE(p);
    f.gm().StartGame();
    // Up to 240 frames, 4 s at 60 a second, to cover the 8 units from 30 to 38. The cap turns a
    // runner who never arrives into a failure instead of an endless loop.
    for (int i = 0; i < 240 && !p->Used(); ++i) f.h.Frames(1);
    ASSERT_TRUE(p->Used()) << "the runner never reached the portal";
    EXPECT_EQ(log.colors, (std::vector<int>{2}));
    EXPECT_EQ(c.ColorIndex(), GameColors::Color3);
    // The colour index has changed already, but the material blends over m_changeColorDuration.
    // The extra 0.1 s lets the blend finish, which the exact comparison below needs.
    f.h.Seconds(c.m_changeColorDuration + 0.1);
    EXPECT_EQ(c.model()->sharedMaterial()->GetColor("_Color"), presets[2].mainColor);
}

TEST(OperationPortal, ArithmeticWrapsAround32BitsAndDivisionByZeroGivesZero) {
    using T = EOperationType;
    // Expected values are the exact results modulo 2^32. INT_MAX * 2 = 4294967294 reads back as
    // -2, and INT_MIN / -1 = 2147483648 reads back as INT_MIN; in plain int arithmetic both would
    // be undefined behaviour. Division drops the fraction, so -7 / 2 gives -3 and not -4.
    const struct {
        T type;
        int value, operand, result;
    } cases[] = {
        {T::Multiplication, 6, 2, 12},
        {T::Multiplication, -3, 4, -12},
        {T::Multiplication, INT_MAX, 2, -2},
        {T::Multiplication, INT_MIN, -1, INT_MIN},
        {T::Division, 7, 2, 3},
        {T::Division, -7, 2, -3},
        {T::Division, 7, -2, -3},
        {T::Division, 123, 0, 0},
        {T::Division, INT_MIN, 0, 0},
        {T::Division, INT_MIN, -1, INT_MIN},
        {T::Addition, 3, 5, 8},
        {T::Addition, INT_MAX, 1, INT_MIN},
        {T::Subtraction, 3, 5, -2},
        {T::Subtraction, INT_MIN, 1, INT_MAX},
        {T::Subtraction, 0, INT_MIN, INT_MIN},
        {static_cast<T>(9), 42, 3, 42},  // no such operation: the count is left alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperationPortal::Apply(c.type, c.value, c.operand), c.result)
            << static_cast<int>(c.type) << ": " << c.value << " op " << c.operand;
    }
}

TEST(OperationPortal, LabelShowsTheSignFollowedByTheOperand) {
    PortalFixture f;
    // The sign is put in front of the number and the operand keeps its own minus, so subtracting
    // -3 reads --3. The two escapes are the multiplication and division signs.
    const struct {
        int type, operand;
        std::string label;
    } cases[] = {{0, 2, "\u00D72"}, {1, 2, "\u00F72"}, {2, 5, "+5"}, {3, 3, "-3"}, {3, -3, "--3"}, {2, -4, "+-4"}, {0, 0, "\u00D70"}};
    for (const auto& c : cases) {
        OperationPortal* p = f.PlaceOperation(140.0f, 0.0f, static_cast<EOperationType>(c.type), c.operand);
        ASSERT_TRUE(p && p->m_operationText);
        EXPECT_EQ(p->m_operationText->text, c.label);
        EXPECT_EQ(p->OperationValue(), c.operand);
        EXPECT_EQ(p->transform()->localScale(), glm::vec3(1.3f, 2.6f, 1.0f));
        EXPECT_FLOAT_EQ(p->moveSpeed(), 1.3f);
        int count = 7;
        p->ApplyOperation(count);
        // ApplyOperation changes the count in place and has to agree with the static Apply: with +
        // and 5, 7 becomes 12.
        EXPECT_EQ(count, OperationPortal::Apply(static_cast<EOperationType>(c.type), 7, c.operand));
    }
    // The operand can change after the record: the label follows.
    OperationPortal* p = f.PlaceOperation(140.0f, 0.0f, EOperationType::Addition, 1);
    p->SetOperationValue(12);
    EXPECT_EQ(p->m_operationText->text, "+12");

    // Opened just before the portal is placed, so the count covers this one placement. Type 6 has
    // no sign, so the label falls back to the bare operand and one message is logged.
    engine::LogCapture log;
    OperationPortal* unknown = f.PlaceOperation(140.0f, 0.0f, static_cast<EOperationType>(6), 4);
    EXPECT_EQ(unknown->m_operationText->text, "4");
    EXPECT_EQ(log.Count("unknown operation 6"), 1);
}

namespace {

// Where a portal's label reaches across the road (along the gate's right axis, from the gate's
// centre), and how tall its letters stand, in world units.
struct LabelSpan {
    float left, right, height;
};
LabelSpan SpanOfLabel(const OperationPortal& p) {
    engine::TextMesh& text = *p.m_operationText;
    // Built first so that size() belongs to the text as it stands now. That size is in the text's
    // local units; TransformPoint below brings in the scales that apply to it.
    text.BuildMesh();
    const glm::vec2 size = text.size();
    const engine::Transform* t = text.transform();
    const glm::vec3 right = p.transform()->right(), centre = p.transform()->position();
    const float a = glm::dot(t->TransformPoint({-size.x * 0.5f, 0.0f, 0.0f}) - centre, right);
    const float b = glm::dot(t->TransformPoint({size.x * 0.5f, 0.0f, 0.0f}) - centre, right);
    const float h = glm::distance(t->TransformPoint({0.0f, -size.y * 0.5f, 0.0f}), t->TransformPoint({0.0f, size.y * 0.5f, 0.0f}));
    // The text's x axis may point against the gate's right axis, which makes a the larger value.
    // Sorting keeps left <= right: a = 0.4 and b = -0.4 give a span from -0.4 to 0.4.
    return {std::min(a, b), std::max(a, b), h};
}

}  // namespace

TEST(OperationPortal, LabelsKeepTheirOwnSizeAndStayInsideTheirGates) {
    PortalFixture f;
    // The shipped pair and triple of gates side by side, the widest labels they show.
    const struct {
        float x, width;
        EOperationType type;
        int operand;
    } rows[][3] = {{{-1.0f, 1.9f, EOperationType::Division, 2}, {1.0f, 1.9f, EOperationType::Addition, 10}},
                   {{-1.34f, 1.3f, EOperationType::Multiplication, 2}, {0.0f, 1.3f, EOperationType::Addition, 50},
                    {1.34f, 1.3f, EOperationType::Subtraction, 3}}};
    float z = 140.0f;
    for (const auto& row : rows) {
        std::vector<OperationPortal*> gates;
        for (const auto& g : row) {
            // The pair leaves the third slot of its row zero-initialised, and width 0 marks it as
            // empty. The empty slot comes last, so gates[i] and row[i] still describe the same
            // gate.
            if (g.width > 0.0f) gates.push_back(f.PlaceOperation(z, g.x, g.type, g.operand, g.width));
        }
        f.h.Frames(1);
        float previousRight = -1e9f;
        for (std::size_t i = 0; i < gates.size(); ++i) {
            const LabelSpan span = SpanOfLabel(*gates[i]);
            const float x = row[i].x;
            SCOPED_TRACE(gates[i]->m_operationText->text);
            // The gate's lateral offset is positive to the right of travel.
            EXPECT_GT(span.left + x, x - row[i].width * 0.5f);
            // Adding x turns a span measured from the gate's centre into a position across the
            // road. The middle gate of the triple covers -0.65 to 0.65, and the one at 1.34 starts
            // at 0.69.
            EXPECT_LT(span.right + x, x + row[i].width * 0.5f);
            EXPECT_GT(span.left + x, previousRight);
            EXPECT_GT(span.height, 0.5f);
            previousRight = span.right + x;
        }
        z += 5.0f;
    }
    // However tall or wide the gate, a label that fits keeps one size.
    OperationPortal* small = f.PlaceOperation(z, 0.0f, EOperationType::Addition, 5, 1.9f, 2.6f);
    // The label has to cancel its gate's scale. If it took on the height, its letters would stand
    // 4.5 / 2.6, about 1.7 times, as tall here as on the small gate.
    OperationPortal* big = f.PlaceOperation(z + 5.0f, 0.0f, EOperationType::Addition, 5, 3.0f, 4.5f);
    f.h.Frames(1);
    const LabelSpan a = SpanOfLabel(*small), b = SpanOfLabel(*big);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
    EXPECT_NEAR(a.right - a.left, b.right - b.left, 1e-3f);
}

TEST(OperationPortal, PassingItAnnouncesItAndShowsTheSpentLookOnTheWholeGroup) {
    PortalFixture f;
    f.InGame();
    PortalLog log;
    OperationPortal* times = f.PlaceOperation(140.0f, -1.34f, EOperationType::Multiplication, 2);
    OperationPortal* plus = f.PlaceOperation(140.0f, 0.0f, EOperationType::Addition, 5);
    ASSERT_TRUE(times && plus);
    f.Pass(*plus);
    ASSERT_EQ(log.operations.size(), 1u);
    EXPECT_EQ(log.operations[0], plus);
    int count = 10;
    // Passing the portal hands it to the listener; the count changes when the listener calls
    // ApplyOperation, here 10 + 5 = 15.
    log.operations[0]->ApplyOperation(count);
    EXPECT_EQ(count, 15);
    for (OperationPortal* p : {times, plus}) {
        EXPECT_TRUE(p->Used());
        // Checked on both gates though plus alone was touched: the linked one loses its window and
        // starts its particles too.
        EXPECT_FALSE(p->m_portalWindow->enabled());
        EXPECT_TRUE(p->m_portalWindowParticleSystem->isPlaying());
    }
    f.h.Seconds(0.35);
    for (OperationPortal* p : {times, plus}) {
        EXPECT_LT(glm::length(p->m_operationText->transform()->localScale()), 1e-4f);
    }

    // Outside a run it is spent all the same, silently.
    f.gm().SetGameState(GameManager::GameState::EndGame);
    // It stands in group 145, apart from the spent group 140. The log keeps its one entry because
    // the announcement is tied to the InGame state.
    OperationPortal* late = f.PlaceOperation(145.0f, 0.0f, EOperationType::Division, 2);
    f.Pass(*late);
    EXPECT_TRUE(late->Used());
    EXPECT_EQ(log.operations.size(), 1u);
}

TEST(FXColorChanger, RecoloursItsSystemsAndPlaysOnlyValidIndices) {
    PortalFixture f;
    engine::GameObject* go = engine::GameObject::Create("Fx", f.level().transform());
    auto* a = go->AddComponent<engine::ParticleSystem>();
    auto* b = go->AddComponent<engine::ParticleSystem>();
    for (auto* ps : {a, b}) {
        ps->playOnAwake = false;
        ps->Stop(true, true);
    }
    a->startColor = {0.2f, 0.2f, 0.2f, 0.5f};
    // A desaturated red that fades.
    b->startColor = {0.8f, 0.4f, 0.4f, 0.75f};
    b->colorOverLifetime = engine::Gradient({{glm::vec3(1.0f, 0.5f, 0.5f), 0.0f}, {glm::vec3(0.5f, 0.25f, 0.25f), 1.0f}},
                                            {{1.0f, 0.0f}, {0.0f, 1.0f}});
    auto* fx = go->AddComponent<FXColorChanger>();
    fx->m_fxList = {a, b};

    fx->ChangeColor({0.1f, 0.9f, 0.3f, 1.0f});
    EXPECT_EQ(a->startColor, glm::vec4(0.1f, 0.9f, 0.3f, 0.5f)) << "keeps its own alpha";
    EXPECT_EQ(a->startColorMax, a->startColor);

    // ChangeColor went through the whole list and overwrote b as well, so its red has to be put
    // back before the hue shift is measured.
    b->startColor = {0.8f, 0.4f, 0.4f, 0.75f};
    fx->m_targetColor = {0.0f, 0.0f, 1.0f, 1.0f};  // pure blue
    fx->ShiftHue();
    const glm::vec3 hsv = FXColorChanger::RGBToHSV(glm::vec3(b->startColor));
    // ShiftHue takes the hue from the target and leaves saturation and value to the system. Blue
    // is 240 / 360 = 2/3; the red (0.8, 0.4, 0.4) has saturation (0.8 - 0.4) / 0.8 = 0.5 and value
    // 0.8, and both survive.
    EXPECT_NEAR(hsv.x, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(hsv.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hsv.z, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(b->startColor.a, 0.75f);
    const auto& keys = b->colorOverLifetime.colorKeys();
    ASSERT_EQ(keys.size(), 2u);
    // Gradient keys follow the same rule one by one: (1, 0.5, 0.5) becomes (0.5, 0.5, 1), and the
    // darker (0.5, 0.25, 0.25) becomes (0.25, 0.25, 0.5).
    EXPECT_NEAR(glm::distance(keys[0].color, glm::vec3(0.5f, 0.5f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(keys[1].color, glm::vec3(0.25f, 0.25f, 0.5f)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(keys[1].time, 1.0f);
    EXPECT_EQ(b->colorOverLifetime.alphaKeys().size(), 2u);

    // The list has two entries, so -1 and 2 lie just beyond its ends and must start nothing.
    fx->Play(-1);
    fx->Play(2);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    fx->Play(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

namespace {

// A gate already on the road takes the palette the player switches to, without a new level.
TEST(ColorPortal, RepaintsWhenThePlayerSwitchesThePalette) {
    PortalFixture f;
    const Quillo::ThemeProfile* theme = f.h.content.assets->theme();
    ColorPortal* p = f.PlaceColor(140.0f, 0.0f, 1);
    ASSERT_TRUE(p && !p->m_renderer.empty());
    // The repaint happens inside this call: no frame runs before the tint is read. The portal
    // stays on slot 1 and takes it from the active palette, so switching back restores the first
    // colour.
    f.h.datas().SetColorBlindPalette(true);
    EXPECT_EQ(Tint(*p->m_renderer[0]), theme->colorBlindColorTheme.colorPresets[1].mainColor);
    f.h.datas().SetColorBlindPalette(false);
    EXPECT_EQ(Tint(*p->m_renderer[0]), theme->colorTheme.colorPresets[1].mainColor);
}

}  // namespace
