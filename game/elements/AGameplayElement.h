#pragma once
// Base of everything the level generator places on the track. Configure places the element by its
// record on the spline; subclasses call the base placement first and add their own set-up.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/elements/GamePlayElementInfo.h"
#include "game/track/TrackProjection.h"

class BezierSpline;

namespace engine {
class GameObject;
}

namespace Quillo {

class AGameplayElement : public engine::Component {
public:
    // Authoring-only description of which record fields an element kind exposes.
    struct EditableProperties {
        bool ShowWidth = true;
        bool ShowHeight = true;
        bool ShowLength = true;
        bool ShowValue = true;
        bool ShowColorIndex = true;
        bool ShowAuraColor = true;
        bool CanCreateLine = true;
        glm::vec4 buttonColor{1.0f};
    };

    virtual void Configure(const GamePlayElementInfo& element, BezierSpline& spline);
    virtual void ConfigureFake(const GamePlayElementInfo& element, BezierSpline& spline) { Configure(element, spline); }

    // The placement pose of a record on the spline, in the track frame.
    using Pose = TrackProjection::Pose;
    static Pose PlacementPose(const BezierSpline& spline, float distance, float positionX, float positionY) {
        return TrackProjection::PlacementPose(spline, distance, positionX, positionY);
    }

    // Index into a template list of `count` entries: past the end gives the last, negative the first.
    static int ClampIndex(int index, int count);
    // ClampIndex for this element's model list; with an empty list it logs "<owner> - no <what>: <name>
    // stays empty" and gives -1, and an index outside the list is reported before it is clamped.
    int ModelIndex(int index, std::size_t count, std::string_view owner, std::string_view what) const;

    // Model swap shared by elements whose look depends on a kind: the old model goes at the end of
    // the frame when the kind changes; a new one is made when the kind changed or none exists.
    static void SwapModel(engine::Ref<engine::GameObject>& model, int& currentKind, int newKind,
                          const engine::Template& newTemplate, engine::GameObject& parent);
};

}  // namespace Quillo
