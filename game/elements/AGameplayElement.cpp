/*
 * Places a gameplay element on the track and manages its visual model: the pose comes from the
 * spline, the model index is forced into the available range, and the model object is swapped when
 * its kind changes.
 */
#include "game/elements/AGameplayElement.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/track/BezierSpline.h"

namespace Quillo {

void AGameplayElement::Configure(const GamePlayElementInfo& element, BezierSpline& spline) {
    const Pose pose = PlacementPose(spline, element.positionZ, element.positionX, element.positionY);
    transform()->SetLocalPosition(pose.position);
    transform()->SetLocalRotation(pose.rotation);
}

int AGameplayElement::ClampIndex(int index, int count) {
    // -1 marks an empty list; otherwise with 3 entries 5 becomes 2 and -2 becomes 0.
    if (count <= 0) return -1;
    return std::clamp(index, 0, count - 1);
}

int AGameplayElement::ModelIndex(int index, std::size_t count, std::string_view owner, std::string_view what) const {
    const int i = ClampIndex(index, static_cast<int>(count));
    if (i < 0) {
        engine::Log::Error(std::string(owner) + " - no " + std::string(what) + ": " + gameObject()->name() + " stays empty");
    } else if (i != index) {
        engine::Log::Error(fmt::format("{} - {}: index {} is outside the {} {}; {} is used", owner, gameObject()->name(), index,
                                       count, what, i));
    }
    return i;
}

void AGameplayElement::SwapModel(engine::Ref<engine::GameObject>& model, int& currentKind, int newKind,
                                 const engine::Template& newTemplate, engine::GameObject& parent) {
    const bool changed = newKind != currentKind;
    if (model && changed) {
        engine::Object::Destroy(model.get());
        model.reset();
    }
    // Also rebuilds when the kind is unchanged but no model exists, as on first use; with the same
    // kind and a live model nothing is created.
    if (changed || !model) model = engine::Instantiate(newTemplate, parent.transform());
    currentKind = newKind;
}

}  // namespace Quillo
