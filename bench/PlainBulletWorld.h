#pragma once
// The peer of the physics benchmarks: a bare Bullet collision world holding the same shapes as the
// engine's scene, queried straight through Bullet.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace bench {

struct PlainBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct MeshData {
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
    };
    std::vector<std::unique_ptr<MeshData>> meshes;

    // A box of full size `size` centred at `pos`.
    btCollisionObject& AddBox(eng::Vector3 pos, eng::Quaternion rot, eng::Vector3 size) {
        return Add(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f), pos, rot);
    }
    // An upright capsule (along its local y) of the given radius and full height, caps included.
    btCollisionObject& AddCapsule(eng::Vector3 pos, eng::Quaternion rot, float radius, float height) {
        return Add(std::make_unique<btCapsuleShape>(radius, height - 2 * radius), pos, rot);
    }
    // A triangle mesh in the object's frame.
    btCollisionObject& AddMesh(eng::Vector3 pos, eng::Quaternion rot,
                               const std::vector<eng::Vector3>& vertices, const std::vector<int>& indices) {
        auto m = std::make_unique<MeshData>();
        for (const eng::Vector3& v : vertices) m->vertices.insert(m->vertices.end(), {v.x, v.y, v.z});
        m->indices = indices;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        m->array = std::make_unique<btTriangleIndexVertexArray>();
        m->array->addIndexedMesh(part, PHY_INTEGER);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true);
        meshes.push_back(std::move(m));
        return Add(std::move(shape), pos, rot);
    }

private:
    btCollisionObject& Add(std::unique_ptr<btCollisionShape> shape, eng::Vector3 pos, eng::Quaternion rot) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(
            btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), btVector3(pos.x, pos.y, pos.z)));
        obj->setUserIndex(static_cast<int>(objects.size()));
        world.addCollisionObject(obj.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(obj));
        return *objects.back();
    }
};

}  // namespace bench
