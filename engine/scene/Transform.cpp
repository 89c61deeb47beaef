/*
 * Keeps local position, rotation and scale as the source of truth and works out world values from
 * them on demand through the parent chain. World setters convert into the parent's space and store
 * the result through the local setters, which mark the subtree dirty. SetParent relinks the tree,
 * optionally recomputes the local values to hold the world pose, then lets the GameObject update
 * its scene and activation.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Walks the whole subtree even when the flags are already set, because each version below must
// rise with every change.
void Transform::MarkDirty() {
    m_worldDirty = m_rotationDirty = m_scaleDirty = true;
    ++m_version;
    for (Transform* c : m_children) c->MarkDirty();
}

// m_version is left alone, so caches that watch it see no move.
void Transform::MarkParentChanged() {
    // Only what is worked out on each ask follows: the world matrix stays as last computed.
    m_rotationDirty = m_scaleDirty = true;
    for (Transform* c : m_children) c->MarkParentChanged();
}

unsigned long long Transform::version() const { return m_version; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    m_localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return Quat::ToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Quat::Euler(d)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        // Scales, then rotates, then translates: with scale 2, no rotation and position (5, 0, 0),
        // local point (1, 0, 0) lands at (7, 0, 0) in the parent.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}
// Needs a nonzero scale on each axis here and above, as a flattened matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
glm::quat Transform::rotation() const {
    if (m_rotationDirty) {
        m_worldRotation = m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
        m_rotationDirty = false;
    }
    return m_worldRotation;
}
glm::vec3 Transform::lossyScale() const {
    if (m_scaleDirty) {
        // Multiplied per axis, ignoring rotation between the two, so it is approximate when a
        // rotated child sits under an unevenly scaled parent.
        m_worldScale = m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
        m_scaleDirty = false;
    }
    return m_worldScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * r : r);
}
glm::vec3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Quat::Euler(d)); }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::forward() const { return rotation() * Vec3::forward; }
glm::vec3 Transform::right() const { return rotation() * Vec3::right; }
glm::vec3 Transform::up() const { return rotation() * Vec3::up; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

// A local delta is rotated but not scaled, so length 1 moves one world unit even at scale 3.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = Quat::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about world axes; the other branch multiplies on the right
        // to turn about the object's own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(m_localRotation * q);
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// Counts a transform as its own child, which lets SetParent refuse the object itself as well as
// its descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == other) return true;
    }
    return false;
}

void Transform::RemoveChild(Transform* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values and the active state depend on m_parent, so they are read before the link
    // changes.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = m_gameObject->activeInHierarchy();
    if (m_parent) m_parent->RemoveChild(this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(wp) : wp;
        m_localRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under parent scale 2 gives 3; a zero parent axis gives 0 instead of
        // dividing by zero.
        m_localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    }
    // Must precede OnParentChanged, whose callbacks may read world values.
    MarkDirty();
    m_gameObject->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return m_gameObject->RootIndex();
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal: moving A in [A, B, C] to 5 leaves [B, C], clamps to 2 and gives [B,
    // C, A].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

// An empty path returns this transform. The first child with a matching name is taken without
// backtracking, so a later sibling of the same name is not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children) {
            if (c->m_gameObject->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // Copied because SetParent removes each child from m_children.
    auto kids = m_children;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
