// Particles on screen: a flipbook shows its frames in turn.
#include "PostWindowFixture.h"
#include "engine/render/ParticleSystem.h"

namespace {

class ParticleWindowTest : public PostWindowFixture {};

TEST_F(ParticleWindowTest, FlipbookParticleChangesFramesOverTime) {
    // Two frames side by side: red, then green (rows bottom to top, the same in both halves).
    const int w = 32, h = 16;
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four bytes a pixel, row by row: x = 16, y = 1 starts at (32 + 16) * 4 = 192, the
            // first green pixel of the second row.
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool red = x < w / 2;
            p[0] = red ? 255 : 0, p[1] = red ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    eng::GameObject& o = eng::CreateObject("Flipbook");
    o.transform().SetPosition({0, 1.5f, 0});
    // Kept inactive until the fields are set, so playOnAwake is already false when the component
    // first becomes active.
    o.SetActive(false);
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    ps.playOnAwake = false;
    ps.texture = std::make_shared<eng::Texture>(w, h, px, eng::Texture::Wrap::Clamp);
    ps.flipbookColumns = 2;
    ps.flipbookFps = 2;  // a frame every half second
    ps.startSpeed = 0;
    ps.startSize = 2;
    // Outlasts the whole test, so the same particle is in all four shots.
    ps.startLifetime = 100;
    ps.fadeOut = false;
    o.SetActive(true);
    ps.Emit(1);
    auto [x, y] = At({0, 1.5f, 0});
    struct Expect {
        float wait;
        bool red;
    };
    // Take itself adds two steps of 1/60 s, so the ages are about 0.03, 0.57, 1.1 and 1.63. At 2
    // frames a second that is frame 0, 1, 2, 3, which over two columns gives red, green, red,
    // green.
    for (const Expect e : {Expect{0, true}, Expect{0.5f, false}, Expect{0.5f, true}, Expect{0.5f, false}}) {
        engine.Run(e.wait, 0.05f);
        const EffectShot s = Take("gloamwick-flipbook.png");
        const float r = s.Mean(x, y, 6, 0), g = s.Mean(x, y, 6, 1);
        if (e.red) {
            EXPECT_GT(r, 200) << "at age " << ps.Particles()[0].age;
            EXPECT_LT(g, 30);
        } else {
            EXPECT_GT(g, 200) << "at age " << ps.Particles()[0].age;
            EXPECT_LT(r, 30);
        }
    }
}

}  // namespace
