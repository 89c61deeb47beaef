/*
 * Turns an object's mesh into separate physics bodies. Initialize arms the object and, unless the
 * cut waits for run time, calls Cut, which slices the box around the mesh into m_pieces. Demolish
 * uses up those pieces, has MakeFragment build an object from each, and then switches off the
 * whole. FixedUpdate can trigger the same path after a sudden change of velocity. The flags for
 * initialised, cut and demolished are only ever set here, so each stage happens once per object.
 */
#include "engine/fracture/FractureObject.h"

#include <algorithm>
#include <random>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

// A fragment lighter than this spins wildly on the smallest push.
constexpr float kMinFragmentMass = 0.02f;

// Neighbouring pieces touch face to face; the physics keeps a skin around every convex shape, so
// exact hulls would start out overlapping and burst apart. The collision shape is a slightly
// smaller copy of the piece.
std::shared_ptr<Mesh> CollisionHull(const Mesh& piece) {
    constexpr float kShrink = 0.92f;
    auto hull = std::make_shared<Mesh>();
    hull->vertices.reserve(piece.vertices.size());
    // Scaling works towards the mesh origin, which BuildMesh was given as the piece's centroid.
    // The hull therefore shrinks evenly inside the piece: a corner 1 away from the centre ends up
    // 0.92 away.
    for (const glm::vec3& v : piece.vertices) hull->vertices.push_back(v * kShrink);
    hull->SetTriangles(piece.GetTriangles());
    hull->RecalculateBounds();
    return hull;
}

}  // namespace

void FractureObject::Start() {
    if (!initializeOnlyOnRequest) Initialize();
}

void FractureObject::Initialize() {
    // Later calls change nothing: they neither cut again nor restart the arming delay.
    if (m_initialized) return;
    m_initialized = true;
    // Counted in game time, so a pause stretches the delay. Armed at time 3 with a delay of 0.2,
    // the object reacts to hits from 3.2 on.
    m_armedAt = Time::time() + armingDelay;
    m_hasLastVelocity = false;
    // At run time the cut waits for the demolition; otherwise it is done now, ahead of the need.
    if (!demolishAtRuntime) Cut();
}

void FractureObject::Cut() {
    if (m_cut) return;
    // Set before the checks below, so a cut that finds nothing to break is not tried again;
    // Demolish then sees an empty list and returns false.
    m_cut = true;
    m_pieces.clear();
    // With maxDepth 1 the placed object (depth 0) and its fragments (depth 1) can be cut, but the
    // pieces of those (depth 2) cannot.
    if (m_depth > maxDepth) return;  // the smallest pieces break no further

    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh || mesh->vertices.empty()) {
        Log::Warning("FractureObject - " + gameObject()->name() + " has no mesh to break");
        return;
    }
    // Only the extent of the vertices matters: the fragments fill this box, whatever form the mesh
    // has inside it.
    glm::vec3 lo = mesh->vertices.front(), hi = lo;
    for (const glm::vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const ConvexPiece whole = ConvexPiece::Box(lo, hi);
    if (whole.empty()) {
        Log::Warning("FractureObject - " + gameObject()->name() + " has a flat mesh: nothing to break into");
        return;
    }
    // A fixed seed repeats the same cut for the same box and settings; 0 draws a new one from the
    // cosmetic generator.
    const std::uint32_t s = seed != 0 ? seed : static_cast<std::uint32_t>(CosmeticRandom().Range(1, 0x7fffffff));
    std::mt19937 rng(s);
    ConvexPiece::SliceSettings settings;
    // A count below 1 still gives one piece, the uncut box.
    settings.count = std::max(fragmentCount, 1);
    settings.jitter = std::clamp(jitter, 0.0f, 0.9f);
    settings.maxTilt = std::clamp(maxTilt, 0.0f, 60.0f);
    m_pieces = ConvexPiece::Slice(whole, settings, rng);
}

bool FractureObject::Demolish() {
    if (!enabled() || m_demolished) return false;
    if (!m_initialized) Initialize();
    // Does nothing if the pieces were prepared earlier. With no pieces the function leaves before
    // anything is created or hidden, so the object stays whole.
    Cut();
    if (m_pieces.empty()) return false;

    Transform* t = transform();
    GameObject* root = GameObject::Create(gameObject()->name() + "_fragments", t->parent());
    root->SetLayer(gameObject()->layer());

    // A moving whole hands its motion on to its pieces.
    const Rigidbody* body = GetComponent<Rigidbody>();
    const bool moving = body && body->enabled() && !body->isKinematic();
    const glm::vec3 velocity = moving ? body->velocity() : glm::vec3(0.0f);
    const glm::vec3 spin = moving ? body->angularVelocity() : glm::vec3(0.0f);
    const glm::vec3 centre = moving ? body->worldCenterOfMass() : t->position();

    std::vector<ConvexPiece> pieces = std::move(m_pieces);
    // A moved-from vector has no guaranteed content; clearing it makes preparedCount report 0.
    m_pieces.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        FractureObject* f = MakeFragment(pieces[i], *root, static_cast<int>(i));
        if (!f) continue;
        if (moving) {
            if (Rigidbody* rb = f->GetComponent<Rigidbody>()) {
                // A point on a turning body moves with the body's velocity plus spin cross its
                // offset from the centre of mass: spin (0,0,2) at offset (1,0,0) adds (0,2,0).
                rb->SetVelocity(velocity + glm::cross(spin, f->transform()->position() - centre));
                rb->SetAngularVelocity(spin);
            }
        }
        m_fragments.emplace_back(f);
    }

    // The whole is gone: only its pieces are seen and collide.
    for (Renderer* r : GetComponentsInChildren<Renderer>(true)) r->SetEnabled(false);
    // Renderers are switched off on children as well, colliders only on this object itself. The
    // body's motion was read above, before it is disabled.
    for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetEnabled(false);

    // Set before the event, so a handler that calls Demolish again gets false and no second set of
    // fragments.
    m_demolished = true;
    demolitionEvent.Raise(this);
    return true;
}

