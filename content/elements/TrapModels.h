#pragma once
// Models of the traps, the rotating platform and the death zone, built from primitives with flat
// colours. Each trap model carries its movers, and trigger volumes that follow its dangerous parts
// and report to the Trap above it. Models stand on the road at their origin, facing +Z, with +X to
// the right of travel; the road is 4 units wide.
#include <vector>

namespace engine {
class GameObject;
}

namespace Quillo::Content {

struct TrapModel {
    const char* templateName;
    void (*build)(engine::GameObject& root);
};
// One per Trap::TrapType, in the kinds' order.
const std::vector<TrapModel>& TrapModels();

// A lava pool `width` × `length` units lying on the road: touching it kills.
void BuildDeathZone(engine::GameObject& root, float width, float length);
// A turntable with a lava channel across it (RotatingPlatform::PatternType::Type1).
void BuildRotatingPlatformType1(engine::GameObject& root);

}  // namespace Quillo::Content
