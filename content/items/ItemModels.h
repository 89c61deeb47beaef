#pragma once
// The look of every unlockable item, one template per catalogue entry ("Item." + its icon name):
// hats and outfits worn on the character, trails and auras as particle effects. Worn items are
// built in the character's body space (feet at the origin, facing +Z); effects under the runner.
namespace Quillo::Content {

void RegisterItemTemplates();

}  // namespace Quillo::Content
