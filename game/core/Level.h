#pragma once
// Root component of a level object: wires itself to the game manager's events and the pickups,
// holds the level's virtual cameras and counts what the run collected.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/core/IRunner.h"

namespace engine {
class VirtualCamera;
}

namespace Quillo {

class Finisher;

class Level : public engine::Component {
public:
    // The run reached the finisher stretch (the fever gauge and the HUD end their run displays).
    static inline engine::Event<> onReachFinisher;

    engine::Ref<engine::VirtualCamera> m_startVirtualCamera;
    engine::Ref<engine::VirtualCamera> m_levelVirtualCamera;
    std::vector<engine::Ref<engine::VirtualCamera>> captureLevelVCameras;
    engine::Ref<engine::VirtualCamera> m_finisherVirtualCamera;
    engine::Ref<engine::VirtualCamera> m_levelWonVirtualCamera;
    engine::Ref<engine::VirtualCamera> m_levelFailedVirtualCamera;
    engine::Ref<Finisher> m_finisher;
    int nbrOfAnimalAtStart = 1;

    int softCurrencyCollected() const { return m_softCurrencyCollected; }
    int keyCollected() const { return m_keyCollected; }

    void Awake() override;
    void OnDestroy() override;
    // What a coin of this value adds to the run's currency.
    static int SoftCurrencyGain(int value);
    virtual void OnSoftCurrencyCollected(int value);
    virtual void OnKeyCollected();
    void Start() override;
    virtual void StartGame();
    virtual void OnRevive();
    void Update() override {}
    void FixedUpdate() override {}
    virtual void StartFinisher();
    virtual void OnLevelEnd(bool isWin);
    // False for a level that cannot be run at all (no track to run on): the game skips it.
    virtual bool playable() const { return true; }
    // The level's runner, if it has one.
    virtual IRunner* runner() const { return nullptr; }

    // The tower's weight steps the run camera's framing distance (called by the animal stack).
    void UpdateCameraDistance(bool up, float weight);
    static float CameraDistanceStep(float weight);

protected:
    int m_softCurrencyCollected = 0;
    int m_keyCollected = 0;
    engine::Subscriptions m_levelSubscriptions;
};

}  // namespace Quillo
