// The game's screen effects on screen: the aim blur softens the edges of the view and leaves its
// middle sharp; the damage tint reddens the view, most at the edges; each can be switched off.
#include "PostWindowFixture.h"
#include "engine/render/PostEffects.h"

namespace {

class PostWindowTest : public PostWindowFixture {
protected:
    // A wall of fine black and white stripes filling the view.
    void StripedWall() {
        const int w = 64, h = 4;
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = (x / 4) % 2 ? 255 : 0;
                p[3] = 255;
            }
        eng::GameObject& wall = Box("Wall", {0, 1.5f, 4}, {30, 20, 0.2f});
        auto m = wall.GetComponent<eng::MeshRenderer>()->SharedMaterial();
        m->mainTexture = std::make_shared<eng::Texture>(w, h, px, eng::Texture::Wrap::Repeat,
                                                        eng::Texture::Filter::Nearest);
        m->color = {1, 1, 1, 1};
        m->tiling = {40, 40};
        Render().Settings().ambientColor = {0.9f, 0.9f, 0.9f, 1};
        Render().Settings().antiAliasing = false;
    }
};

TEST_F(PostWindowTest, AimBlurSoftensTheEdgesAndLeavesTheMiddle) {
    StripedWall();
    const EffectShot plain = Take("gloamwick-aim-plain.png");
    const int cx = plain.w / 2, cy = plain.h / 2;
    eng::PostEffects::UseAimBlur(true);
    engine.Run(eng::PostEffects::kAimBlurFade * 2, 0.02f);
    const EffectShot aiming = Take("gloamwick-aim-on.png");
    EXPECT_GT(plain.Roughness(100, cy, 20), 20) << "the stripes show";
    EXPECT_LT(aiming.Roughness(100, cy, 20), plain.Roughness(100, cy, 20) * 0.6f) << "the edge blurs";
    EXPECT_GT(aiming.Roughness(cx, cy, 10), plain.Roughness(cx, cy, 10) * 0.9f) << "the middle stays sharp";

    // Off in the scene's settings, or at low quality: no blur though the item still aims.
    struct Case {
        const char* what;
        float strength;
        int quality;
    };
    for (const Case c : {Case{"strength 0", 0, 2}, Case{"low quality", 1, 0}}) {
        Render().Settings().aimBlur = c.strength;
        eng::Settings::SetInt("quality", c.quality);
        EXPECT_GT(Take("gloamwick-aim-off.png").Roughness(100, cy, 20), plain.Roughness(100, cy, 20) * 0.9f)
            << c.what;
    }
}

TEST_F(PostWindowTest, DamageTintReddensTheViewMostAtTheEdges) {
    Box("Wall", {0, 1.5f, 4}, {30, 20, 0.2f});
    Render().Settings().ambientColor = {0.7f, 0.7f, 0.7f, 1};
    const EffectShot plain = Take("gloamwick-hurt-plain.png");
    const int cx = plain.w / 2, cy = plain.h / 2;
    auto redness = [](const EffectShot& s, int x, int y) { return s.Mean(x, y, 6, 0) - s.Mean(x, y, 6, 1); };
    EXPECT_LT(std::abs(redness(plain, 40, 40)), 3) << "grey to start with";
    for (int quality : {2, 0}) {
        eng::Settings::SetInt("quality", quality);
        eng::PostEffects::ShowDamage(1, 0);  // no fading while measured
        const EffectShot hurt = Take("gloamwick-hurt.png");
        EXPECT_GT(redness(hurt, 40, 40), 60) << "quality " << quality << ": the corner";
        EXPECT_GT(redness(hurt, cx, cy), 5) << "quality " << quality << ": a little over the middle";
        EXPECT_GT(redness(hurt, 40, 40), redness(hurt, cx, cy) * 1.5f) << "quality " << quality;
    }
    Render().Settings().damageTint = 0;
    EXPECT_LT(std::abs(redness(Take("gloamwick-hurt-off.png"), 40, 40)), 3) << "switched off";
}

}  // namespace
