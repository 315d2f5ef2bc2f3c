/*
 * Keeps position, rotation and scale relative to the parent and derives the world pose from them.
 * Setters store local values and go through Changed, which raises the version counters and marks
 * the world cache stale down the subtree; readers bring the cache up to date through UpdateWorld.
 * With s_CacheWorld off, they walk up the parents and compute the pose anew. World setters convert
 * into the parent's space, so the parent's pose at the time of the call decides what is stored.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// The cached world matrix and rotation are not taken over, as they depend on the parent of other.
Transform::Transform(const Transform& other)
    : Component(other),
      m_LocalPosition(other.m_LocalPosition),
      m_LocalRotation(other.m_LocalRotation),
      m_LocalScale(other.m_LocalScale),
      m_Version(other.m_Version) {}

void Transform::Changed() {
    ++m_Version;
    ++s_GlobalVersion;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    // Can stop here because UpdateWorld refreshes parents first: a clean child implies clean
    // ancestors, so everything below a stale transform is stale already.
    if (m_WorldStale) return;
    m_WorldStale = true;
    if (!HasOwner()) return;
    for (auto& child : gameObject().Children()) child->transform().MarkWorldStale();
}

void Transform::SetLocalPosition(Vector3 p) {
    m_LocalPosition = p;
    Changed();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Restores unit length, from which repeated Rotate calls would otherwise drift away.
    m_LocalRotation = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(Vector3 s) {
    m_LocalScale = s;
    Changed();
}

Transform* Transform::Parent() const {
    if (!HasOwner()) return nullptr;
    GameObject* p = gameObject().Parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// Builds translation * rotation * scale by scaling the rotation's columns. With scale (2,1,1), no
// rotation and position (5,0,0), the point (1,0,0) maps to (7,0,0).
Matrix4 LocalMatrix(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1);
    return m;
}
}  // namespace

Matrix4 Transform::ComputeLocalToWorld() const {
    const Matrix4 m = LocalMatrix(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (Transform* p = Parent()) return p->ComputeLocalToWorld() * m;
    return m;
}

Quaternion Transform::ComputeRotation() const {
    if (Transform* p = Parent()) return glm::normalize(p->ComputeRotation() * m_LocalRotation);
    return m_LocalRotation;
}

void Transform::UpdateWorld() const {
    if (!m_WorldStale) return;
    const Matrix4 local = LocalMatrix(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (Transform* p = Parent()) {
        // The parent's matrix has to be current before it is multiplied in.
        p->UpdateWorld();
        m_World = p->m_World * local;
        m_WorldRotation = glm::normalize(p->m_WorldRotation * m_LocalRotation);
    } else {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_WorldStale = false;
}

Matrix4 Transform::LocalToWorld() const {
    if (!s_CacheWorld) return ComputeLocalToWorld();
    UpdateWorld();
    return m_World;
}

Matrix4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::Position() const {
    if (!s_CacheWorld) {
        if (Transform* p = Parent()) return p->TransformPoint(m_LocalPosition);
        return m_LocalPosition;
    }
    UpdateWorld();
    return Vector3(m_World[3]);
}

Quaternion Transform::Rotation() const {
    if (!s_CacheWorld) return ComputeRotation();
    UpdateWorld();
    return m_WorldRotation;
}

// Multiplies the scales axis by axis and ignores rotation: local (3,1,1) under a parent of (2,1,1)
// gives (6,1,1). Under rotated parents with uneven scale the result is an approximation.
Vector3 Transform::LossyScale() const {
    Vector3 s = m_LocalScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->m_LocalScale;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    if (Transform* par = Parent())
        SetLocalPosition(par->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    if (Transform* par = Parent())
        SetLocalRotation(glm::inverse(par->Rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    if (s_CacheWorld) {
        UpdateWorld();
        return Vector3(m_World * Vector4(p, 1));
    }
    // Scale, then rotate, then move: the same order as in LocalMatrix, so both modes agree up to
    // rounding.
    Vector3 v = m_LocalRotation * (p * m_LocalScale) + m_LocalPosition;
    if (Transform* par = Parent()) return par->TransformPoint(v);
    return v;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The outermost parent is undone first, then this transform's position, rotation and scale.
    if (Transform* par = Parent()) p = par->InverseTransformPoint(p);
    Vector3 v = glm::inverse(m_LocalRotation) * (p - m_LocalPosition);
    const Vector3 s = m_LocalScale;
    // An axis with zero scale cannot be inverted and yields 0 instead of a division by zero. With
    // position (5,0,0), no rotation and scale (2,1,1), the point (7,0,0) goes back to (1,0,0).
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    if (s_CacheWorld) {
        UpdateWorld();
        // The 3x3 part leaves out the translation, so moving the transform does not alter the
        // result.
        return glm::mat3(m_World) * v;
    }
    Vector3 r = m_LocalRotation * (v * m_LocalScale);
    if (Transform* par = Parent()) return par->TransformVector(r);
    return r;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    if (Transform* par = Parent()) v = par->InverseTransformVector(v);
    Vector3 r = glm::inverse(m_LocalRotation) * v;
    const Vector3 s = m_LocalScale;
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::Translate(Vector3 d, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    const Quaternion q = Quat::Euler(e);
    // Multiplying on the left turns about world axes, on the right about the transform's own axes.
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(m_LocalRotation * q);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 d = target - Position();
    // A target at the transform's own position gives no direction, so the rotation is left as it
    // is.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, keepWorldPose);
}

Transform* Transform::Root() const {
    return &gameObject().Root()->transform();
}
int Transform::ChildCount() const {
    return static_cast<int>(gameObject().Children().size());
}
Transform* Transform::Child(int i) const {
    auto& ch = gameObject().Children();
    return i >= 0 && i < static_cast<int>(ch.size()) ? &ch[i]->transform() : nullptr;
}
Transform* Transform::FindDeepChild(std::string_view name) const {
    GameObject* o = gameObject().FindDeepChild(name);
    return o ? &o->transform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject().FindPath(path);
    return o ? &o->transform() : nullptr;
}

// Sums the own and ancestor versions with wraparound. One change in the chain alters the sum, by 1
// for this transform or by the odd factor for an ancestor, so callers can compare it with a stored
// value.
unsigned Transform::ChainVersion() const {
    unsigned v = m_Version;
    for (Transform* p = Parent(); p; p = p->Parent()) v += p->m_Version * 2654435761u;
    return v;
}

void Transform::Describe(TypeBuilder<Transform>& d) {
    d.Property<Vector3>("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    // Written through the parent into the local position, so the parent has to be in place before
    // this is set.
    d.Property<Vector3>("position", &Transform::Position, &Transform::SetPosition);
    d.Property<Vector3>("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    d.Property<Vector3>("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles);
    d.Property<Vector3>("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
}

ENG_REGISTER_TYPE(Transform, "eng::Transform");

}  // namespace eng
