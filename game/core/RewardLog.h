#pragma once
// Every reward the screens grant, in the order granted: soft-currency payouts (paid through the
// application manager, the only writer of balances) and items unlocked, and what the shop sold. A
// run's report lists them: the payouts less the purchases account for the balance.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/UnlockableContent.h"

namespace Quillo {

class RewardLog {
public:
    enum class Source { WinPanel, Chest, BonusCard, DailyGift, Shop };

    struct Payout {
        Source source = Source::WinPanel;
        std::uint64_t amount = 0;  // what was added
        int multiplier = 1;        // the win panel's multiplier; 1 elsewhere
        int levelDone = 0;         // levels done when it was paid
        int keysHeld = 0;          // chest keys held when it was paid
        int round = 0;             // the win it follows: 1 for the first win panel payout, 0 before any
    };
    struct Item {
        Source source = Source::Chest;
        UnlockableContentType type = UnlockableContentType::TYPE1;
        int index = -1;
        std::string name;
        int levelDone = 0;
        int round = 0;
    };

    // A random unlock bought in the shop: what it cost and what it gave.
    struct Purchase {
        UnlockableContentType type = UnlockableContentType::TYPE1;
        int index = -1;
        std::string name;
        std::uint64_t price = 0;
        int round = 0;
    };

    // Adds `amount` to the soft-currency balance and records it.
    static void Pay(Source source, std::uint64_t amount, int multiplier = 1);
    // Records an item the player has just unlocked.
    static void RecordItem(Source source, const UnlockableContent* content, int index);

    // Records a purchase whose price has just been taken from the balance.
    static void RecordPurchase(const UnlockableContent* content, int index, std::uint64_t price);

    static const std::vector<Payout>& payouts() { return s_payouts; }
    static const std::vector<Purchase>& purchases() { return s_purchases; }
    static const std::vector<Item>& items() { return s_items; }
    static std::uint64_t Total();
    // Win panel payouts so far.
    static int rounds() { return s_rounds; }
    static const char* Name(Source source);
    static void Clear();

private:
    static inline std::vector<Payout> s_payouts;
    static inline std::vector<Item> s_items;
    static inline std::vector<Purchase> s_purchases;
    static inline int s_rounds = 0;
};

}  // namespace Quillo
