#pragma once
// Templates of the gameplay elements the level generator places: one per element class, plus the
// models, destructibles and particle effects they use.

namespace Quillo::Content {

// ColorPortal, OperationPortal.
void RegisterPortalTemplates();
// CollectibleSoftCurrency, CollectibleKey, GenericCollectible, AnimalAura, CrowdMine.
void RegisterCollectibleTemplates();
// Trap with its twelve models, DeathZone, RotatingPlatform.
void RegisterTrapTemplates();
// DestructibleObjectBase with the destructible models, BreakableWallTrap, WallGPE and their particles.
void RegisterWallTemplates();

inline void RegisterElementTemplates() {
    RegisterPortalTemplates();
    RegisterCollectibleTemplates();
    RegisterTrapTemplates();
    RegisterWallTemplates();
}

}  // namespace Quillo::Content
