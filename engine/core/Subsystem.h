#pragma once

namespace eng {

class Scene;
class GameObject;

// An engine facility that takes part in the frame (physics, navigation, animation, audio, render).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterFixedStep() {}  // contacts and triggers are delivered here
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    virtual void SceneLoaded(Scene& /*scene*/) {}
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // Order among subsystems in each phase: lower first.
    virtual int Order() const { return 0; }
};

}  // namespace eng
