/*
 * Keeps the runner's tower of animals as a list from the mount at the bottom to the newest on top.
 * A trigger contact becomes onAnimalAdded, whose handler appends the animal and links it to the
 * one beneath; a removal closes the gap and links the rest again. Both pass the weight change on
 * to the camera and onHeightUpdate. A loss turns the whole tower into ragdolls and reports the
 * failed level, and a revive clears it and starts over with one animal of the remembered kind.
 * While m_hasLost is set, no links are made.
 */
#include "game/player/AnimalStackManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/RunFeed.h"
#include "game/elements/AGameplayElement.h"
#include "game/helpers/ScreenShakeHelper.h"
#include "game/player/AnimalStackPart.h"
#include "game/player/Character.h"
#include "game/player/PlayerController.h"
#include "game/presentation/FXManager.h"

namespace Quillo {

namespace {

// The level this runner belongs to: its own ancestor, else the game's current one.
Level* OwnLevel(const engine::Component& c) {
    if (Level* l = c.GetComponentInParent<Level>()) return l;
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->currentLevel() : nullptr;
}

}  // namespace

float AnimalStackManager::FollowSpeed(int index) {
    // Higher animals follow more slowly: before the floor applies, index 1 gives 20 - 1.25 = 18.75
    // and index 4 gives 15. The floor keeps a tall tower from reaching zero or negative speeds.
    return std::max(20.0f - 1.25f * static_cast<float>(index), kMinFollowSpeed);
}

void AnimalStackManager::Awake() {
    subscriptions += onAnimalAdded.Subscribe([this](AnimalStackPart* a) { AddAnimalToStack(a); });
    subscriptions += onAnimalRemove.Subscribe([this](AnimalStackPart* a) { RemoveAnimalOfStack(a); });
    subscriptions += GameManager::onRevive.Subscribe([this] { SetAnimalIfReviving(); });
    subscriptions += GameManager::onLevelStart.Subscribe([this] { UpdateHeightOnStart(); });
    // An authored controller wins; otherwise one on the same object is used.
    if (!m_playerController) m_playerController = GetComponent<PlayerController>();
    if (PlayerController* runner = m_playerController.get()) {
        subscriptions += runner->onAnimalTriggerEnter.Subscribe([this](engine::Collider* c) { OnAnimalTriggerEnter(c); });
    } else {
        engine::Log::Error("AnimalStackManager - " + gameObject()->name() + " has no PlayerController: no animal can join");
    }
}

void AnimalStackManager::OnAnimalTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other ? other->gameObject() : nullptr;
    if (!go) return;
    // The collider may sit on a child of the animal, so the part is searched for up the hierarchy.
    AnimalStackPart* part = go->GetComponentInParent<AnimalStackPart>();
    if (!part) {
        engine::Log::Error("AnimalStackManager - " + go->name() + " is on the layer Animal but has no AnimalStackPart");
        return;
    }
    // Goes through the event instead of calling AddAnimalToStack directly, so other listeners hear
    // of the pickup too.
    onAnimalAdded.Raise(part);
}

// Destroyed animals leave empty refs behind. They must go before indices are used, or neighbours,
// follow speeds and the count would be wrong.
void AnimalStackManager::DropDeadEntries() {
    std::erase_if(m_animalsCurrentlyInStack, [](const engine::Ref<AnimalStackPart>& a) { return !a; });
}

