#pragma once
// The real game with level 1 loaded (see StackFixture), plus what element tests need: element
// templates placed on the level's track by a record, and a "Player"-tagged kinematic trigger that
// a test moves into them, so the element hears its touch from a real physics step.
#include <string>

#include <glm/vec3.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/elements/GamePlayElementInfo.h"
#include "game/level/LevelGenerationManager.h"
#include "game/track/BezierSpline.h"
#include "tests/content/stack/StackFixture.h"

namespace Quillo::test {

struct ElementFixture : StackFixture {
    // Far from the runner and from level 1's own elements, but on its track.
    static constexpr float kFarDistance = 150.0f;

    BezierSpline& spline() const { return *level().levelGenerationManager->GetComponent<BezierSpline>(); }

    static GamePlayElementInfo Record(const std::string& classType, float positionZ, float positionX = 0.0f) {
        GamePlayElementInfo info;
        info.classType = classType;
        info.positionZ = positionZ;
        info.positionX = positionX;
        return info;
    }

    // The catalogue's template for the record's class, instantiated in the level and configured.
    template <typename T>
    T* Place(const GamePlayElementInfo& info) const {
        engine::GameObject* go =
            engine::Instantiate(h.content.assets->GetGamePlayElements(info.classType), level().transform());
        T* element = go ? go->GetComponent<T>() : nullptr;
        if (element) element->Configure(info, spline());
        return element;
    }

    // A stand-in for the runner's trigger: the same tag, a kinematic body, a small trigger sphere.
    engine::GameObject* Probe(const glm::vec3& at) {
        engine::GameObject* go = engine::GameObject::Create("Probe");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetIsTrigger(true);
        probe = go;
        return go;
    }
    // Moves the probe (made on first use) to a point and lets two physics steps see it there.
    void TouchAt(const glm::vec3& at) {
        if (!probe) Probe(at);
        probe->transform()->SetPosition(at);
        h.Frames(2);
    }
    void MoveProbeAway() { TouchAt(glm::vec3(0.0f, -500.0f, 0.0f)); }

    engine::Ref<engine::GameObject> probe;
};

}  // namespace Quillo::test
