#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GltfBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace modeltest {

// Node indices of Rig().
enum RigNode { kArmature = 0, kRoot = 1, kBone = 2, kMuzzle = 3, kBody = 4 };

// A two-joint rig: Armature > Root (joint 0, at the origin) > Bone (joint 1, 1 m up) > Muzzle
// (0.5 m above the bone, 0.25 m along the file's z), and a skinned mesh "Body" whose first vertex
// (1, 1, 0) hangs half on each joint. Clips move or turn Bone over a second: "lin", "step" and
// "cubic" slide it 2 m along x ("lin" and "step" also 1 m along the file's z); "turnA" holds it
// straight, "turnB" turned 90 degrees about z; "raise" lifts it 2 m; "wave" loops with a "Ping"
// event at 0.5 s.
GltfBuilder Rig();

// Writes a controller with one state per clip name (the first plays), clips from `model`.
std::string ControllerFile(const std::string& name, const std::string& model,
                           const std::vector<std::string>& clips);

constexpr float kDt = 0.02f;

void ExpectNear(eng::Vector3 got, eng::Vector3 want, float tol = 1e-4f);

class ModelFixture : public ::testing::Test {
protected:
    // A scene with one object "Ghost" at (10, 0, 0) carrying the model, an animator playing the
    // first of `clips`, a ping counter, and (with `hitBox`) a box collider on the muzzle. Null
    // when the scene does not load.
    eng::GameObject* LoadGhost(const std::string& model, const std::vector<std::string>& clips = {},
                               bool hitBox = true);
    void RunFor(float seconds);
    eng::Engine engine;
};

// Counts the "Ping" events it receives.
class Pinger : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Pinger>& d);
    int pings = 0;
};

}  // namespace modeltest
