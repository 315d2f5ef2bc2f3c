#pragma once
#include <memory>
#include <string>

namespace eng {

class Object;

// Shared by an object and every Ref to it; cleared when the object is freed.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of GameObject and Component: identity, name, and the handle that weak references share.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int InstanceId() const { return m_InstanceId; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // True from Destroy() on; the object still exists until the end of the frame.
    bool IsDestroyed() const { return m_Destroyed; }
    void MarkDestroyed() { m_Destroyed = true; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return m_Handle; }

protected:
    std::string m_Name;

private:
    std::shared_ptr<ObjectHandle> m_Handle;
    int m_InstanceId;
    bool m_Destroyed = false;
};

}  // namespace eng
