/*
 * Gives each object, copies included, a new handle and a new id, and nulls the handle's pointer in
 * the destructor.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {
int g_NextId = 1;
}

Object::Object() : m_Handle(std::make_shared<ObjectHandle>()), m_InstanceId(g_NextId++) { m_Handle->object = this; }

Object::Object(const Object& other)
    : m_Name(other.m_Name), m_Handle(std::make_shared<ObjectHandle>()), m_InstanceId(g_NextId++) {
    m_Handle->object = this;
}

Object::~Object() { m_Handle->object = nullptr; }

}  // namespace eng
