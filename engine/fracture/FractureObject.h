#pragma once
// Breaks the mesh of its object into convex fragments.
//
// Initialize cuts the bounds of the object's MeshFilter mesh into fragments (pre-fracture) so that
// demolishing later costs only the creation of the pieces. Demolish hides the object (its renderers,
// its own colliders and body) and puts every fragment where it sat in the whole, as a real object:
// a MeshRenderer with the same materials, a convex mesh collider and a Rigidbody. Fragments carry a
// FractureObject of their own, one level deeper, so they can break again.
//
//   fracture->Initialize();
//   fracture->SetEnabled(false);   // a disabled object cannot be demolished
//   ...
//   fracture->SetEnabled(true);
//   fracture->Demolish();
//   fracture->SetActive(true);     // fragments simulate; inactive ones hang where they were
//
// Demolition at run time: the cut waits for the demolition itself, and a dynamic object breaks
// by itself when it takes a hit (its speed changes by more than demolitionSpeed in one step).
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/fracture/ConvexPiece.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class FractureObject : public Component {
public:
    // How the mesh is cut.
    int fragmentCount = 10;
    float jitter = 0.3f;
    float maxTilt = 20.0f;
    // 0: a seed of its own per object.
    std::uint32_t seed = 0;
    // Fragments of fragments are cut into this many pieces.
    int fragmentCountOfFragments = 3;
    // How many times pieces may break again: 0 means this object's fragments never break.
    int maxDepth = 1;
    // Mass of a fragment per unit of (scaled) volume.
    float density = 1.0f;
    // Vertex colours of the fragments (multiplied by the material's colour): the faces that were
    // the object's surface, and the faces the cuts made.
    glm::vec4 surfaceColor{1.0f};
    glm::vec4 interiorColor{0.78f, 0.78f, 0.78f, 1.0f};

    // False: Start initialises the object. True: it waits for Initialize().
    bool initializeOnlyOnRequest = false;
    // See the header comment.
    bool demolishAtRuntime = false;
    float demolitionSpeed = 7.0f;
    // A fresh fragment is thrown around by whoever demolished its whole: hits count after this.
    float armingDelay = 0.2f;

    // Raised once, after the object was demolished and its fragments exist.
    Event<FractureObject*> demolitionEvent;

    void Initialize();
    bool initialized() const { return m_initialized; }
    // Breaks the object. Does nothing (and returns false) while disabled, once demolished, or when
    // there is nothing to break into (an empty or flat mesh, or the deepest level of fragments).
    bool Demolish();
    bool demolished() const { return m_demolished; }

    // Active fragments are simulated; inactive ones are kinematic and stay where they are. Applies
    // to the fragments that exist and to those a later demolition makes.
    void SetActive(bool active);
    bool active() const { return m_active; }

    bool HasFragments() const;
    // The fragments still alive, in cut order.
    std::vector<FractureObject*> fragments() const;
    // 0 for an object placed by content, 1 for its fragments, ...
    int depth() const { return m_depth; }
    // Pieces cut and waiting for the demolition.
    int preparedCount() const { return static_cast<int>(m_pieces.size()); }

    void Start() override;
    void FixedUpdate() override;

private:
    void Cut();
    FractureObject* MakeFragment(const ConvexPiece& piece, GameObject& root, int index);

    std::vector<ConvexPiece> m_pieces;
    std::vector<Ref<FractureObject>> m_fragments;
    bool m_initialized = false;
    bool m_cut = false;
    bool m_demolished = false;
    bool m_active = false;
    int m_depth = 0;
    double m_armedAt = 0.0;
    bool m_hasLastVelocity = false;
    glm::vec3 m_lastVelocity{0.0f};
};

}  // namespace engine
