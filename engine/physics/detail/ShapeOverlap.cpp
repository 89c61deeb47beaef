/*
 * Tells whether two Bullet shapes are closer than a limit, and by how much. ShapesWithin picks a
 * route by shape kind: a convex pair goes straight to ConvexGap, while a convex shape and a mesh
 * go through ConvexWithinMesh. That route hands NearestTriangle the mesh triangles around the
 * convex shape, and each is measured with the same ConvexGap, keeping the smallest result.
 */
#include "engine/physics/detail/ShapeOverlap.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics {

namespace {

// GJK on the shapes' cores, then the margins taken off: no penetration solve is ever needed.
float ConvexGap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    // GJK needs a non-zero start direction, so coincident origins fall back to the x axis.
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    const float margins = a.getMargin() + b.getMargin();
    // The 1e-4 floor keeps the result negative even when both margins are 0; margins of 0.04 each
    // give -0.08.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) return -std::max(margins, 1e-4f);  // cores meet
    return r.distance - margins;
}

struct NearestTriangle final : btTriangleCallback {
    const btConvexShape& convex;
    btTransform convexInMesh;
    float best;
    float stopBelow;
    NearestTriangle(const btConvexShape& c, const btTransform& t, float start, float stop)
        : convex(c), convexInMesh(t), best(start), stopBelow(stop) {}
    void processTriangle(btVector3* v, int, int) override {
        if (best < stopBelow) return;  // already overlapping: nothing more to learn
        btTriangleShape tri(v[0], v[1], v[2]);
        // Bullet gives triangles a default margin, which would thicken the mesh surface; with 0,
        // only the convex shape's margin counts.
        tri.setMargin(0);
        best = std::min(best, ConvexGap(convex, convexInMesh, tri, btTransform::getIdentity()));
    }
};

bool ConvexWithinMesh(const btConvexShape& convex, const btTransform& tc, const btConcaveShape& mesh, const btTransform& tm,
                      float limit, float& distance) {
    // Triangles arrive in mesh space, so the convex shape is moved there once instead of
    // transforming every triangle.
    const btTransform convexInMesh = tm.inverseTimes(tc);
    btVector3 lo, hi;
    convex.getAabb(convexInMesh, lo, hi);
    // Widening the box by the limit also brings in triangles that are near but not touching.
    const btVector3 slack(limit, limit, limit);
    // The search starts at the limit, so if no triangle is nearer, distance equals limit and the
    // answer is false.
    NearestTriangle nearest(convex, convexInMesh, limit, 0.0f);
    mesh.processAllTriangles(&nearest, lo - slack, hi + slack);
    distance = nearest.best;
    return distance < limit;
}

}  // namespace

bool ShapesWithin(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb,
                  float limit, float& distance) {
    distance = limit;
    if (a.isConvex() && b.isConvex()) {
        distance = ConvexGap(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
        return distance < limit;
    }
    if (a.isConvex() && b.isConcave()) {
        return ConvexWithinMesh(static_cast<const btConvexShape&>(a), ta, static_cast<const btConcaveShape&>(b), tb, limit, distance);
    }
    if (a.isConcave() && b.isConvex()) {
        // Arguments are swapped to put the convex shape first; the gap is the same either way.
        return ConvexWithinMesh(static_cast<const btConvexShape&>(b), tb, static_cast<const btConcaveShape&>(a), ta, limit, distance);
    }
    return false;
}

}  // namespace engine::physics