void AnimalStackManager::AddAnimalToStack(AnimalStackPart* animalToAdd) {
    if (!animalToAdd) return;
    DropDeadEntries();
    auto& tower = m_animalsCurrentlyInStack;
    // One animal can touch the runner with several colliders; without this check it would be
    // stacked and weighed more than once.
    if (std::find(tower.begin(), tower.end(), animalToAdd) != tower.end()) return;
    // The pieces of a fallen tower lie on the layer "Animal" again; they never rejoin.
    if (animalToAdd->isRagdoll()) return;

    const int animalLayer = engine::Layers::NameToLayer("Animal");
    const int stackLayer = engine::Layers::NameToLayer("StackPart");
    for (engine::Collider* c : animalToAdd->GetComponentsInChildren<engine::Collider>(true)) {
        // Only colliders on the layer "Animal" move over; children on other layers keep theirs.
        if (c->gameObject()->layer() == animalLayer) c->gameObject()->SetLayer(stackLayer);
    }
    animalToAdd->stackManager = this;
    tower.emplace_back(animalToAdd);

    const int n = count();
    if (!m_hasLost) {
        // With n = 2 the newcomer sits at index 1, follows index 0 and gets FollowSpeed(1). A lone
        // animal has nothing to follow and becomes the mount.
        if (n > 1) {
            animalToAdd->SetAnimalUnderAndSpeed(tower[static_cast<std::size_t>(n - 2)].get(), FollowSpeed(n - 1));
        } else {
            animalToAdd->isFirst = true;
        }
    }

    const GameAssets* assets = ApplicationManager::assets();
    if (assets && assets->pickUpAnimalParticle) {
        const engine::Transform* t = animalToAdd->transform();
        engine::Instantiate(assets->pickUpAnimalParticle, t->position(), t->rotation());
    }

    currentTowerWeight += animalToAdd->inGameWeight;
    UpdateHeightAndCamera(animalToAdd->inGameWeight);
    // The starting animals join before the run; only pickups on the way count toward a fever.
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->gameState() == GameManager::GameState::InGame) {
        RunFeed::PlayerScored();
    }
}

// Predicts the tower's weight if an animal of this weight landed on top, without changing
// anything. For a tower of 2, 5, 1 from the bottom and a newcomer of 3 that crushes the 1 but not
// the 5, the result is 3 + 5 + 2 = 10.
float AnimalStackManager::WeightWith(float weight) const {
    // Crushes run from the top down, one animal at a time, and stop at the first that holds.
    float total = weight;
    bool holding = false;
    for (auto it = m_animalsCurrentlyInStack.rbegin(); it != m_animalsCurrentlyInStack.rend(); ++it) {
        const AnimalStackPart* part = it->get();
        if (!part) continue;
        if (!holding && AnimalStackPart::Crushes(weight, part->inGameWeight)) continue;
        // Once one animal holds, those beneath it count without a test, even if the newcomer could
        // have crushed them.
        holding = true;
        total += part->inGameWeight;
    }
    return total;
}

