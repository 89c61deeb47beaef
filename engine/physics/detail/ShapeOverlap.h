#pragma once
// How far apart two shapes are, for trigger overlaps: a yes/no answer with a distance, cheaper
// than a contact query (no penetration depth, no contact points). Internal to engine/physics.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine::physics {

// Sets `distance` to the gap between the shapes (negative or zero when they overlap; overlapping
// shapes report how deep only roughly) and returns true when that gap is below `limit`. Convex
// against convex, or convex against a concave mesh; compounds are split by the caller. Two
// concave shapes never overlap.
bool ShapesWithin(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                  float limit, float& distance);

}  // namespace engine::physics
