/*
 * Reacts to the game's events for one level object: it picks the virtual camera for each phase and
 * tallies the currency and keys collected. Subscriptions are made in Awake and dropped in
 * OnDestroy. Camera changes go through GameManager, which holds the single active camera, while
 * currency gains are passed on through RunFeed.
 */
#include "game/core/Level.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "game/core/ApplicationManager.h"
#include "game/core/Finisher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/PickupEvents.h"
#include "game/core/RunFeed.h"

namespace Quillo {

void Level::Awake() {
    m_levelSubscriptions += GameManager::onLevelStart.Subscribe([this] { StartGame(); });
    m_levelSubscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { OnLevelEnd(isWin); });
    m_levelSubscriptions += GameManager::onRevive.Subscribe([this] { OnRevive(); });
    m_levelSubscriptions +=
        PickupEvents::softCurrencyCollected.Subscribe([this](int value) { OnSoftCurrencyCollected(value); });
    m_levelSubscriptions += PickupEvents::keyCollected.Subscribe([this] { OnKeyCollected(); });
}

// The handlers capture this, so they must not outlive the level.
void Level::OnDestroy() { m_levelSubscriptions.Clear(); }

int Level::SoftCurrencyGain(int value) {
    const GameConfig* config = ApplicationManager::config();
    const int perCollectible = config ? config->progression.softGainPerCollectible : 1;
    // A value below 1 counts as 1: at 5 per collectible, 0 gives 5 and 3 gives 15.
    return perCollectible * std::max(1, value);
}

void Level::OnSoftCurrencyCollected(int value) {
    const int gain = SoftCurrencyGain(value);
    m_softCurrencyCollected += gain;
    RunFeed::onCurrencyGain.Raise(gain);
}

void Level::OnKeyCollected() { m_keyCollected += 1; }

void Level::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentVirtualCamera(m_startVirtualCamera.get());
}

void Level::StartGame() {
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentVirtualCamera(m_levelVirtualCamera.get());
}

void Level::OnRevive() {
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentVirtualCamera(m_levelVirtualCamera.get());
}

void Level::StartFinisher() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetGameState(GameManager::GameState::InFinisher);
    gm->SetCurrentVirtualCamera(m_finisherVirtualCamera.get());
}

void Level::OnLevelEnd(bool isWin) {
    if (GameManager* gm = GameManager::Instance()) {
        // GameManager refuses a null camera with an error, so the previous one stays active.
        gm->SetCurrentVirtualCamera(isWin ? m_levelWonVirtualCamera.get() : m_levelFailedVirtualCamera.get());
    }
}

// Each bound belongs to the step above it: 0.9 gives 1.5, 1.9 gives 3 and 5 gives 6.
float Level::CameraDistanceStep(float weight) {
    if (weight < 0.9f) return 0.0f;
    if (weight < 1.9f) return 1.5f;
    if (weight < 5.0f) return 3.0f;
    return 6.0f;
}

// Going down undoes a step up only when the same weight band is passed, since the distance is
// adjusted in place.
void Level::UpdateCameraDistance(bool up, float weight) {
    if (!m_levelVirtualCamera) return;
    const float step = CameraDistanceStep(weight);
    m_levelVirtualCamera->cameraDistance += up ? step : -step;
}

}  // namespace Quillo
