#pragma once
// Holds the game state, chooses which level to play, creates and destroys the level object,
// records wins and switches the active virtual camera.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

#include <vector>

namespace engine {
class VirtualCamera;
}

namespace Quillo {

class IRunner;
class Level;
class GameDatas;

class GameManager : public Singleton<GameManager> {
public:
    enum class GameState { InMenu = 0, InShop = 1, InGame = 2, InFinisher = 3, EndGame = 4 };

    static inline engine::Event<> onLevelLoaded;
    static inline engine::Event<> onLevelStart;
    static inline engine::Event<> onRevive;
    static inline engine::Event<bool> onLevelEnd;
    static inline engine::Event<GameState> OnStateEnter;
    static inline engine::Event<GameState> OnStateExit;

    GameState gameState() const { return m_gameState; }
    void SetGameState(GameState state);
    int currentLevelIndex() const { return m_currentLevelIndex; }
    // The current level's runner; null between levels and in levels without one.
    IRunner* runner() const;
    Level* currentLevel() const { return m_currentLevel.get(); }
    bool inLoading() const { return m_inLoading; }

    void SetTargetLevelAndLoadLevel();
    // For testers and level authors (the game's --level): this session plays level `index` (from 0)
    // instead of the one the saved progress names, replays it after a loss and moves on to the next
    // one after a win; the saved progress itself is left to the usual rules. -1 returns to it.
    static void SetSessionLevel(int index) { s_sessionLevel = index; }
    static int sessionLevel() { return s_sessionLevel; }
    // The levels the screens and the theme count as done: the saved count, or under a session level
    // the levels before it, so the number shown and the look match the level being played.
    static int LevelsDoneShown(const GameDatas* datas);
    void LoadLevelWithIndex(int index);
    void StartGame();
    void Revive();
    void LevelWon();
    void LevelFailed();
    void IncreaseLevelDoneCount();
    void SetCurrentVirtualCamera(engine::VirtualCamera* camera);
    engine::VirtualCamera* currentVirtualCamera() const { return m_currentVirtualCamera.get(); }
    void RemoveCurrentLevel();

    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadLevelRoutine(int index);
    void RecordLevelDone();
    // Index of the first level of the post-game cycle.
    int PostGameBase(int levelCount) const;
    // The first index from `from` on (before `levelCount`) not known to be unplayable.
    int FirstPlayableFrom(int from, int levelCount) const;

    static inline int s_sessionLevel = -1;

    GameState m_gameState = GameState::InMenu;
    bool m_inLoading = false;
    engine::Ref<Level> m_currentLevel;
    int m_currentLevelIndex = 0;
    engine::Ref<engine::VirtualCamera> m_currentVirtualCamera;
    engine::Subscription m_configSubscription;
    // Levels found unplayable in this session; they are skipped and never count as done.
    std::vector<bool> m_unplayable;
};

}  // namespace Quillo
