// The game's screen effects: how they ease, and which the quality and the scene's settings allow.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/PostEffects.h"

namespace {

using eng::PostEffects;

TEST(PostEffectsTest, AimBlurEasesInAndOutAndDamageFades) {
    RenderFixture f;
    // Returned by value, so each call reads the latest frame afresh.
    auto post = [&] { return f.Render().LastFrameData().post; };
    f.Frame();
    EXPECT_EQ(post().aimBlur, 0);
    PostEffects::UseAimBlur(true);
    f.engine.Run(PostEffects::kAimBlurFade / 2, 0.01f);
    EXPECT_NEAR(post().aimBlur, 0.5f, 0.1f) << "half way in";
    // The fade has now had one and a half times its length, so a value of exactly 1 shows that it
    // stops at the top.
    f.engine.Run(PostEffects::kAimBlurFade, 0.01f);
    EXPECT_EQ(post().aimBlur, 1);
    PostEffects::UseAimBlur(false);
    f.engine.Run(PostEffects::kAimBlurFade * 1.1f, 0.01f);
    EXPECT_EQ(post().aimBlur, 0);

    // The second argument is the fade per second: 0.6 - 0.2 * 1 = 0.4 after 0.2 s. Adding the hits
    // would give 0.7 and taking the later one 0.1, both outside the tolerance.
    PostEffects::ShowDamage(0.6f, 1);
    PostEffects::ShowDamage(0.3f, 1);  // a smaller hit does not lower what shows
    f.engine.Run(0.2f, 0.01f);
    EXPECT_NEAR(post().damage, 0.4f, 0.03f);
    f.engine.Run(1, 0.01f);
    EXPECT_EQ(post().damage, 0);

    PostEffects::ShowDamage(1);
    PostEffects::UseAimBlur(true);
    // Both effects are asked for just before the scene changes, so the requests must not carry
    // over into the next scene.
    f.engine.Scenes().CreateEmpty("Next");
    f.Frame();
    EXPECT_EQ(post().damage, 0) << "a new scene starts clear";
    EXPECT_EQ(post().aimBlur, 0);
}

TEST(PostEffectsTest, QualityAndSettingsPickTheSetAndOnlyWhatShowsRuns) {
    using namespace eng;
    RenderSettings s;
    struct Case {
        RenderQuality quality;
        int bits;
    };
    const Case cases[] = {
        {RenderQuality::Low, kPostDamage},
        {RenderQuality::Medium, kPostDamage | kPostVignette | kPostGrain | kPostAimBlur},
        {RenderQuality::High, kPostDamage | kPostVignette | kPostGrain | kPostAimBlur | kPostAntiAliasing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostEffectsFor(c.quality, s), c.bits) << static_cast<int>(c.quality);
    // A strength of zero takes its bit out whatever the quality, so Low, which has damage alone,
    // is left with 0.
    s.aimBlur = 0;
    s.damageTint = 0;
    EXPECT_EQ(PostEffectsFor(RenderQuality::High, s), kPostVignette | kPostGrain | kPostAntiAliasing);
    EXPECT_EQ(PostEffectsFor(RenderQuality::Low, s), 0);

    // PostActive narrows the allowed set to what the state gives it to show; vignette, grain and
    // anti-aliasing do not depend on these two values and stay in.
    const int all = PostEffectsFor(RenderQuality::High, RenderSettings{});
    PostState idle;
    EXPECT_EQ(PostActive(all, idle), all & ~(kPostAimBlur | kPostDamage)) << "nothing to show";
    PostState aiming;
    aiming.aimBlur = 0.5f;
    aiming.damage = 0.1f;
    EXPECT_EQ(PostActive(all, aiming), all);
    EXPECT_EQ(PostActive(PostEffectsFor(RenderQuality::Low, RenderSettings{}), idle), 0)
        << "low quality unhurt draws no post pass at all";
}

}  // namespace
