#pragma once
// The UI's click sound, one instance per scene. There is no audio source component yet: the click
// is a hook the sound manager fills in (a one-shot on the mixer's "Sfx" group); until then a click
// only counts.
#include "game/core/Singleton.h"
#include "game/ui/Action.h"

namespace Quillo::UI {

class UISounds : public Singleton<UISounds> {
public:
    // Plays the click sound; stands in for the click sound source.
    Action<> m_clicSound;

    // Buttons call this; nothing happens without an instance.
    static void PlayClickSound();
    int playedCount() const { return m_playedCount; }

private:
    int m_playedCount = 0;
};

}  // namespace Quillo::UI
