// The two small helpers of the stack: the ragdoll switch and the vertical stretch.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/player/AnimalAnimator.h"
#include "game/player/Ragdoll.h"
#include "game/player/StackScale.h"

using Quillo::AnimalAnimator;
using Quillo::Ragdoll;
using Quillo::StackScale;

namespace {

// A model with two bones, each carrying a body and a collider, and with the animator and the
// ragdoll on its root. The root is left inactive, so a test can still change the ragdoll's fields
// before SetActive(true) starts it.
struct Limp {
    Limp() {
        engine::GameObject* root = engine::GameObject::Create("Model");
        root->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* bone = engine::GameObject::Create("Bone", root->transform());
            rbs.push_back(bone->AddComponent<engine::Rigidbody>());
            cols.push_back(bone->AddComponent<engine::BoxCollider>());
        }
        animator = root->AddComponent<AnimalAnimator>();
        ragdoll = root->AddComponent<Ragdoll>();
        // The ragdoll acts on the bodies and colliders in its own lists, so the bones have to be
        // entered there as well as created.
        for (auto* rb : rbs) ragdoll->m_ragdollRbs.emplace_back(rb);
        for (auto* c : cols) ragdoll->m_ragdollCols.emplace_back(c);
        go = root;
    }
    void Expect(bool collidersEnabled, bool kinematic) const {
        for (auto* c : cols) EXPECT_EQ(c->enabled(), collidersEnabled);
        for (auto* rb : rbs) EXPECT_EQ(rb->isKinematic(), kinematic);
    }
    engine::GameObject* go = nullptr;
    std::vector<engine::Rigidbody*> rbs;
    std::vector<engine::BoxCollider*> cols;
    AnimalAnimator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
};

}  // namespace

TEST(Ragdoll, SwitchesCollidersAgainstAndBodiesWithTheState) {
    engine::World world;
    Limp on;
    on.go->SetActive(true);
    on.Expect(true, false);             // enabled by default: creation leaves the model as authored
    on.ragdoll->SetRagdollState(true);  // already the state: nothing changes
    on.Expect(true, false);
    on.ragdoll->RagdollAnimatorSwitch(on.animator, false);
    EXPECT_FALSE(on.ragdoll->enabledState());
    EXPECT_TRUE(on.animator->enabled());
    // With the state off, the colliders are enabled, the bodies are not kinematic and the animator
    // runs; switching the state on turns each of these round.
    on.Expect(true, false);
    on.ragdoll->RagdollAnimatorSwitch(on.animator, true);
    EXPECT_FALSE(on.animator->enabled());
    on.Expect(false, true);

    Limp off;
    off.ragdoll->m_enabledByDefault = false;
    // One body starts out kinematic, so the final check shows that activation with
    // m_enabledByDefault false applies the off state, where the first model was left as authored.
    off.rbs[0]->SetIsKinematic(true);
    off.go->SetActive(true);
    EXPECT_FALSE(off.ragdoll->enabledState());
    off.Expect(true, false);
}

TEST(StackScale, StretchesTheObjectAndKeepsItsEndsInPlace) {
    engine::World world;
    StackScale* s = engine::GameObject::Create("Stretch")->AddComponent<StackScale>();
    // Without an object to scale, the getter answers 0 rather than a neutral 1.
    EXPECT_EQ(s->GetYScale(), 0.0f);
    s->SetYScale(2.0f);  // nothing to scale: no effect, no crash
    s->SetXPos(1.0f);

    auto* obj = engine::GameObject::Create("Neck");
    obj->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    auto* top = engine::GameObject::Create("TopMarker", obj->transform());
    top->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    s->m_objToScale = obj;
    s->m_upObjectPosition = top;
    s->m_upObject = engine::GameObject::Create("Head");
    s->m_downObject = engine::GameObject::Create("Feet");

    s->SetYScale(2.5f);
    EXPECT_FLOAT_EQ(s->GetYScale(), 2.5f);
    EXPECT_EQ(obj->transform()->localScale(), glm::vec3(1.0f, 2.5f, 1.0f));
    // The marker sits 1 above the object's origin, so a stretch of 2.5 puts it at 2 + 1 * 2.5 =
    // 4.5. The head takes that height and stands 0.05 to the side, at x = 0.95.
    EXPECT_EQ(s->m_upObject->transform()->position(), glm::vec3(0.95f, 4.5f, 3.0f));
    // The feet stay 0.1 above the object's origin whatever the stretch.
    EXPECT_EQ(s->m_downObject->transform()->position(), glm::vec3(1.0f, 2.1f, 3.0f));
    // Replaces x alone; y and z keep their values.
    s->SetXPos(-4.0f);
    EXPECT_EQ(obj->transform()->position(), glm::vec3(-4.0f, 2.0f, 3.0f));
}