FractureObject* FractureObject::MakeFragment(const ConvexPiece& piece, GameObject& root, int index) {
    Transform* t = transform();
    // The centroid becomes both the mesh origin and the fragment's position, so the vertices land
    // where they were in the whole.
    const glm::vec3 centroid = piece.Centroid();
    std::shared_ptr<Mesh> mesh = piece.BuildMesh(centroid, surfaceColor, interiorColor);
    const Renderer* source = GetComponent<Renderer>();
    const glm::vec3 scale = t->lossyScale();
    // The volume is in mesh units, so the scale factors bring it to world size; the absolute value
    // covers mirrored scales. Volume 2 at scale (2,1,1) and density 1 weighs 4.
    const float mass = std::max(piece.Volume() * std::abs(scale.x * scale.y * scale.z) * density, kMinFragmentMass);
    const int layer = gameObject()->layer();
    FractureObject* out = nullptr;

    GameObject* go = Build(gameObject()->name() + "_" + std::to_string(index), [&](GameObject& g) {
        g.SetLayer(layer);
        g.transform()->SetPositionAndRotation(t->TransformPoint(centroid), t->rotation());
        // The root sits on the source's parent with no offset, so the source's own scale gives the
        // same size in the world.
        g.transform()->SetLocalScale(t->localScale());
        g.AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* renderer = g.AddComponent<MeshRenderer>();
        if (source) {
            renderer->sharedMaterials = source->sharedMaterials;
            renderer->SetPropertyBlock(source->propertyBlock());
            renderer->castShadows = source->castShadows;
        }
        auto* collider = g.AddComponent<MeshCollider>();
        collider->SetSharedMesh(CollisionHull(*mesh));
        collider->SetConvex(true);
        auto* rb = g.AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(true);
        // Fragments stay frozen unless SetActive(true) came before the demolition; a later call
        // releases them.
        rb->SetIsKinematic(!m_active);

        out = g.AddComponent<FractureObject>();
        // The fragment's own cut uses the smaller setting, which it also passes on to the levels
        // below.
        out->fragmentCount = fragmentCountOfFragments;
        out->fragmentCountOfFragments = fragmentCountOfFragments;
        out->jitter = jitter;
        out->maxTilt = maxTilt;
        // Each fragment gets a different seed derived from this one: seed 5 and index 2 give 8.
        // The extra 1 keeps the first fragment from repeating its parent's seed, and 0 stays 0 so
        // that each draws its own.
        out->seed = seed != 0 ? seed + static_cast<std::uint32_t>(index) + 1u : 0u;
        out->maxDepth = maxDepth;
        out->density = density;
        out->surfaceColor = surfaceColor;
        out->interiorColor = interiorColor;
        out->demolitionSpeed = demolitionSpeed;
        out->armingDelay = armingDelay;
        // A fragment is cut only when someone asks for it.
        out->initializeOnlyOnRequest = true;
        out->m_depth = m_depth + 1;
        out->m_active = true;
    }, root.transform());
    return go ? out : nullptr;
}

void FractureObject::SetActive(bool active) {
    // Remembered even when no fragments exist yet, because MakeFragment reads it for the ones made
    // later.
    m_active = active;
    for (FractureObject* f : fragments()) {
        if (Rigidbody* rb = f->GetComponent<Rigidbody>()) rb->SetIsKinematic(!active);
    }
}

bool FractureObject::HasFragments() const {
    return std::any_of(m_fragments.begin(), m_fragments.end(), [](const Ref<FractureObject>& f) { return static_cast<bool>(f); });
}

std::vector<FractureObject*> FractureObject::fragments() const {
    std::vector<FractureObject*> out;
    for (const Ref<FractureObject>& f : m_fragments) {
        // References to destroyed fragments yield null and are skipped, so positions in the result
        // can shift over time.
        if (FractureObject* p = f.get()) out.push_back(p);
    }
    return out;
}

void FractureObject::FixedUpdate() {
    if (!demolishAtRuntime || !m_initialized || m_demolished || m_depth > maxDepth) return;
    const Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->enabled() || rb->isKinematic()) {
        // Forgets the old velocity, so that becoming dynamic again is not mistaken for a hit.
        m_hasLastVelocity = false;
        return;
    }
    const glm::vec3 v = rb->velocity();
    // Compares whole vectors, so a bounce counts in full: from (0,-5,0) to (0,3,0) is a change of
    // 8, above the default of 7.
    const bool hit = m_hasLastVelocity && glm::length(v - m_lastVelocity) > demolitionSpeed;
    // Stored even while the object is not yet armed, so a hit during the delay is spent and cannot
    // fire afterwards.
    m_lastVelocity = v;
    m_hasLastVelocity = true;
    if (hit && Time::time() >= m_armedAt) Demolish();
}

}  // namespace engine
