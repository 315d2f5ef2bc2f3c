#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// Pose of a GameObject. Every object has exactly one, first among its components.
class Transform : public Component {
public:
    static void Describe(TypeBuilder<Transform>& d);
    Transform() = default;
    // A copy starts with its world pose unknown: it may be placed under another parent.
    Transform(const Transform& other);

    Vector3 LocalPosition() const { return m_LocalPosition; }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    Vector3 LocalScale() const { return m_LocalScale; }
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(m_LocalRotation); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 d, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 target, Vector3 up = Vector3(0, 1, 0));

    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* Child(int index) const;
    Transform* FindDeepChild(std::string_view name) const;
    Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform; physics uses it to notice teleports.
    unsigned Version() const { return m_Version; }
    // Sum of versions up the chain, so a moved parent is noticed too.
    unsigned ChainVersion() const;
    // Bumped on every change of any transform, so physics can skip its scan when nothing moved.
    static unsigned long long GlobalVersion() { return s_GlobalVersion; }

    // Engine side: the object was moved under another parent (or out of one) without a setter.
    void ParentChanged() { MarkWorldStale(); }
    // World poses are kept until this transform or a parent changes. Off, every query walks the parent
    // chain again: for measuring what the cache saves and for ruling it out when a pose looks stale.
    static void SetWorldCacheEnabled(bool on) { s_CacheWorld = on; }
    static bool WorldCacheEnabled() { return s_CacheWorld; }

private:
    void Changed();
    // Marks this transform and everything under it; a stale transform's children are stale already.
    void MarkWorldStale();
    void UpdateWorld() const;
    Matrix4 ComputeLocalToWorld() const;
    Quaternion ComputeRotation() const;

    Vector3 m_LocalPosition{0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1};
    unsigned m_Version = 0;
    mutable bool m_WorldStale = true;
    mutable Matrix4 m_World{1};
    mutable Quaternion m_WorldRotation{1, 0, 0, 0};
    static inline unsigned long long s_GlobalVersion = 0;
    static inline bool s_CacheWorld = true;
};

}  // namespace eng
