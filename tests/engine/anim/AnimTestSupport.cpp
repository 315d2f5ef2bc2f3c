/*
 * Helpers for the animation tests: fixture paths, controllers and clips built from JSON text, and
 * two registered components that clips can drive by type, field or method name.
 */
#include "AnimTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Resources.h"

namespace animtest {

std::string Fixture(const std::string& name) {
    return std::string(GLOAMWICK_SOURCE_DIR) + "/tests/engine/anim/fixtures/" + name;
}

namespace {
// Load errors are added as test failures without ending the test, so the caller may go on with a
// null result if the text didn't parse.
template <class T>
std::shared_ptr<T> Parse(const std::string& json) {
    std::string err;
    auto j = eng::Resources::ParseJson(json, &err);
    if (!j) {
        ADD_FAILURE() << err;
        return nullptr;
    }
    eng::LoadContext ctx;
    ctx.file = Fixture("inline.json");
    auto out = T::FromJson(*j, ctx);
    for (const auto& e : ctx.errors) ADD_FAILURE() << e;
    return out;
}
}  // namespace

std::shared_ptr<eng::AnimatorController> ControllerFrom(const std::string& json) {
    return Parse<eng::AnimatorController>(json);
}
std::shared_ptr<eng::AnimationClip> ClipFrom(const std::string& json) {
    return Parse<eng::AnimationClip>(json);
}

void EventCounter::Describe(eng::TypeBuilder<EventCounter>& d) {
    // Registers these names as callable methods, each adding to the count under its own name. An
    // event with a new name needs an entry here.
    for (const char* m : {"AtStart", "AtHalf", "AtEnd", "OnHalfOpen", "Boom"})
        d.Method(
            m, std::function<void(EventCounter&)>([name = std::string(m)](EventCounter& c) { c.Hit(name); }));
}
ENG_REGISTER_TYPE(EventCounter, "test::EventCounter");

void Glow::Describe(eng::TypeBuilder<Glow>& d) {
    d.Field("intensity", &Glow::intensity);
    d.Field("lit", &Glow::lit);
    d.Field("level", &Glow::level);
}
ENG_REGISTER_TYPE(Glow, "test::Glow");

}  // namespace animtest
