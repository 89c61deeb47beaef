// The unlockable items as the player meets them: every catalogue entry has a look and an icon, and
// what is equipped is worn by the runner in the game.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/items/ItemIcons.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/GameAssets.h"
#include "game/core/GameDatas.h"
#include "game/player/WornContent.h"
#include "tests/support/GameHarness.h"

namespace Quillo::test::items {

// The first harness sits on the heap so it can be destroyed halfway through, before a second one
// boots in the same process. The second boot is what shows whether the icons are rendered again.
TEST(Items, EveryCatalogueEntryHasATemplateAndAnIconAndEachTypeOffersEveryWayToGetOne) {
    auto boot = std::make_unique<GameHarness>();
    GameHarness& h = *boot;
    h.BootAndSettle();
    h.Seconds(0.5);  // the icons are rendered a few a frame after start-up
    // Shared by all content types, so an icon reused by an item of another type fails just like a
    // repeat within one type.
    std::set<std::string> icons;
    for (const UnlockableContentInfo& info : h.content.assets->unlockableContentInfoArray) {
        // Starts empty for each type, so a type must offer all four ways itself and cannot borrow
        // one from its neighbour.
        std::set<ClaimType> claims;
        EXPECT_GE(info.unlockableContentArray.size(), 10u);
        for (const UnlockableContent& c : info.unlockableContentArray) {
            EXPECT_TRUE(engine::TemplateRegistry::Get().Find(c.contentToLoad)) << c.name << ": " << c.contentToLoad;
            EXPECT_TRUE(engine::ui::SpriteLibrary::Instance().Has(c.icon)) << c.name << ": no icon " << c.icon;
            EXPECT_TRUE(icons.insert(c.icon).second) << c.icon << " twice";
            claims.insert(c.claimType);
        }
        for (ClaimType t : {ClaimType::Shop, ClaimType::RV, ClaimType::Tournament, ClaimType::Mission}) {
            EXPECT_TRUE(claims.count(t)) << "type " << static_cast<int>(info.unlockableContentType) << " lacks claim " << static_cast<int>(t);
        }
    }
    // Read while the first game is still up, as the figure to compare after the second boot. The
    // count may exceed the catalogue's distinct icons but not fall short of them.
    const int rendered = Content::ItemIconStudio::renderedCount();
    EXPECT_GE(rendered, static_cast<int>(icons.size()));
    // The old game has to be gone before the next harness is built, so that two never exist at
    // once.
    boot.reset();
    GameHarness again;
    again.BootAndSettle();
    again.Seconds(0.5);
    EXPECT_EQ(Content::ItemIconStudio::renderedCount(), rendered) << "a second boot finds them cached";
}

// Each equip goes through GameDatas alone. The test never tells WornContent about it, so the
// component has to pick up the change by itself.
TEST(Items, TheRunnerWearsWhatIsEquippedAndChangesAsSoonAsSomethingElseIs) {
    GameHarness h;
    h.BootAndSettle();
    h.Seconds(0.3);
    engine::GameObject* character = engine::GameObject::Find("Character");
    ASSERT_NE(character, nullptr);
    auto* worn = character->GetComponent<WornContent>();
    ASSERT_NE(worn, nullptr);
    GameDatas& d = h.datas();
    EXPECT_EQ(worn->wornContent(UnlockableContentType::TYPE1), d.GetCurrentUnlockableContent(UnlockableContentType::TYPE1));
    ASSERT_NE(worn->worn(UnlockableContentType::TYPE1), nullptr) << "the starting cap";

    // No frame runs between equipping and the checks below, so the hat has to be swapped within
    // the call itself.
    d.UnlockContent(UnlockableContentType::TYPE1, 2);
    d.SetCurrentUnlockableContent(UnlockableContentType::TYPE1, 2);
    EXPECT_NE(worn->worn(UnlockableContentType::TYPE1)->transform()->Find("TopCrown"), nullptr);
    int caps = 0;
    // Looks at what really hangs on the body, since worn() would name the new hat even if the old
    // cap were still attached.
    for (engine::Transform* t : worn->m_bodyAnchor->transform()->children()) caps += t->Find("CapTop") ? 1 : 0;
    EXPECT_EQ(caps, 0) << "the cap came off as the top hat went on";

    // An outfit recolours the shirt; taking it off gives the runner's own colours back.
    engine::Transform* torso = worn->m_bodyAnchor->transform()->Find("Torso");
    ASSERT_NE(torso, nullptr);
    d.UnlockContent(UnlockableContentType::TYPE2, 5);
    d.SetCurrentUnlockableContent(UnlockableContentType::TYPE2, 5);
    // Unlike the hat, the colour is checked only after two frames.
    h.Frames(2);
    EXPECT_TRUE(torso->gameObject()->GetComponent<engine::MeshRenderer>()->propertyBlock().FindColor("_Color").has_value());
    // Index 0 is the outfit that leaves no colour override on the torso, so the renderer's
    // property block must be without "_Color" again.
    d.SetCurrentUnlockableContent(UnlockableContentType::TYPE2, 0);
    h.Frames(2);
    EXPECT_FALSE(torso->gameObject()->GetComponent<engine::MeshRenderer>()->propertyBlock().FindColor("_Color").has_value());

    // A trail is a particle effect on the runner, not on the body that hides on death.
    d.UnlockContent(UnlockableContentType::TYPE3, 1);
    d.SetCurrentUnlockableContent(UnlockableContentType::TYPE3, 1);
    engine::GameObject* trail = worn->worn(UnlockableContentType::TYPE3);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform()->parent(), character->transform());
    EXPECT_FALSE(trail->GetComponentsInChildren<engine::ParticleSystem>().empty());
}

}  // namespace Quillo::test::items
