/*
 * Keeps a running ledger in static lists that the whole program shares: soft-currency payouts,
 * unlocked items and shop purchases, each stamped with the current round. Paying also changes the
 * balance through the application manager, whereas the two record calls only note what the caller
 * has already done.
 */
#include "game/core/RewardLog.h"

#include "game/core/ApplicationManager.h"
#include "game/core/GameDatas.h"

namespace Quillo {

namespace {
int LevelsDone() {
    const GameDatas* d = ApplicationManager::datas();
    return d ? d->totalLevelDoneCount() : 0;
}
int KeysHeld() {
    const GameDatas* d = ApplicationManager::datas();
    return d ? d->keyCount() : 0;
}
}  // namespace

void RewardLog::Pay(Source source, std::uint64_t amount, int multiplier) {
    ApplicationManager::AddSoftCurrency(amount);
    // Counted before the entry is built, so a win payout carries its own round: the first win is
    // stored as round 1, and a chest paid after it is also round 1.
    if (source == Source::WinPanel) ++s_rounds;
    s_payouts.push_back({source, amount, multiplier, LevelsDone(), KeysHeld(), s_rounds});
}

void RewardLog::RecordItem(Source source, const UnlockableContent* content, int index) {
    if (!content) return;
    s_items.push_back({source, content->unlockableContentType, index, content->name, LevelsDone(), s_rounds});
}

void RewardLog::RecordPurchase(const UnlockableContent* content, int index, std::uint64_t price) {
    if (!content) return;
    s_purchases.push_back({content->unlockableContentType, index, content->name, price, s_rounds});
}

std::uint64_t RewardLog::Total() {
    std::uint64_t sum = 0;
    for (const Payout& p : s_payouts) sum += p.amount;
    return sum;
}

const char* RewardLog::Name(Source source) {
    switch (source) {
        case Source::WinPanel: return "win";
        case Source::Chest: return "chest";
        case Source::BonusCard: return "card";
        case Source::DailyGift: return "dailyGift";
        case Source::Shop: return "shop";
    }
    return "";
}

void RewardLog::Clear() {
    s_payouts.clear();
    s_items.clear();
    s_purchases.clear();
    s_rounds = 0;
}

}  // namespace Quillo
