#pragma once
// The scene's sound effects player. One-shots go out on the "Sfx" source; the sound queue throttles
// rapid repeats of one key (collecting a row of pickups): the first request of a burst plays at
// once, the rest at most one per minimum interval, and whatever has not had its turn when the
// queue's lifetime ends is dropped. It also loops the current theme's music on the "Music" group,
// and tells the log which sounds a level played.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/Sfx.h"

namespace engine {
class AudioSource;
}

namespace Quillo {

class SoundBank;

class SoundManager : public Singleton<SoundManager> {
public:
    class SfxQueue {
    public:
        std::deque<Sfx> sfxQueue;
        std::int32_t key = 0;
        float minDuration = 0;
        float maxDuration = 0;
        float currentDuration = 0;
        float totalDuration = 0;
    };

    // Authored: the one-shot source, and the looping source of the music.
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> musicSource;
    std::map<std::int32_t, SfxQueue> sfxQueueDictionary;

    // The catalogue's sound bank, or null.
    static const SoundBank* bank();

    void PlaySfx(const Sfx& sfx, float volume = 1.0f);
    void PlaySfx(const engine::AudioClip& clip, float volume);
    void PlaySfxOneShot(const engine::AudioClip& clip, float volume);
    void PlaySfx(const Sfx& sfx, engine::AudioSource* source, float volume);
    void PlaySfx(const engine::AudioClip& clip, engine::AudioSource* source, float volume);
    void PlaySfxRandom(const std::vector<Sfx>& sfx, float volume);
    void PlaySfxQueue(const Sfx& sfx, std::int32_t index, float min, float max);

    // Plays the current theme's music when it is not already the one playing.
    void PlayThemeMusic();

    // How often each sound played since the current level started (by its role in the bank).
    const std::map<std::string, int>& playedThisLevel() const { return m_playedThisLevel; }
    int playedCount() const { return m_playedCount; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine PrepareClips();
    // Fades the playing music out, then starts `next` at the source's volume.
    engine::Routine SwapMusic(engine::AudioClip next);
    void Played(const engine::AudioClip& clip);
    void LogLevelSounds(bool isWin);

    std::map<std::string, int> m_playedThisLevel;
    bool m_swappingMusic = false;
    int m_playedCount = 0;
};

}  // namespace Quillo
