#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace animtest {

std::string Fixture(const std::string& name);

// A controller from JSON text; "./x.json" references resolve against the fixtures folder.
// Any load problem fails the test.
std::shared_ptr<eng::AnimatorController> ControllerFrom(const std::string& json);
std::shared_ptr<eng::AnimationClip> ClipFrom(const std::string& json);

// Counts the animation events it receives, by method name.
class EventCounter : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<EventCounter>& d);
    std::map<std::string, int> counts;
    std::function<void(const std::string&)> onEvent;
    int Count(const std::string& m) const {
        auto it = counts.find(m);
        return it == counts.end() ? 0 : it->second;
    }

private:
    void Hit(const std::string& m) {
        ++counts[m];
        if (onEvent) onEvent(m);
    }
};

// Stands in for a light: a float and a flag field that clips animate by type and field name.
class Glow : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Glow>& d);
    float intensity = 1;
    bool lit = true;
    int level = 0;
};

}  // namespace animtest