void AnimalStackManager::RemoveAnimalOfStack(AnimalStackPart* animalToRemove) {
    if (!animalToRemove) return;
    DropDeadEntries();
    auto& tower = m_animalsCurrentlyInStack;
    auto it = std::find(tower.begin(), tower.end(), animalToRemove);
    // An animal no longer in the list is ignored, so a repeated removal cannot subtract its weight
    // twice.
    if (it == tower.end()) return;
    tower.erase(it);

    if (tower.empty()) {
        // Remembered so that a revive can rebuild the tower with the same kind.
        m_lastAnimal = animalToRemove->animalType;
        return;
    }

    if (animalToRemove->isFirst) {
        // The old mount is moved under the level, keeping its world position, before the character
        // takes the next animal as its mount.
        if (Level* level = OwnLevel(*this)) animalToRemove->transform()->SetParent(level->transform(), true);
        animalToRemove->isFirst = false;
        AnimalStackPart* bottom = tower.front().get();
        bottom->isFirst = true;
        if (::Character* c = m_character.get()) c->SetNewPlayerAnimal(bottom->gameObject(), false);
    }

    // The short delay keeps the object alive while the rest of this method still reads its weight.
    Destroy(animalToRemove->gameObject(), 0.1f);

    if (!m_hasLost) {
        // May start further crushes: a heavy animal crushes its way down one animal at a time.
        for (int i = 1; i < count(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (tower[k] && tower[k - 1]) tower[k]->SetAnimalUnderAndSpeed(tower[k - 1].get(), FollowSpeed(i));
        }
    }

    currentTowerWeight -= animalToRemove->inGameWeight;
    UpdateHeightAndCamera(-animalToRemove->inGameWeight);
}

void AnimalStackManager::ActivateAllRagdolls() {
    // Set before the parts are touched, so that a removal or pickup during the fall does not link
    // animals again.
    m_hasLost = true;
    // The runner stops at the wall that held: it must not walk on through it while the tower falls.
    if (PlayerController* runner = m_playerController.get()) runner->stopMoving = true;
    FXManager::Shake(Helpers::ShakePreset::Hard);
    DropDeadEntries();
    // A copy: nothing here changes the tower, but the parts' callbacks could.
    const auto tower = m_animalsCurrentlyInStack;
    for (std::size_t i = 0; i < tower.size(); ++i) {
        // The mount falls where it is; the others are thrown.
        if (AnimalStackPart* a = tower[i].get()) a->ActivateRagdoll(i != 0);
    }
    // The mount's kind is what a revive brings back.
    if (!tower.empty() && tower.front()) m_lastAnimal = tower.front()->animalType;
    StartCoroutine(LoseRoutine());
}

engine::Routine AnimalStackManager::LoseRoutine() {
    // The tower gets a moment to start falling before the level is reported as failed.
    co_await engine::WaitForSeconds(0.15f);
    if (GameManager* gm = GameManager::Instance()) gm->LevelFailed();
}

// Leaves the fallen tower behind in the level and gives the character a fresh mount. The order
// matters: the old parts are detached before the character gets its new animal, and m_hasLost is
// cleared only after that.
void AnimalStackManager::SetAnimalIfReviving() {
    DropDeadEntries();
    auto& tower = m_animalsCurrentlyInStack;
    Level* level = OwnLevel(*this);
    const ::Character* character = m_character.get();
    for (std::size_t i = 0; i < tower.size(); ++i) {
        AnimalStackPart* a = tower[i].get();
        // The old tower stays where it fell instead of riding on with the character.
        if (level && character && a->transform()->IsChildOf(character->transform())) {
            a->transform()->SetParent(level->transform(), true);
        }
        // The topmost animal is left lying.
        if (i + 1 < tower.size()) Destroy(a->gameObject(), 2.0f);
    }
    // Emptied at once although the objects live on for two more seconds, so the new tower does not
    // count them.
    tower.clear();

    const GameAssets* assets = ApplicationManager::assets();
    const int kinds = assets ? static_cast<int>(assets->animalsTemplates.size()) : 0;
    // The remembered kind is fitted to the templates that exist; a negative result leads to the
    // error branch.
    const int kind = AGameplayElement::ClampIndex(static_cast<int>(m_lastAnimal), kinds);
    if (kind >= 0) {
        engine::GameObject* obj = engine::Instantiate(assets->animalsTemplates[static_cast<std::size_t>(kind)],
                                                      glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (::Character* c = m_character.get()) c->SetNewPlayerAnimal(obj, false);
        if (AnimalStackPart* part = obj ? obj->GetComponent<AnimalStackPart>() : nullptr) part->isFirst = true;
    } else {
        engine::Log::Error("AnimalStackManager - no animal templates: the tower cannot be rebuilt");
    }
    m_hasLost = false;
    // A revive after a wall failure lets the runner go again.
    if (PlayerController* runner = m_playerController.get(); runner && !runner->isDead()) runner->stopMoving = false;
}

// Reports the weights of the starting animals through onHeightUpdate alone, without moving the
// camera. The topmost is left out: three animals give two calls, a single one gives none.
void AnimalStackManager::UpdateHeightOnStart() {
    DropDeadEntries();
    for (int i = 0; i + 1 < count(); ++i) {
        onHeightUpdate.Raise(m_animalsCurrentlyInStack[static_cast<std::size_t>(i)]->inGameWeight);
    }
}

void AnimalStackManager::UpdateHeightAndCamera(float height) {
    // The camera gets direction and size apart, while listeners get the signed value: a change of
    // -3 passes false and 3 to the level but -3 to onHeightUpdate.
    if (Level* level = OwnLevel(*this)) level->UpdateCameraDistance(height >= 0.0f, std::fabs(height));
    onHeightUpdate.Raise(height);
}

}  // namespace Quillo
