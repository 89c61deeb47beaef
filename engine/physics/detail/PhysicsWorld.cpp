/*
 * Keeps a Bullet world in step with engine transforms and components, advances it, and answers
 * overlap and ray queries. Registration creates entries; Sync then settles shapes, roles and
 * bodies, colliders before bodies because SyncCollider raises flags that the body pass consumes.
 * Step runs Sync, applies damping and pending forces, steps Bullet, writes dynamic poses back to
 * the transforms and measures trigger overlaps last. Queries run the same Sync first, so they see
 * changes made since the last step. Unregistered entries leave null slots until Compact, so a loop
 * that can run before it must test for null.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeOverlap.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {

namespace {

// All objects share one group and mask because the filter callback takes the place of Bullet's own
// group test; PairAllowed makes the decision.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
constexpr float kFriction = 0.6f;
constexpr float kLinearSleep = 0.1f;   // m/s
constexpr float kAngularSleep = 0.15f; // rad/s
constexpr float kMinQueryRadius = 1e-4f;

ObjectTag* TagOf(const btCollisionObject* o) { return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr; }
ObjectTag* TagOf(const btBroadphaseProxy* p) { return TagOf(static_cast<const btCollisionObject*>(p->m_clientObject)); }

// For a part or an attached trigger this gives the body it belongs to; a static collider or a free
// trigger gives null.
BodyEntry* OwnerBody(const ObjectTag& t) { return t.body ? t.body : (t.collider ? t.collider->body : nullptr); }
bool IsTrigger(const ObjectTag& t) { return t.collider && t.collider->role == ColliderRole::Trigger; }
bool IsDynamicBody(const ObjectTag& t) { return t.body && !t.body->kinematic; }
std::uint32_t LayerBits(const ObjectTag& t) { return t.collider ? Layers::MaskOf(t.collider->layer) : t.body->layerBits; }

bool LayersCollide(std::uint32_t a, std::uint32_t b) {
    while (a) {
        // Walks the set bits of a, lowest first: 0b1100 tests layer 2, then a &= a - 1 leaves
        // 0b1000 and layer 3 is tested. An empty set collides with nothing, which is the case for
        // a body without parts.
        if (Physics::CollisionMask(std::countr_zero(a)) & b) return true;
        a &= a - 1;
    }
    return false;
}

// Which object pairs Bullet considers at all; rejected pairs never reach the narrow phase.
bool PairAllowed(const ObjectTag* ta, const ObjectTag* tb) {
    if (!ta || !tb) return true;
    const BodyEntry* ba = OwnerBody(*ta);
    const BodyEntry* bb = OwnerBody(*tb);
    // A body never meets its own attached triggers.
    if (ba && ba == bb) return false;
    if ((ba && !ba->detect) || (bb && !bb->detect)) return false;
    if (!IsTrigger(*ta) && !IsTrigger(*tb)) {
        if (!IsDynamicBody(*ta) && !IsDynamicBody(*tb)) return false;  // nothing would move
    } else if (!ba && !bb) {
        return false;  // trigger events need a body on one side
    }
    return LayersCollide(LayerBits(*ta), LayerBits(*tb));
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(TagOf(p0), TagOf(p1));
    }
};

// Null for the shared empty shape and for compounds, since SyncCollider sets the user pointer only
// on shapes built by colliders.
ColliderEntry* EntryOfShape(const btCollisionShape* s) { return s ? static_cast<ColliderEntry*>(s->getUserPointer()) : nullptr; }

// Compounds are tested child by child; the layer matrix applies to each collider.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderEntry* a = EntryOfShape(s0);
    const ColliderEntry* b = EntryOfShape(s1);
    if (!a || !b) return true;
    // The null test matters: two colliders without a body both have body == nullptr and must not
    // count as belonging together.
    if (a->body && a->body == b->body) return false;
    return (Physics::CollisionMask(a->layer) & Layers::MaskOf(b->layer)) != 0;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Trigger overlaps are measured after the step; the solver never needs them.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    // Reached only by solid pairs. The pairs skipped above stay in the pair cache, where
    // CollectOverlaps finds them later.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet calls this only when one of the objects has CF_CUSTOM_MATERIAL_CALLBACK, which Attach
// sets on static colliders that use internal edges. It corrects normals at the edges shared by
// neighbouring triangles.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int partId1, int index1) {
    // Convex-against-mesh manifolds put the mesh second; anything else is left alone.
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    return false;
}

// Authored friction and bounciness combine by their mean, not Bullet's product.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Two objects at kFriction give 0.6 here, where a product would give 0.36.
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

bool Accepts(const ColliderEntry* e, std::uint32_t layerMask, bool hitTriggers) {
    // The null test comes first because Expand can yield shapes that have no entry.
    return e && e->role != ColliderRole::None && (Layers::MaskOf(e->layer) & layerMask) != 0 && (hitTriggers || !e->trigger);
}

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// One collider's shape where it is now; a body's object stands for all of its parts.
struct PlacedShape {
    ColliderEntry* entry;
    const btCollisionShape* shape;
    btTransform world;
};

// Turns a Bullet object into one placed shape per collider, so that callers can filter and report
// single colliders. A compound child's world pose is the object's pose times the child's own, and
// a body still on the empty shape yields nothing. The output vector is cleared and reused to avoid
// an allocation for each pair.
void Expand(const btCollisionObject* o, std::vector<PlacedShape>& out) {
    out.clear();
    const ObjectTag* tag = TagOf(o);
    if (!tag) return;
    if (tag->collider) {
        out.push_back({tag->collider, o->getCollisionShape(), o->getWorldTransform()});
    } else if (tag->body && tag->body->compound) {
        const btCompoundShape& c = *tag->body->compound;
        for (int i = 0; i < c.getNumChildShapes(); ++i) {
            out.push_back({EntryOfShape(c.getChildShape(i)), c.getChildShape(i), o->getWorldTransform() * c.getChildTransform(i)});
        }
    } else if (ColliderEntry* only = EntryOfShape(o->getCollisionShape())) {
        out.push_back({only, o->getCollisionShape(), o->getWorldTransform()});  // a body with one part
    }
}

// A cheap box test run before the exact shape distance. Growing one box by the slack is enough,
// because that already covers any pair whose gap is at most the slack.
bool BoundsMeet(const PlacedShape& x, const PlacedShape& y, float slack) {
    btVector3 lo0, hi0, lo1, hi1;
    x.shape->getAabb(x.world, lo0, hi0);
    y.shape->getAabb(y.world, lo1, hi1);
    const btVector3 s(slack, slack, slack);
    return TestAabbAgainstAabb2(lo0 - s, hi0 + s, lo1, hi1);
}

// Gathers candidates by bounding box only; the exact test and the layer and trigger filters follow
// in OverlapSphere. Returning true keeps the search going.
struct CandidateCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask;
    bool hitTriggers;
    ColliderEntry* best = nullptr;
    btVector3 normal{0, 0, 0};
    RayCollector(std::uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    // Lets all objects through to the narrow test, because a compound can mix layers and only
    // addSingleResult knows which part was hit.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = nullptr;
        if (const ObjectTag* tag = TagOf(r.m_collisionObject)) {
            if (tag->collider) {
                e = tag->collider;
            } else if (tag->body && !tag->body->compound) {
                e = EntryOfShape(r.m_collisionObject->getCollisionShape());
            } else if (tag->body && r.m_localShapeInfo) {
                // Compound children report their index in the triangle slot.
                const int i = r.m_localShapeInfo->m_triangleIndex;
                if (i >= 0 && i < tag->body->compound->getNumChildShapes()) e = EntryOfShape(tag->body->compound->getChildShape(i));
            }
        }
        // A rejected hit returns the current closest fraction, so it does not shorten the ray: a
        // filtered trigger at 0.2 cannot hide a wall at 0.7. On equal fractions the first hit is
        // kept.
        if (!Accepts(e, layerMask, hitTriggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = e;
        // Bullet may report the normal in the object's frame, so it is turned into world axes
        // before the object is forgotten.
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // upcast gives null for plain collision objects, which covers statics and triggers.
        // Kinematic bodies are skipped because they are already kept from deactivating.
        if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
    }
};

// A root has depth 0 and its child depth 1; WriteBack sorts by this.
int Depth(const Transform* t) {
    int d = 0;
    while ((t = t->parent())) ++d;
    return d;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_dt(Time::fixedDeltaTime()) {
    // Bullet's default pools hold 4096 contact manifolds and algorithms up front (about 4 MB); a
    // level's busiest moments need a few hundred, and past the pool Bullet allocates as it goes.
    btDefaultCollisionConstructionInfo poolSizes;
    poolSizes.m_defaultMaxPersistentManifoldPoolSize = 512;
    poolSizes.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    m_config = std::make_unique<btDefaultCollisionConfiguration>(poolSizes);
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_dispatcher->setNearCallback(&NearCallback);
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get());
    // Static objects get their bounds updated when they move, not every step.
    m_world->setForceUpdateAllAabbs(false);
    m_filter = std::make_unique<PairFilter>();
    // Bullet keeps a raw pointer to the filter, as it does to the dispatcher, broadphase, solver
    // and configuration above, so the members own them for as long as the world exists.
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_emptyShape = std::make_unique<btEmptyShape>();
    // Bullet keeps these hooks in globals, not per world, so they apply to the whole process until
    // the destructor puts them back.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &ContactAdded;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    SyncSettings();
}

PhysicsWorld::~PhysicsWorld() {
    // Cleared while the entries and their components can still be reached.
    m_triggers.Clear();
    for (auto& b : m_bodies) {
        if (!b) continue;
        if (b->inWorld) m_world->removeRigidBody(b->body.get());
        // Components can outlive the world. With m_entry null, their later calls fall back to
        // stored values and a later unregister has nothing to do.
        b->rigidbody->m_entry = nullptr;
    }
    for (auto& e : m_colliders) {
        if (!e) continue;
        if (e->object) m_world->removeCollisionObject(e->object.get());
        e->collider->m_entry = nullptr;
    }
    m_bodies.clear();
    m_colliders.clear();
    // Bullet's world uses the solver, broadphase and dispatcher through raw pointers and still
    // needs them in its destructor, so it goes first and the configuration, which the dispatcher
    // uses, goes last.
    m_world.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_dispatcher.reset();
    m_config.reset();
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback = nullptr;
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // A second registration is ignored, which keeps one entry per collider.
    if (c->m_entry) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->serial = m_nextSerial++;
    e->slot = m_colliders.size();
    // The entry lives on the heap, so this pointer and the tag's address stay valid when
    // m_colliders grows or is compacted.
    e->tag.collider = e.get();
    c->m_entry = e.get();
    m_colliders.push_back(std::move(e));
    // Shape, role and body are settled by the next sync.
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderEntry* e = c->m_entry;
    if (!e) return;
    // Takes the shape out of Bullet before the entry that owns it is freed.
    Detach(*e);
    c->m_entry = nullptr;
    // The slot is emptied, not erased, so the slot numbers of the other entries stay right until
    // Compact renumbers them.
    m_colliders[e->slot].reset();
    m_holes = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->m_entry) return;
    auto b = std::make_unique<BodyEntry>();
    b->rigidbody = rb;
    b->world = this;
    b->serial = m_nextSerial++;
    b->slot = m_bodies.size();
    // Passes no motion state: SyncBodyPose pushes poses in and WriteBack reads them out. The
    // inertia is a placeholder that RebuildBody replaces.
    btRigidBody::btRigidBodyConstructionInfo info(rb->m_mass, nullptr, m_emptyShape.get(), btVector3(0, 0, 0));
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kLinearSleep;
    info.m_angularSleepingThreshold = kAngularSleep;
    b->body = std::make_unique<btRigidBody>(info);
    b->tag.body = b.get();
    b->body->setUserPointer(&b->tag);
    rb->m_entry = b.get();
    BodyEntry& entry = *b;
    m_bodies.push_back(std::move(b));
    RebuildBody(entry);  // no parts yet: its colliders join at the next sync
    // Comes after RebuildBody, which sets entry.kinematic from the component; before that call the
    // flag holds only its default.
    if (!entry.kinematic) {
        entry.body->setLinearVelocity(ToBt(rb->m_velocity));
        entry.body->setAngularVelocity(ToBt(rb->m_angularVelocity));
    }
    // Colliders below may so far have been static or parts of a body further up, so each one looks
    // for its body again.
    MarkSubtreeForRebind(*rb);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyEntry* b = rb->m_entry;
    if (!b) return;
    // Saved so that a body disabled and enabled again goes on with the speed it had. A kinematic
    // body leaves the stored values alone.
    if (b->inWorld && !b->kinematic) {
        rb->m_velocity = ToGlm(b->body->getLinearVelocity());
        rb->m_angularVelocity = ToGlm(b->body->getAngularVelocity());
    }
    // Its colliders find their new place at the next sync; until then nothing points here.
    for (ColliderEntry* p : b->parts) {
        // The entry keeps its shape, and role None together with a shape is what SyncCollider
        // treats as waiting, so the part is attached again without being rebuilt.
        p->role = ColliderRole::None;
        p->body = nullptr;
    }
    // Triggers have their own collision object, so they stay in the world and lose only the link
    // to the body.
    for (ColliderEntry* t : b->triggers) t->body = nullptr;
    MarkSubtreeForRebind(*rb);
    if (b->inWorld) {
        // Done while the body still has its shape and pose, since those give the box to search.
        // Sleeping bodies that leaned on it would otherwise hang in the air.
        WakeAround(*b->body);
        m_world->removeRigidBody(b->body.get());
    }
    rb->m_entry = nullptr;
    m_bodies[b->slot].reset();
    m_holes = true;
}

void PhysicsWorld::MarkSubtreeForRebind(const Rigidbody& rb) {
    // Only colliders at or below a body's object can belong to it.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->m_entry) c->m_entry->rebind = true;
    }
}

void PhysicsWorld::Compact() {
    if (!m_holes) return;
    m_holes = false;
    // erase_if keeps the order, so both lists stay sorted by serial, the order in which entries
    // were appended.
    std::erase_if(m_colliders, [](const auto& e) { return !e; });
    std::erase_if(m_bodies, [](const auto& b) { return !b; });
    for (std::size_t i = 0; i < m_colliders.size(); ++i) m_colliders[i]->slot = i;
    for (std::size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->slot = i;
}

std::size_t PhysicsWorld::colliderCount() const {
    return static_cast<std::size_t>(std::count_if(m_colliders.begin(), m_colliders.end(), [](const auto& e) { return e != nullptr; }));
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(m_bodies.begin(), m_bodies.end(), [](const auto& b) { return b != nullptr; }));
}

// ---- sync ---------------------------------------------------------------------------------

void PhysicsWorld::SyncSettings() {
    const std::uint64_t v = Physics::settingsVersion();
    // Nothing below runs while the version is unchanged, so calling this in each Sync costs one
    // comparison.
    if (v == m_settingsVersion) return;
    m_settingsVersion = v;
    m_world->setGravity(ToBt(Physics::gravity()));
    // The matrix may have changed: every pair is filtered again.
    for (auto& b : m_bodies) {
        if (!b) continue;
        // Needed for each body because ApplyGravity opts bodies out of the world's gravity, so the
        // setGravity call above does not reach them.
        ApplyGravity(*b);
        b->refresh = true;
    }
    for (auto& e : m_colliders) {
        if (e) e->refresh = true;
    }
}

// Writes pending MovePosition and MoveRotation targets into the transforms before any pose is
// read. A query's Sync applies them too, and a kinematic body's sweep survives that, because its
// interpolation pose still holds the pose from the last step.
void PhysicsWorld::ApplyMoves() {
    for (auto& b : m_bodies) {
        if (!b) continue;
        Rigidbody* rb = b->rigidbody;
        if (!rb->m_movePosition && !rb->m_moveRotation) continue;
        Transform* t = rb->transform();
        if (rb->m_movePosition) t->SetPosition(*rb->m_movePosition);
        if (rb->m_moveRotation) t->SetRotation(*rb->m_moveRotation);
        rb->m_movePosition.reset();
        rb->m_moveRotation.reset();
        if (!b->kinematic) b->teleport = true;  // kinematic ones sweep there
    }
}

void PhysicsWorld::Sync() {
    // Guards against re-entry while entries are half updated: a nested call returns at once and
    // leaves the work to the outer one.
    if (m_syncing) return;
    m_syncing = true;
    SyncSettings();
    ApplyMoves();
    // Must come before the loops below, which dereference the entries without a null test.
    Compact();
    // Must finish before the body loop: attaching, detaching or moving a part sets rebuild,
    // partsMoved or refresh on its body.
    for (auto& e : m_colliders) SyncCollider(*e);
    for (auto& b : m_bodies) {
        if (b->rebuild) {
            RebuildBody(*b);
        } else if (b->partsMoved) {
            UpdatePartPoses(*b);
        }
        // Returns early right after RebuildBody, which has already placed the body and recorded
        // the transform version.
        SyncBodyPose(*b);
        if (b->refresh) RefreshPairs(*b);
    }
    for (auto& e : m_colliders) {
        if (!e->refresh) continue;
        e->refresh = false;
        // Refreshing takes the proxy out of the broadphase and puts it back, so its pairs are
        // found and filtered anew.
        if (e->object) m_world->refreshBroadphaseProxy(e->object.get());
    }
    m_syncing = false;
}

void PhysicsWorld::SyncForQuery() {
    Sync();
    // Recomputing bounds goes over the world's objects, so several queries in a row with no change
    // in between pay for it once.
    if (m_aabbsStale) {
        m_world->updateAabbs();
        m_aabbsStale = false;
    }
}

void PhysicsWorld::SyncCollider(ColliderEntry& e) {
    Collider* c = e.collider;
    const Transform* t = c->transform();
    const unsigned long long version = t->version();
    const int layer = c->gameObject()->layer();
    const bool fresh = !e.resolved;
    const bool moved = version != e.transformVersion;
    const bool edited = c->m_shapeRevision != e.shapeRevision || c->SourceChanged();
    const bool waiting = e.role == ColliderRole::None && e.shape != nullptr;  // lost its body
    // The usual way out for a collider at rest. Each flag tested here stands for one cause of
    // work, so a new kind of change needs its own test or it goes unnoticed.
    if (!fresh && !moved && !edited && !e.rebind && !waiting && layer == e.layer) return;

    BodyEntry* body = e.body;
    // Finding the body means walking up the hierarchy, so a plain move only checks the remembered
    // chain.
    if (fresh || e.rebind || (moved && !ChainStillValid(e))) body = ResolveBody(e);
    e.rebind = false;
    e.transformVersion = version;
    const bool layerChanged = layer != e.layer;
    e.layer = layer;
    const glm::vec3 scale = t->lossyScale();
    const bool reshape = fresh || edited || scale != e.shapeScale;
    const bool trigger = c->isTrigger();

    // These changes alter the role, the owner or the shape itself, so the collider is taken out
    // and put in again. Detach has to run before e.shape is replaced, as Bullet may still point at
    // the old one.
    if (reshape || waiting || body != e.body || trigger != e.trigger) {
        Detach(e);
        if (reshape) {
            e.shape = c->BuildShape(scale);
            // BuildShape may give no shape. The entry then stays in role None, and since waiting
            // also needs a shape, it is not retried until something else changes.
            if (e.shape) e.shape->setUserPointer(&e);
            e.shapeScale = scale;
            e.volume = c->Volume(scale);
        }
        e.shapeRevision = c->m_shapeRevision;
        e.trigger = trigger;
        e.resolved = true;
        Attach(e, body);
        return;
    }

    // Same place in the simulation: follow the transform.
    if (e.role == ColliderRole::BodyPart) {
        glm::vec3 p;
        glm::quat r;
        RelativePose(e, p, r);
        // When only the body's own transform moved, the relative pose is the same and nothing
        // needs rebuilding. The comparison is exact, which relies on RelativePose giving the same
        // numbers for the same input.
        if (p != e.position || r != e.rotation) {
            e.position = p;
            e.rotation = r;
            e.body->partsMoved = true;
        }
        if (layerChanged) e.body->refresh = true;
    } else if (e.object) {
        glm::vec3 p;
        glm::quat r;
        WorldPose(e, p, r);
        if (p != e.position || r != e.rotation) {
            const bool isStatic = e.role == ColliderRole::Static;
            // Woken at the old place and again at the new one: bodies there lose their support,
            // and bodies here may now be overlapped.
            if (isStatic) WakeAround(*e.object);  // bodies resting on it
            e.position = p;
            e.rotation = r;
            e.object->setWorldTransform(MakeTransform(p, r));
            // Static objects are asleep, and updateAabbs skips sleeping objects, so the bounds are
            // updated by hand.
            m_world->updateSingleAabb(e.object.get());
            if (isStatic) WakeAround(*e.object);
        }
        if (layerChanged) e.refresh = true;
    }
}

// Takes a collider out of the simulation and leaves it in role None with no body. The entry keeps
// its shape, so SyncCollider can attach it elsewhere without building a new one.
void PhysicsWorld::Detach(ColliderEntry& e) {
    switch (e.role) {
        case ColliderRole::BodyPart: {
            BodyEntry& b = *e.body;
            std::erase(b.parts, &e);
            // Nothing may point at the shape once it is out: the body is rebuilt at the next sync.
            if (b.compound) {
                b.compound->removeChildShape(e.shape.get());
            } else if (b.inWorld) {
                // With a single part the body uses the collider's shape directly, so the body
                // leaves the world and gets the empty shape until RebuildBody adds it again.
                m_world->removeRigidBody(b.body.get());
                b.inWorld = false;
                b.body->setCollisionShape(m_emptyShape.get());
            }
            // Also restores the rule that compound child i is parts[i], since removing a child can
            // reorder the rest.
            b.rebuild = true;
            break;
        }
        case ColliderRole::Trigger:
        case ColliderRole::Static:
            if (e.role == ColliderRole::Trigger && e.body) std::erase(e.body->triggers, &e);
            // Wakes resting bodies while the object still exists to give its bounds.
            if (e.role == ColliderRole::Static) WakeAround(*e.object);
            m_world->removeCollisionObject(e.object.get());
            e.object.reset();
            break;
        case ColliderRole::None: break;
    }
    e.role = ColliderRole::None;
    e.body = nullptr;
    e.refresh = false;
}

void PhysicsWorld::Attach(ColliderEntry& e, BodyEntry* body) {
    e.body = body;
    e.role = ColliderRole::None;
    // The resolved body stays recorded although there is no shape, so the next sync sees no
    // difference and can skip the entry.
    if (!e.shape) return;
    if (!e.trigger && body) {
        e.role = ColliderRole::BodyPart;
        RelativePose(e, e.position, e.rotation);
        // Insertion by serial makes the order of parts independent of the order in which colliders
        // were attached, so a body is put together the same way each time.
        auto at = std::lower_bound(body->parts.begin(), body->parts.end(), &e,
                                   [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
        body->parts.insert(at, &e);
        // The shape is not given to Bullet here. RebuildBody does that later in the same Sync,
        // once for all parts that joined.
        body->rebuild = true;
        return;
    }
    WorldPose(e, e.position, e.rotation);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setWorldTransform(MakeTransform(e.position, e.rotation));
    obj->setFriction(kFriction);
    obj->setUserPointer(&e.tag);
    if (e.trigger) {
        e.role = ColliderRole::Trigger;
        // No contact response keeps NearCallback from making contacts, and the kinematic flag
        // marks an object moved from outside. With deactivation disabled it stays active, so
        // updateAabbs keeps its bounds current.
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        if (body) body->triggers.push_back(&e);
    } else {
        e.role = ColliderRole::Static;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (e.collider->UsesInternalEdges()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        obj->setCollisionFlags(flags);
        // A sleeping static is left out of updateAabbs, which is why SyncCollider updates its
        // bounds when it moves.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    e.object = std::move(obj);
    AddObject(e.object.get());
    if (e.role == ColliderRole::Static) WakeAround(*e.object);
}

// Finds the attached body and records the transforms from the collider up to it, both ends
// included, or up to the root if there is none. A rigidbody that is not registered counts as no
// body, so its colliders become static.
BodyEntry* PhysicsWorld::ResolveBody(ColliderEntry& e) {
    Rigidbody* rb = e.collider->attachedRigidbody();
    BodyEntry* b = rb ? rb->m_entry : nullptr;
    const Transform* stop = b ? rb->transform() : nullptr;
    e.chain.clear();
    for (const Transform* t = e.collider->transform(); t; t = t->parent()) {
        e.chain.push_back(t);
        if (t == stop) break;
    }
    return b;
}

bool PhysicsWorld::ChainStillValid(const ColliderEntry& e) const {
    // A body coming or going marks its subtree for a rebind, so only the hierarchy needs checking.
    const Transform* t = e.collider->transform();
    for (const Transform* link : e.chain) {
        // Links are compared as addresses and never read, so a chain may name a transform that no
        // longer exists. If the hierarchy is now shorter, t is null and differs from the link.
        if (t != link) return false;
        t = t->parent();
    }
    // Without a body the chain must still end at the root; otherwise a new parent was put above
    // it, possibly one with a body.
    return e.body != nullptr || t == nullptr;
}

void PhysicsWorld::RelativePose(const ColliderEntry& e, glm::vec3& p, glm::quat& r) const {
    // Composed from local values so an unmoved part gives bit-identical numbers every step.
    const Transform* bodyTransform = e.body->rigidbody->transform();
    p = e.collider->ShapeCenter();
    r = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Folds one level at a time, stopping below the body. A centre at x = 1 under local scale 2
    // and local position 3 becomes 3 + 2 * 1 = 5, and a body scale of 2 then makes it 10. A
    // collider on the body's own object skips the loop.
    for (const Transform* t = e.collider->transform(); t && t != bodyTransform; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        r = t->localRotation() * r;
    }
    p *= bodyTransform->lossyScale();  // the body's own frame carries no scale
}

void PhysicsWorld::WorldPose(const ColliderEntry& e, glm::vec3& p, glm::quat& r) const {
    const Transform* t = e.collider->transform();
    p = t->TransformPoint(e.collider->ShapeCenter());
    r = t->rotation();
}

// ---- bodies -------------------------------------------------------------------------------

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    Rigidbody* rb = b.rigidbody;
    // Bullet sorts bodies into its lists by their flags when they are added, so the body must be
    // out of the world while shape, mass and flags change.
    if (b.inWorld) m_world->removeRigidBody(body);
    const bool wasKinematic = b.kinematic;
    const bool firstTime = !b.everInWorld;
    b.kinematic = rb->m_isKinematic;
    b.detect = rb->m_detectCollisions;

    const int n = static_cast<int>(b.parts.size());
    std::unique_ptr<btCompoundShape> compound;
    btTransform com = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    b.layerBits = 0;
    btCollisionShape* shape = m_emptyShape.get();
    if (n == 1) {
        // One part: its own shape, placed by the body frame, skips the compound's extra pass.
        const ColliderEntry* p = b.parts.front();
        shape = p->shape.get();
        com = MakeTransform(p->position, p->rotation);
        b.layerBits = Layers::MaskOf(p->layer);
        if (!b.kinematic) shape->calculateLocalInertia(rb->m_mass, inertia);
    } else if (n > 1) {
        compound = std::make_unique<btCompoundShape>(true, n);
        for (const ColliderEntry* p : b.parts) {
            compound->addChildShape(MakeTransform(p->position, p->rotation), p->shape.get());
            b.layerBits |= Layers::MaskOf(p->layer);
        }
        if (!b.kinematic) {
            // Mass follows volume; the body frame sits at the centre of mass on the principal axes.
            float total = 0.0f;
            for (const ColliderEntry* p : b.parts) total += std::max(p->volume, 0.0f);
            std::vector<btScalar> masses(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const float v = std::max(b.parts[static_cast<std::size_t>(i)]->volume, 0.0f);
                // Mass 10 over volumes 1 and 3 gives 2.5 and 7.5. If no part has volume, the mass
                // is split evenly, which avoids dividing by zero.
                masses[static_cast<std::size_t>(i)] = total > 0.0f ? rb->m_mass * v / total : rb->m_mass / static_cast<float>(n);
            }
            // Fills both com and inertia. Bullet takes a body's origin as its centre of mass, so
            // the children are then moved into that frame; kinematic bodies need no mass and keep
            // com as identity.
            compound->calculatePrincipalAxisTransform(masses.data(), com, inertia);
            const btTransform toBody = com.inverse();
            for (int i = 0; i < n; ++i) {
                const ColliderEntry* p = b.parts[static_cast<std::size_t>(i)];
                // Passing false puts off the bounds update, which runs once after the loop instead
                // of for each child.
                compound->updateChildTransform(i, toBody * MakeTransform(p->position, p->rotation), false);
            }
            compound->recalculateLocalAabb();
        }
    } else if (!b.kinematic) {
        inertia = btVector3(1, 1, 1) * (0.1f * rb->m_mass);  // no colliders: spins like a small ball
    }
    if (compound) shape = compound.get();
    body->setCollisionShape(shape);
    // The old compound is freed by this move, so it must follow setCollisionShape, after which the
    // body no longer points at it.
    b.compound = std::move(compound);
    b.centerOfMass = com;

    if (b.kinematic) {
        // Setting zero mass makes Bullet raise the static flag, so this has to come before the
        // flags are corrected.
        body->setMassProps(0, btVector3(0, 0, 0));
        // Not static: Bullet must measure its motion to push dynamic bodies.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setMassProps(rb->m_mass, inertia);
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        // The forced call is needed because setActivationState does not leave
        // DISABLE_DEACTIVATION, the state a kinematic body was in.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        if (wasKinematic && !firstTime) {
            // A kinematic body let go starts at rest, whatever its transform was doing.
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    const Transform* t = rb->transform();
    const btTransform pose = MakeTransform(t->position(), t->rotation()) * com;
    body->setWorldTransform(pose);
    // Both poses are set alike, so a kinematic body measures no motion from the rebuild.
    body->setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the orientation just set.
    body->updateInertiaTensor();
    b.transformVersion = t->version();
    b.teleport = false;
    ApplyFactors(b);
    m_world->addRigidBody(body, kGroup, kMask);
    b.inWorld = true;
    b.everInWorld = true;
    // Must follow setMassProps, as Bullet stores gravity as a force made from the mass. It also
    // follows addRigidBody, which gives the world's gravity to a body not yet opted out of it.
    ApplyGravity(b);
    // Neighbours may now be touched, or no longer carried, by the new shape.
    WakeAround(*body);
    b.rebuild = false;
    b.partsMoved = false;
    b.refresh = false;
}

// The short path for a kinematic body whose parts moved but are otherwise unchanged: only the
// child poses are written. It relies on compound child i being parts[i] and falls back to
// RebuildBody when the counts differ.
void PhysicsWorld::UpdatePartPoses(BodyEntry& b) {
    if (!b.kinematic || b.parts.empty() || (b.compound && b.compound->getNumChildShapes() != static_cast<int>(b.parts.size()))) {
        RebuildBody(b);  // dynamic bodies need their mass properties again
        return;
    }
    b.partsMoved = false;
    if (!b.compound) {
        // The body frame is the part's frame: moving the part moves the body.
        b.centerOfMass = MakeTransform(b.parts.front()->position, b.parts.front()->rotation);
        // Forces SyncBodyPose, which runs next in Sync, to place the body with the new offset even
        // if its transform did not move.
        b.transformVersion = ~0ull;
        return;
    }
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        b.compound->updateChildTransform(static_cast<int>(i), MakeTransform(b.parts[i]->position, b.parts[i]->rotation), false);
    }
    b.compound->recalculateLocalAabb();
    m_aabbsStale = true;
}

// Copies a changed transform into the Bullet body. Bullet derives a kinematic body's velocity from
// the gap between its interpolation pose and its world pose, so whether the first is updated
// decides between a sweep and a teleport.
void PhysicsWorld::SyncBodyPose(BodyEntry& b) {
    const Transform* t = b.rigidbody->transform();
    if (t->version() == b.transformVersion && !b.teleport) return;
    btRigidBody* body = b.body.get();
    const btTransform pose = MakeTransform(t->position(), t->rotation()) * b.centerOfMass;
    if (b.kinematic) {
        // The step measures the motion since the last one; a big jump is a teleport, not a sweep.
        const float jump = (pose.getOrigin() - body->getInterpolationWorldTransform().getOrigin()).length();
        body->setWorldTransform(pose);
        // With a step of 0.02 s the limit is 100 * 0.02 = 2 units: a move of 1.5 sweeps and
        // pushes, a move of 3 jumps. m_dt is the length of the latest step, which Step sets before
        // it calls Sync.
        if (b.teleport || jump > Rigidbody::kTeleportSpeed * m_dt) body->setInterpolationWorldTransform(pose);
    } else {
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        // A sleeping body moved by hand has to wake, or it would stay where it was put without
        // falling.
        body->activate(true);
    }
    m_aabbsStale = true;  // bodies are awake: updateAabbs covers them
    b.transformVersion = t->version();
    b.teleport = false;
}

void PhysicsWorld::ApplyGravity(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    // The flag keeps the world's setGravity from overwriting the value chosen for this body.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool falls = b.rigidbody->m_useGravity && !b.kinematic;
    body->setGravity(falls ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
}

void PhysicsWorld::ApplyFactors(BodyEntry& b) {
    const RigidbodyConstraints c = b.rigidbody->m_constraints;
    // Bullet multiplies motion along an axis by its factor, so 0 freezes it and 1 leaves it free.
    // ApplyForces uses the same factors.
    auto keep = [c](RigidbodyConstraints f) { return HasAny(c, f) ? 0.0f : 1.0f; };
    b.body->setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                                      keep(RigidbodyConstraints::FreezePositionZ)));
    b.body->setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                                       keep(RigidbodyConstraints::FreezeRotationZ)));
}

void PhysicsWorld::RefreshPairs(BodyEntry& b) {
    b.refresh = false;
    b.detect = b.rigidbody->m_detectCollisions;
    b.layerBits = 0;
    // PairAllowed reads layerBits and detect, so both must be current before the proxies are
    // refreshed.
    for (const ColliderEntry* p : b.parts) b.layerBits |= Layers::MaskOf(p->layer);
    if (b.inWorld) m_world->refreshBroadphaseProxy(b.body.get());
    // Attached triggers follow the body's detect flag through OwnerBody, so their pairs change
    // with it.
    for (ColliderEntry* t : b.triggers) {
        if (t->object) m_world->refreshBroadphaseProxy(t->object.get());
    }
}

void PhysicsWorld::ApplyDamping(BodyEntry& b, float dt) {
    // Bullet scales velocity by (1 - d)^dt; choose d so one step scales by 1 / (1 + drag * dt).
    auto factor = [dt](float drag) {
        if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
        // For drag 1 and dt 0.5 the wanted scale is 1 / 1.5 = 0.667, so d = 1 - 0.667^2 = 0.556,
        // and Bullet's (1 - d)^0.5 gives 0.667 back. The result depends on dt, so it is worked out
        // again for each step.
        return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    b.body->setDamping(factor(b.rigidbody->m_drag), factor(b.rigidbody->m_angularDrag));
}

void PhysicsWorld::ApplyForces(BodyEntry& b, float dt) {
    Rigidbody* rb = b.rigidbody;
    const bool any = rb->m_force != glm::vec3(0.0f) || rb->m_acceleration != glm::vec3(0.0f) || rb->m_impulse != glm::vec3(0.0f) ||
                     rb->m_velocityChange != glm::vec3(0.0f) || rb->m_torque != glm::vec3(0.0f) ||
                     rb->m_angularAcceleration != glm::vec3(0.0f) || rb->m_torqueImpulse != glm::vec3(0.0f) ||
                     rb->m_angularVelocityChange != glm::vec3(0.0f);
    if (!any) return;
    if (!b.kinematic) {
        btRigidBody* body = b.body.get();
        const float invMass = body->getInvMass();
        // Forces and accelerations are spread over the step by dt, while impulses and velocity
        // changes count in full. With mass 2 and dt 0.02, a force of 10 adds 0.1 to the velocity
        // and an impulse of 10 adds 5.
        const glm::vec3 dv = (rb->m_force * invMass + rb->m_acceleration) * dt + rb->m_impulse * invMass + rb->m_velocityChange;
        // Sync may have turned the body since the tensor was last computed, and the torque below
        // is divided by it in world axes.
        body->updateInertiaTensor();
        const btVector3 dw = body->getInvInertiaTensorWorld() * ToBt(rb->m_torque * dt + rb->m_torqueImpulse) +
                             ToBt(rb->m_angularAcceleration * dt + rb->m_angularVelocityChange);
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv) * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() + dw * body->getAngularFactor());
        body->activate(true);
    }
    // Kinematic bodies drop their forces too, so input gathered before the switch does not fire
    // when the body turns dynamic again.
    rb->ClearPendingForces();
}

// ---- step ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (m_stepping) {
        Log::Error("PhysicsSystem - a physics step was asked for inside a physics step");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    m_stepping = true;
    // Set before Sync because SyncBodyPose uses it for the teleport limit.
    m_dt = dt;
    Sync();
    for (auto& b : m_bodies) {
        if (!b->kinematic) ApplyDamping(*b, dt);
        ApplyForces(*b, dt);
    }
    // With 0 as the substep limit Bullet takes one step of exactly dt, with no time carried over
    // between calls.
    m_world->stepSimulation(dt, 0, dt);
    m_aabbsStale = false;
    if (WriteBack()) {
        // Things moved during the step: triggers riding on dynamic bodies follow them, and the
        // pairs are brought up to date before overlaps are measured.
        for (auto& e : m_colliders) {
            // Triggers on kinematic bodies were placed by Sync before the step, and the step did
            // not move their transforms.
            if (e->role == ColliderRole::Trigger && e->body && !e->body->kinematic) SyncCollider(*e);
        }
        m_world->updateAabbs();
        m_world->computeOverlappingPairs();
    }
    m_triggers.Update(CollectOverlaps());
    // m_stepping stays set until this returns, so a Step asked for meanwhile ends at the guard
    // above.
    m_triggers.Deliver();
    m_stepping = false;
}

bool PhysicsWorld::WriteBack() {
    std::vector<std::pair<int, BodyEntry*>> order;
    for (auto& b : m_bodies) {
        if (b->kinematic || !b->inWorld) continue;
        const bool active = b->body->isActive();
        // One more write after falling asleep carries the last step's motion.
        if (active || b->wasActive) order.emplace_back(Depth(b->rigidbody->transform()), b.get());
        b->wasActive = active;
    }
    // Parents first, so a child's world pose is set against its parent's final one.
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        // Undoes the centre-of-mass offset: SyncBodyPose sets the body pose to transform *
        // centerOfMass, so multiplying by the inverse gives the transform back.
        const btTransform pose = b->body->getWorldTransform() * b->centerOfMass.inverse();
        b->rigidbody->transform()->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    }
    // Read in a second pass once all poses are final. Without it the next SyncBodyPose would take
    // this write for a move made from outside, and set the pose and wake the body again.
    for (auto& [depth, b] : order) b->transformVersion = b->rigidbody->transform()->version();
    return !order.empty();
}

std::vector<Overlap> PhysicsWorld::CollectOverlaps() {
    std::vector<Overlap> found;
    std::vector<PlacedShape> sideA, sideB;
    const float slack = TriggerTracker::kStaySlack;
    btBroadphasePairArray& pairs = m_world->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Two solid objects are the solver's business; at least one side must be a trigger to go
        // on.
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        Expand(a, sideA);
        Expand(b, sideB);
        for (const PlacedShape& x : sideA) {
            for (const PlacedShape& y : sideB) {
                if (!x.entry || !y.entry || !(x.entry->trigger || y.entry->trigger)) continue;
                // The pair filter saw a body's layers merged into one mask, so each part is
                // checked again here: a body with parts on two layers may have only one that meets
                // the trigger.
                if (!ChildPairAllowed(x.shape, y.shape) || !BoundsMeet(x, y, slack)) continue;
                float distance = 0.0f;
                if (!ShapesWithin(*x.shape, x.world, *y.shape, y.world, slack, distance)) continue;
                // Ordering by serial gives a pair the same first and second member whichever way
                // round Bullet holds it.
                const ColliderEntry* first = x.entry->serial < y.entry->serial ? x.entry : y.entry;
                const ColliderEntry* second = first == x.entry ? y.entry : x.entry;
                Overlap o;
                o.serialA = first->serial;
                o.serialB = second->serial;
                o.a = first->collider;
                o.b = second->collider;
                o.bodyA = first->body ? first->body->rigidbody : nullptr;
                o.bodyB = second->body ? second->body->rigidbody : nullptr;
                o.distance = distance;
                found.push_back(std::move(o));
            }
        }
    }
    return found;
}

void PhysicsWorld::WakeAround(const btCollisionObject& obj) {
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    // The margin reaches bodies that rest against the object with a small gap and would miss its
    // exact box.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    Waker waker;
    m_broadphase->aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::AddObject(btCollisionObject* obj) { m_world->addCollisionObject(obj, kGroup, kMask); }

// ---- queries ------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    SyncForQuery();
    // The lower limit turns a zero or negative radius into a tiny probe, so the call works as a
    // point test.
    btSphereShape sphere(std::max(radius, kMinQueryRadius));
    const PlacedShape probe{nullptr, &sphere, btTransform(btQuaternion::getIdentity(), ToBt(center))};
    btVector3 lo, hi;
    sphere.getAabb(probe.world, lo, hi);
    CandidateCollector candidates;
    m_broadphase->aabbTest(lo, hi, candidates);

    const bool hitTriggers = HitsTriggers(triggers);
    std::vector<ColliderEntry*> found;
    std::vector<PlacedShape> shapes;
    for (const btCollisionObject* o : candidates.found) {
        Expand(o, shapes);
        for (const PlacedShape& s : shapes) {
            float distance = 0.0f;
            if (!Accepts(s.entry, layerMask, hitTriggers) || !BoundsMeet(probe, s, 0.0f)) continue;
            if (ShapesWithin(sphere, probe.world, *s.shape, s.world, 1e-6f, distance)) found.push_back(s.entry);
        }
    }
    // The broadphase reports objects in the order of its tree, so sorting by serial is what makes
    // the result repeatable. It also brings duplicates together, which std::unique needs.
    std::sort(found.begin(), found.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const ColliderEntry* e : found) out.push_back(e->collider);
    return out;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    // Refuses a zero direction, which cannot be normalised, and through the negated tests NaN as
    // well. The hit is left untouched on this path.
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    SyncForQuery();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, 1e5f);  // an infinite ray still needs an end point
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayCollector collector(layerMask, HitsTriggers(triggers));
    m_world->rayTest(from, to, collector);
    if (!collector.best) return false;
    const float f = collector.m_closestHitFraction;
    hit.collider = collector.best->collider;
    hit.rigidbody = collector.best->body ? collector.best->body->rigidbody : nullptr;
    hit.point = ToGlm(from.lerp(to, f));
    hit.normal = glm::normalize(ToGlm(collector.normal));
    // The fraction runs along the capped ray: with a reach of 50, f = 0.2 means a distance of 10.
    // The direction was normalised, so its original length has no effect.
    hit.distance = f * reach;
    return true;
}

}  // namespace engine::physics
