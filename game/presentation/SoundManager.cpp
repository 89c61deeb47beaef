/*
 * Plays the scene's sounds on two separate paths. Effects go through the PlaySfx overloads or the
 * keyed queue that Update drains, and each one that is played passes through Played, which keeps
 * the counts that the level's end writes to the log. Music goes through PlayThemeMusic, called on
 * each level load and once more when PrepareClips is done; it starts the clip directly or hands
 * over to SwapMusic. Music is not counted among the played sounds.
 */
#include "game/presentation/SoundManager.h"

#include <fmt/format.h>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationManager.h"
#include "game/core/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBank.h"

namespace Quillo {

namespace {
// Clips are made once the menu is up and idle, off the path to the first interactive frame; a
// sound asked for before then is made on the spot (the UI click takes well under a millisecond).
constexpr float kSecondsBeforeSynthesis = 0.5f;
// A theme's music gives way to the next one's over this long.
constexpr float kMusicFadeSeconds = 0.6f;
}  // namespace

const SoundBank* SoundManager::bank() {
    const GameAssets* assets = ApplicationManager::assets();
    return assets ? &assets->soundBank : nullptr;
}

void SoundManager::Awake() {
    Singleton<SoundManager>::Awake();
    // A duplicate leaves before it subscribes, otherwise one level event would be handled by two
    // managers.
    if (isDuplicate()) return;
    subscriptions += GameManager::onLevelStart.Subscribe([this] { m_playedThisLevel.clear(); });
    subscriptions += GameManager::onLevelEnd.Subscribe([this](bool isWin) { LogLevelSounds(isWin); });
    subscriptions += GameManager::onLevelLoaded.Subscribe([this] { PlayThemeMusic(); });
}

void SoundManager::Start() {
    if (engine::AudioOutput::Main().isOpen()) StartCoroutine(PrepareClips());
}

engine::Routine SoundManager::PrepareClips() {
    co_await engine::WaitForSecondsRealtime(kSecondsBeforeSynthesis);
    // One clip a frame keeps every frame short; the music starts once its clip is ready.
    engine::AudioOutput& out = engine::AudioOutput::Main();
    for (const engine::AudioClip& clip : engine::AudioClipRegistry::Get().clips()) {
        out.Prepare(clip);
        co_await engine::NextFrame();
    }
    // A level loaded while clips were still being made found its music unprepared and returned
    // without playing, so the request is repeated here.
    PlayThemeMusic();
}

void SoundManager::PlayThemeMusic() {
    engine::AudioSource* source = musicSource.get();
    const GameAssets* assets = ApplicationManager::assets();
    const ThemeProfile* theme = assets ? assets->theme() : nullptr;
    // While a swap is running, further requests end here, so two fades never drive the same
    // source's volume at once.
    if (!source || !theme || !theme->music || m_swappingMusic) return;
    // Loading another level with the same theme leaves the music running instead of starting it
    // over.
    if (source->clip == theme->music && source->isPlaying()) return;
    // Until its clip is made the music waits (PrepareClips starts it), so that no frame pays for it.
    if (!engine::AudioOutput::Main().IsPrepared(theme->music)) return;
    if (source->isPlaying()) {
        StartCoroutine(SwapMusic(theme->music));
        return;
    }
    source->clip = theme->music;
    source->loop = true;
    source->Play();
}

engine::Routine SoundManager::SwapMusic(engine::AudioClip next) {
    m_swappingMusic = true;
    engine::AudioSource* source = musicSource.get();
    const float full = source ? source->volume : 1.0f;
    for (float t = 0.0f; source && t < kMusicFadeSeconds; t += engine::Time::unscaledDeltaTime()) {
        source->SetVolume(full * (1.0f - t / kMusicFadeSeconds));
        co_await engine::NextFrame();
        // The source can go away during the wait, so it is looked up again each frame; null ends
        // the loop.
        source = musicSource.get();
    }
    // Cleared before the null check, so that losing the source does not block later music
    // requests.
    m_swappingMusic = false;
    if (!source) co_return;
    // The fade left the volume near zero; it has to be back before the next clip starts.
    source->volume = full;
    source->clip = next;
    source->loop = true;
    source->Play();
}

void SoundManager::Played(const engine::AudioClip& clip) {
    ++m_playedCount;
    const SoundBank* b = bank();
    // Counts go by the clip's role in the bank, or by its own name when there is no bank.
    ++m_playedThisLevel[b ? b->RoleOf(clip) : clip.name()];
}

void SoundManager::LogLevelSounds(bool isWin) {
    const GameManager* gm = GameManager::Instance();
    std::string list;
    for (const auto& [name, count] : m_playedThisLevel) list += fmt::format("{}{} x{}", list.empty() ? "" : ", ", name, count);
    engine::Log::Info(fmt::format("SoundManager - level {} {}: played {}", gm ? gm->currentLevelIndex() + 1 : 0,
                                  isWin ? "won" : "lost", list.empty() ? "nothing" : list));
}

// The two volumes multiply: a sound authored at 0.5 and asked for at 0.8 plays at 0.4.
void SoundManager::PlaySfx(const Sfx& sfx, float volume) {
    if (sfx.clip) PlaySfx(sfx.clip, sfx.volume * volume);
}

void SoundManager::PlaySfx(const engine::AudioClip& clip, float volume) { PlaySfxOneShot(clip, volume); }

void SoundManager::PlaySfxOneShot(const engine::AudioClip& clip, float volume) {
    if (!clip) return;
    Played(clip);
    if (engine::AudioSource* source = sfxSource.get()) {
        source->PlayOneShot(clip, volume);
    } else {
        engine::AudioOutput::Main().Play(clip, volume, engine::MixerGroup::Sfx);
    }
}

void SoundManager::PlaySfx(const Sfx& sfx, engine::AudioSource* source, float volume) {
    if (sfx.clip) PlaySfx(sfx.clip, source, sfx.volume * volume);
}

// Takes over the given source: its clip and volume are overwritten, unlike a one-shot on the
// shared effects source.
void SoundManager::PlaySfx(const engine::AudioClip& clip, engine::AudioSource* source, float volume) {
    if (!source || !clip) return;
    Played(clip);
    source->clip = clip;
    source->volume = volume;
    source->Play();
}

void SoundManager::PlaySfxRandom(const std::vector<Sfx>& sfx, float volume) {
    if (sfx.empty()) return;
    PlaySfx(sfx[static_cast<std::size_t>(engine::CosmeticRandom().Range(0, static_cast<int>(sfx.size())))], volume);
}

// An entry in the dictionary means that a burst of this key is under way, so the request only
// waits in line. The interval and lifetime are those of the request that opened the queue; min and
// max of later ones are ignored.
void SoundManager::PlaySfxQueue(const Sfx& sfx, std::int32_t index, float min, float max) {
    if (auto it = sfxQueueDictionary.find(index); it != sfxQueueDictionary.end()) {
        it->second.sfxQueue.push_back(sfx);
        return;
    }
    PlaySfx(sfx, 1.0f);
    SfxQueue q;
    q.key = index;
    q.minDuration = min;
    q.maxDuration = max;
    sfxQueueDictionary.emplace(index, std::move(q));
}

void SoundManager::Update() {
    if (sfxQueueDictionary.empty()) return;
    const float dt = engine::Time::deltaTime();
    // The loop header does not step the iterator, because an erased entry must continue from the
    // iterator that erase returns.
    for (auto it = sfxQueueDictionary.begin(); it != sfxQueueDictionary.end();) {
        SfxQueue& q = it->second;
        q.currentDuration += dt;
        // Lifetime runs from the first request and is not extended by later ones.
        q.totalDuration += dt;
        if (q.currentDuration >= q.minDuration) {
            if (!q.sfxQueue.empty()) {
                const Sfx next = q.sfxQueue.front();
                q.sfxQueue.pop_front();
                PlaySfx(next, 1.0f);
            }
            // The interval restarts even when nothing was waiting, so a request arriving midway
            // waits only for what is left of it.
            q.currentDuration = 0;
        }
        // A spent queue drops what still waits; the key's next request starts afresh.
        it = q.totalDuration >= q.maxDuration ? sfxQueueDictionary.erase(it) : std::next(it);
    }
}

}  // namespace Quillo
