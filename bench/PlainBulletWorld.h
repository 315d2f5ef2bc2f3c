#pragma once
// The peer of the physics benchmarks: a bare Bullet collision world holding the same boxes as the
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
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // A box of full size `size` centred at `pos`.
    void AddBox(eng::Vector3 pos, eng::Quaternion rot, eng::Vector3 size) {
        auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(
            btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), btVector3(pos.x, pos.y, pos.z)));
        world.addCollisionObject(obj.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(obj));
    }
};

}  // namespace bench
