/*
 * Fills a pattern from a JSON reader, field by field, then its elements in file order. Faults
 * inside the pattern are reported without stopping the read, so one bad element does not cost the
 * level its road. Each listed element yields exactly one slot, usable or switched off.
 */
#include "game/level/LevelPattern.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/JsonRead.h"

namespace Quillo {

LevelPattern::LevelPattern()
    : widthCurve(engine::AnimationCurve::Constant(0, 1, 0)),
      leftWidthCurve(engine::AnimationCurve::Constant(0, 1, 0)),
      rightWidthCurve(engine::AnimationCurve::Constant(0, 1, 0)) {}

namespace {

using Type = GamePlayElementInfo::GamePlayElementType;

// Only classType is required; the other fields keep their defaults when absent.
bool ReadElement(engine::io::JsonReader& r, GamePlayElementInfo& e) {
    r.ReadEnum("type", e.type,
               {{"Platform", Type::Platform}, {"Slope", Type::Slope},
                {"CollectibleSoftCurrency", Type::CollectibleSoftCurrency}, {"CollectibleKey", Type::CollectibleKey},
                {"WallGPE", Type::WallGPE}, {"Trap", Type::Trap}, {"ColorPortal", Type::ColorPortal},
                {"OperationPortal", Type::OperationPortal}, {"CrowdMine", Type::CrowdMine},
                {"GenericCollectible", Type::GenericCollectible}, {"Animal", Type::Animal},
                {"Destructible", Type::Destructible}, {"AnimalAura", Type::AnimalAura}, {"NewGPE", Type::NewGPE}});
    // Taken after the type is read, so an error there does not count. If Read itself complains
    // about classType, the count moves and no second message follows; an absent or empty one
    // leaves it unchanged and is reported as missing.
    const int before = r.errorCount();
    if (!r.Read("classType", e.classType) || e.classType.empty()) {
        if (r.errorCount() == before) r.Error("classType", "missing");
        return false;
    }
    r.Read("positionX", e.positionX);
    r.Read("positionY", e.positionY);
    r.Read("positionZ", e.positionZ);
    r.Read("length", e.length);
    r.Read("width", e.width);
    r.Read("height", e.height);
    r.Read("isActive", e.isActive);
    r.Read("value", e.value);
    r.Read("colorIndex", e.colorIndex);
    r.ReportUnknownKeys();
    return true;
}

}  // namespace

// Fails only for an unusable reader.
bool LevelPattern::Read(engine::io::JsonReader& r) {
    if (!r.valid()) return false;
    // A length of zero collapses the road and a negative one folds it back.
    if (float l = length; r.Read("length", l)) {
        // With the default of 20, a file value of -5 is reported and 20 stays.
        if (l > 0.0f) length = l;
        else r.Error("length", fmt::format("{} is not a positive length; {} is used", l, length));
    }
    r.Read("widthCurve", widthCurve);
    r.Read("leftWidthCurve", leftWidthCurve);
    r.Read("rightWidthCurve", rightWidthCurve);
    // A second Read replaces the elements instead of adding to them.
    elements.clear();
    if (const auto* list = r.Find("elements")) {
        if (!list->is_array()) {
            r.Error("elements", "expected a list");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                engine::io::JsonReader er((*list)[i], r.file(), fmt::format("elements[{}]", i));
                GamePlayElementInfo e;
                // A broken element keeps its slot (overrides address elements by index) but stays off.
                if (!er.valid() || !ReadElement(er, e)) {
                    // ReadElement may have set the type before failing, so the slot is reset in
                    // full. With elements[1] broken, the next element still sits at index 2, where
                    // its overrides look for it.
                    e = GamePlayElementInfo{};
                    e.isActive = false;
                    // ReadElement reports its own failures; an entry that never reached it is
                    // reported here.
                    if (!er.valid()) r.Error(fmt::format("elements[{}]", i), "expected an object");
                }
                elements.push_back(std::move(e));
            }
        }
    }
    r.ReportUnknownKeys();
    return true;
}

}  // namespace Quillo
