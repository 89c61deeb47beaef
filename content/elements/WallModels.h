#pragma once
// Models of the wall elements, built from boxes with flat colours: the two weight walls (a brick
// wall and a heavier steel wall, each with its weight on a big sign), one brick of the brick wall,
// the throwable wall block, and the dust and spark bursts the walls leave.
namespace engine {
class GameObject;
}

namespace Quillo::Content {

// The destructible kinds, in kind order: the weight each needs and its template name.
struct WeightWallInfo {
    const char* templateName;
    float requiredWeight;
};
inline constexpr WeightWallInfo kWeightWalls[] = {{"DestructibleWall", 6.0f}, {"DestructibleMetalWall", 10.0f}};

// A weight wall across the road: its root sits at the wall's centre, kind 0 bricks, 1 steel.
void BuildWeightWall(engine::GameObject& root, int kind);
// One brick, 1 x 0.5 x 0.5 through the root's scale, standing on its origin, on a kinematic body.
void BuildWallBrick(engine::GameObject& root);
// The power counter of a brick wall: a dark round sign; returns its text's object.
engine::GameObject* BuildWallCounter(engine::GameObject& counter);
// The concrete block of a throwable wall, standing on the road at its parent's origin.
void BuildWallBlock(engine::GameObject& parent);

void BuildDestructibleSmoke(engine::GameObject& root);
void BuildMetalHit(engine::GameObject& root);

}  // namespace Quillo::Content
