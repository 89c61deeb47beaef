#pragma once
// The UI's click sound, one instance per scene. Buttons call PlayClickSound; the click goes out
// through the scene's sound manager as a one-shot on the "Sfx" group.
#include "game/core/Singleton.h"
#include "game/core/Sfx.h"

namespace Quillo::UI {

class UISounds : public Singleton<UISounds> {
public:
    // Authored: the click.
    Sfx m_clicSound;

    // Plays the click; nothing happens without an instance.
    static void PlayClickSound();
    int playedCount() const { return m_playedCount; }

private:
    int m_playedCount = 0;
};

}  // namespace Quillo::UI
