#pragma once
// Plays the level screens for the autoplay bot, the way a player does: by pressing at the place a
// button shows on the screen. On the home screen it presses PLAY (a home screen that starts by a
// slide is started by the bot's own slide, whose finger goes on steering); on the lose popup it takes
// the revive (or whatever action the popup offers) the first time, and no thanks after that. It notes
// on the bot's record how each lost run was left. After a win it collects on the win panel (the
// multiplier at a seeded random moment of the cursor's sweep, or no thanks on some wins), opens
// chests in the chest room (taking the offer of more keys), picks a bonus card, gets it and the other
// cards offered, and claims what the item-unlock popup offers. Now and then, on the home screen with
// enough coins for a random unlock (at the latest on the third such visit), it visits the shop first: buys one (which equips it) on a tab it
// can afford, and goes back home.
//
//   go->AddComponent<Quillo::Scene::MainScene::UI::ScreenPilot>()->m_autoPlayer = bot;
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace Quillo {
class AutoPlayer;
}
namespace Quillo::UI {
class AUIManager;
class PushButton;
}  // namespace Quillo::UI

namespace Quillo::Scene::MainScene::UI {

class BonusCardsPanel;
class ChestRoomPanel;
class ItemUnlockPopup;
class LosePopup;
class MainPanel;
class ShopPanel;
class WinPanel;

class ScreenPilot : public engine::Component {
public:
    // Finger id of the pilot's presses, apart from the bot's steering finger and real ones.
    static constexpr int kPointerId = 4243;

    // Seconds a screen waits, ready, before the pilot presses on it (a player reads it first).
    float pressDelay = 0.6f;
    // How many times the pilot takes the lose popup's offer before it only declines.
    int offersToTake = 1;
    // Optional: the bot whose records are noted.
    engine::Ref<AutoPlayer> m_autoPlayer;
    // Share of the wins with a multiplier video on offer that the pilot declines.
    float noThanksShare = 0.25f;
    // Share of the home-screen visits, with a purchase affordable, that go to the shop first.
    float shopVisitShare = 0.5f;

    // The pilot's own draws, apart from the game's.
    void SetSeed(std::uint64_t seed) { m_random.InitState(seed); }

    int presses() const { return m_presses; }

    // Presses at the button's place on the screen; false (nothing sent) when the button is hidden,
    // not interactable, not fully shown or covered by something else there.
    static bool Tap(const ::Quillo::UI::PushButton* button);
    static bool CanTap(const ::Quillo::UI::PushButton* button);

    void Update() override;

private:
    ::Quillo::UI::AUIManager* UIManager() const;
    // True once the same screen has been ready for pressDelay seconds.
    bool Ready(const void* screen);
    void OnMainPanel(MainPanel& panel);
    void OnShop(ShopPanel& shop);
    void OnLosePopup(LosePopup& popup);
    void OnItemUnlockPopup(ItemUnlockPopup& popup);
    void OnWinPanel(WinPanel& panel);
    void OnChestRoom(ChestRoomPanel& room);
    void OnBonusCards(BonusCardsPanel& cards);
    // Taps the first of these that can be tapped.
    bool TapFirst(std::initializer_list<const ::Quillo::UI::PushButton*> buttons);
    void Note(const char* how);

    const void* m_readyScreen = nullptr;
    double m_readySince = 0;
    int m_presses = 0;
    engine::RandomStream m_random{0x9e3779b9u};
    // The plan for the win panel on screen: decline or multiply after this long into the sweep.
    const void* m_winPlanFor = nullptr;
    bool m_winDeclines = false;
    float m_sweepWait = 0;
    double m_sweepSince = -1;
    // The plan for the home screen on show: visit the shop first or not; and the visit's purchase.
    bool m_homePlanned = false;
    bool m_visitShop = false;
    bool m_boughtThisVisit = false;
    int m_shopVisitsPassed = 0;
};

}  // namespace Quillo::Scene::MainScene::UI
