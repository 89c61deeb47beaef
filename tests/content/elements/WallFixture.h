#pragma once
// The real game with level 1 loaded and its runner carrying a tower (the mount and one more dog,
// weight 2), and walls placed on the level's track from the catalogue's own templates, a few
// metres ahead of the idle runner, before level 1's first animal.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/elements/AGameplayElement.h"
#include "game/elements/GamePlayElementInfo.h"
#include "game/track/BezierSpline.h"
#include "tests/content/stack/StackFixture.h"

namespace Quillo::test {

struct WallFixture : StackFixture {
    // A run starts at the end of the track's 30 m lead-in, where the idle runner stands; level 1's
    // first animal lies 14 m further.
    static constexpr float kRunStart = 30.0f;

    // A record `ahead` metres down the track from the start of the run.
    static GamePlayElementInfo Record(const char* classType, float ahead, float x = 0.0f) {
        GamePlayElementInfo e;
        e.classType = classType;
        e.positionZ = kRunStart + ahead;
        e.positionX = x;
        return e;
    }

    // A copy of the catalogue's template for the class, configured on the level's track.
    template <typename T>
    T* Place(const GamePlayElementInfo& e) const {
        const engine::Template t = h.content.assets->GetGamePlayElements(e.classType);
        engine::GameObject* go = t ? engine::Instantiate(t, level().transform()) : nullptr;
        T* element = go ? go->GetComponent<T>() : nullptr;
        if (element) element->Configure(e, *runner().bezierSpline());
        return element;
    }

    // Root objects of the active scene with that name (one-shot effects are made at the root).
    std::vector<engine::GameObject*> Roots(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* root : h.world.activeScene()->GetRootGameObjects()) {
            if (root->name() == name) out.push_back(root);
        }
        return out;
    }

    // Steps single frames until `done` holds or `seconds` pass; true when it held.
    template <typename Pred>
    bool RunUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            h.Frames(1);
        }
        return done();
    }
};

}  // namespace Quillo::test
