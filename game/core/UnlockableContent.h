#pragma once
// The unlockable-content model: one skin or effect, and one content type with its prices and
// its ordered list of contents. A content is identified by its type and its index in that list.
#include <string>
#include <vector>

namespace Quillo {

enum class UnlockableContentType { TYPE1 = 0, TYPE2 = 1, TYPE3 = 2 };
enum class UnlockableContentInstantiationType { ON_CHARACTER = 0, FREE_ITEM = 1, FX = 2 };
enum class ClaimType { Shop = 0, RV = 1, Tournament = 2, Mission = 3, Premium = 4, VIP = 5, COUNT = 6 };

struct UnlockableContent {
    std::string name;
    UnlockableContentType unlockableContentType = UnlockableContentType::TYPE1;
    ClaimType claimType = ClaimType::Shop;
    std::string icon;           // sprite name
    std::string contentToLoad;  // template name
};

struct UnlockableContentInfo {
    UnlockableContentType unlockableContentType = UnlockableContentType::TYPE1;
    UnlockableContentInstantiationType unlockableContentInstantiationType =
        UnlockableContentInstantiationType::ON_CHARACTER;
    int firstBuyPrice = 0;
    int classicBuyPrice = 0;
    std::string tabIcon;
    std::vector<UnlockableContent> unlockableContentArray;
};

}  // namespace Quillo
