/*
 * Checks generated surface textures, periodic noise, and materials read from and written to scene
 * JSON. The texture test works on raw pixels: helpers reduce an image to a mean colour or to the
 * step between two pixels, and the test compares those sums between seams, inner columns and other
 * surfaces. The material tests go through the field traits, where failures show up in a load
 * context or a captured log, so each capture has to exist before the call it watches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Alpha is skipped, and dividing by pixel count times 255 brings each channel to 0..1. A 256x256
// image sums to at most 65536 * 255 = 16711680 per channel, which a float still holds exactly. The
// image must have at least one pixel, or the division is by zero.
Rgb Mean(const eng::Texture& t) {
    Rgb m;
    const auto& p = t.Pixels();
    for (size_t i = 0; i < p.size(); i += 4) m.r += p[i], m.g += p[i + 1], m.b += p[i + 2];
    const float n = static_cast<float>(p.size() / 4) * 255.0f;
    return {m.r / n, m.g / n, m.b / n};
}

// Average colour step between neighbouring pixels across a seam, against inside the image.
float Step(const eng::Texture& t, int x0, int y0, int x1, int y1) {
    const auto& p = t.Pixels();
    // Pixels are row by row, four bytes each, so channel c of (x, y) sits at (y * width + x) * 4 +
    // c.
    auto at = [&](int x, int y, int c) {
        return static_cast<float>(p[(static_cast<size_t>(y) * t.Width() + x) * 4 + c]);
    };
    float d = 0;
    for (int c = 0; c < 3; ++c) d += std::fabs(at(x0, y0, c) - at(x1, y1, c));
    return d;
}

TEST(MaterialTextureTest, ProceduralSurfacesTileAndDifferFromEachOther) {
    const char* names[] = {"wood", "plaster", "concrete", "metal", "fabric", "tiles"};
    std::vector<Rgb> means;
    for (const char* name : names) {
        auto t = eng::Texture::Procedural(name);
        ASSERT_TRUE(t) << name;
        ASSERT_EQ(t->Width(), 256);
        ASSERT_EQ(t->Height(), 256);
        // The comparison is of pointers: while t keeps the texture alive, a second request has to
        // return the same object.
        EXPECT_EQ(eng::Texture::Procedural(name), t) << "made once while in use";
        // Across the wrap-around seams the colour changes no more than between inner neighbours.
        const int w = t->Width(), h = t->Height();
        // Both sums cover the same 512 pixel pairs, 256 rows and 256 columns, so they compare
        // directly. The extra 200 in the limit is about 0.4 colour levels per pair and keeps
        // nearly flat surfaces from failing: an inner sum of 1000 allows a seam below 2700.
        float seam = 0, inner = 0;
        for (int i = 0; i < h; ++i) {
            seam += Step(*t, w - 1, i, 0, i);
            inner += Step(*t, w / 2 - 1, i, w / 2, i);
        }
        for (int i = 0; i < w; ++i) {
            seam += Step(*t, i, h - 1, i, 0);
            inner += Step(*t, i, h / 2 - 1, i, h / 2);
        }
        EXPECT_LT(seam, inner * 2.5f + 200) << name << " does not tile";
        means.push_back(Mean(*t));
    }
    // Six names make 15 pairs. The three channel differences must add up to more than 0.02, about
    // 5 levels of 255.
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b) {
            const float d = std::fabs(means[a].r - means[b].r) + std::fabs(means[a].g - means[b].g) +
                            std::fabs(means[a].b - means[b].b);
            EXPECT_GT(d, 0.02f) << names[a] << " looks like " << names[b];
        }
    // The means are in the order of names, so 0 is wood and 1 is plaster.
    EXPECT_GT(means[0].r, means[0].b * 1.5f) << "wood is brown";
    EXPECT_GT(means[1].r, 0.7f) << "plaster is pale";
    EXPECT_EQ(eng::Texture::Procedural("marble"), nullptr);
}

TEST(MaterialTextureTest, NoiseIsSmoothAndWraps) {
    for (float v : {0.0f, 0.37f, 0.9f}) {
        // Coordinates 0 and 1 are the same point of the repeating pattern, so noise there must
        // match for a texture to tile.
        EXPECT_NEAR(eng::ProceduralTextures::Noise(0, v, 8, 8, 5),
                    eng::ProceduralTextures::Noise(1, v, 8, 8, 5), 1e-5f);
        const float a = eng::ProceduralTextures::Noise(0.5f, v, 8, 8, 5);
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 1);
        // A step of 1e-4 may move the value by at most 0.01, which rules out jumps between
        // neighbouring samples.
        EXPECT_NEAR(eng::ProceduralTextures::Noise(0.5f + 1e-4f, v, 8, 8, 5), a, 1e-2f);
    }
}

TEST(MaterialTextureTest, MaterialFieldsFromSceneDataAndUnknownTextures) {
    eng::LoadContext ctx;
    std::shared_ptr<eng::Material> m;
    eng::FieldTraits<std::shared_ptr<eng::Material>>::Read(
        nlohmann::json::parse(R"({"name": "Floor", "color": [0.5, 0.4, 0.3, 1], "texture": "tiles",
                                  "emissionColor": [0.1, 0, 0, 1], "tiling": [4, 2], "blend": "additive",
                                  "worldMapping": true})"),
        m, ctx);
    ASSERT_TRUE(m);
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(m->name, "Floor");
    EXPECT_EQ(m->TextureName(), "tiles");
    EXPECT_EQ(m->tiling, eng::Vector2(4, 2));
    EXPECT_EQ(m->blend, eng::BlendMode::Additive);
    EXPECT_TRUE(m->worldMapping);
    const auto written = eng::FieldTraits<std::shared_ptr<eng::Material>>::Write(m);
    // Texture and blend mode go back out as the names they were read from.
    EXPECT_EQ(written["texture"], "tiles");
    EXPECT_EQ(written["blend"], "additive");

    eng::LogCapture log;
    auto plain = std::make_shared<eng::Material>();
    EXPECT_FALSE(plain->SetTexture("velvet"));
    EXPECT_FALSE(plain->mainTexture);
    EXPECT_TRUE(log.Contains("velvet"));

    // A fresh context makes the count below belong to the unknown blend mode alone; the material
    // pointer must stay empty.
    eng::LoadContext bad;
    std::shared_ptr<eng::Material> none;
    eng::FieldTraits<std::shared_ptr<eng::Material>>::Read(nlohmann::json::parse(R"({"blend": "glowing"})"),
                                                           none, bad);
    EXPECT_FALSE(none);
    EXPECT_EQ(bad.errors.size(), 1u);
}

TEST(MaterialTextureTest, CloneIsIndependent) {
    auto m = std::make_shared<eng::Material>();
    m->name = "Debris";
    m->SetTexture("concrete");
    auto c = m->Clone("Debris - Clone");
    // Changing the clone must leave the source's alpha at 1, although both point at one texture.
    c->color.a = 0.5f;
    EXPECT_EQ(c->name, "Debris - Clone");
    EXPECT_EQ(c->mainTexture, m->mainTexture) << "the texture is shared";
    EXPECT_EQ(m->color.a, 1);
}

TEST(MaterialTextureTest, TexturesRejectBadImages) {
    eng::LogCapture log;
    // A 2x2 image needs 2 * 2 * 4 = 16 bytes, and only 3 are given.
    eng::Texture t(2, 2, std::vector<std::uint8_t>(3, 0));
    EXPECT_EQ(t.Width(), 1) << "wrong byte count becomes 1x1 white";
    EXPECT_EQ(t.Pixels()[0], 255);
    const unsigned before = t.Version();
    // Here the size fits, 2 * 1 * 4 = 8 bytes, so the pixels are replaced and the version must
    // rise.
    t.SetPixels(2, 1, std::vector<std::uint8_t>(8, 7));
    EXPECT_GT(t.Version(), before);
    const char junk[] = "not a png";
    EXPECT_EQ(eng::Texture::FromMemory(junk, sizeof junk, "junk"), nullptr);
    EXPECT_EQ(eng::Texture::FromMemory(nullptr, 0, "empty"), nullptr);
    EXPECT_TRUE(log.Contains("junk"));
}

}  // namespace
