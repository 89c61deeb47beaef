#pragma once
// The game's sound clips, made by our synthesiser the first time they are needed: the sound bank's
// effects, the UI click and a looping music track per theme. Registering is free; the samples are
// made later (see SoundManager).
namespace Quillo::Content {

void RegisterSoundClips();

}  // namespace Quillo::Content
