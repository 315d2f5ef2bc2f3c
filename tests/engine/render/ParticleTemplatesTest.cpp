// The shipped effect templates load, play and end as a one-shot should (or keep going, for loops).
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace {

// A short run of 0.1 s must put particles on the frame, and 4 s more must leave a one-shot dead
// and a loop alive, so a one-shot listed here has to finish within about 4.1 s.
TEST(ParticleTemplatesTest, EffectTemplatesLoadPlayAndFinish) {
    RenderFixture f;
    eng::LogCapture log;
    struct Case {
        const char* path;
        bool loops;
    };
    const Case cases[] = {{"templates/fx_muzzle_flash.json", false}, {"templates/fx_sparks.json", false},
                          {"templates/fx_dust_puff.json", false},    {"templates/fx_blood_spray.json", false},
                          {"templates/fx_smoke.json", false},        {"templates/fx_fire.json", true},
                          {"templates/fx_water_drip.json", true}};
    for (const Case& c : cases) {
        const eng::GameObject* original = eng::Resources::LoadTemplate(c.path);
        ASSERT_TRUE(original) << c.path;
        eng::GameObject* o = eng::Instantiate(*original);
        ASSERT_TRUE(o) << c.path;
        o->transform().SetPosition({0, 1, 4});
        auto* p = o->GetComponent<eng::ParticleSystem>();
        ASSERT_TRUE(p) << c.path;
        p->Play();
        f.engine.Run(0.1f, 1.0f / 60);
        EXPECT_GT(f.Render().LastFrame().particles, 0) << c.path << " shows something";
        f.engine.Run(4, 1.0f / 30);
        EXPECT_EQ(p->IsAlive(), c.loops) << c.path;
        // Removed before the next row because the particle count is for the whole frame: a fire
        // left burning would let the next template pass while showing nothing.
        eng::Destroy(o);
        f.Frame();
    }
    // Each captured line becomes a failure of its own, whichever template it came from.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

}  // namespace
