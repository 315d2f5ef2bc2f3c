#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/LightGrid.h"

namespace {

using eng::Vector3;

bool Touch(Vector3 a, float ra, Vector3 b, float rb) {
    return glm::length(a - b) < ra + rb;
}

// Every light whose sphere meets the query's comes back, once, in ascending order; none is lost to a
// cell border, a light bigger than the grid's limit, a huge query or a negative coordinate.
TEST(LightGridTest, QueriesMissNoLightThatReaches) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60, 60), range(0.5f, 12), radius(0, 6);
    std::vector<Vector3> positions;
    std::vector<float> ranges;
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i) {
        positions.push_back({pos(rng), pos(rng) * 0.1f, pos(rng)});
        ranges.push_back(i % 50 == 0 ? 500.0f : range(rng));  // a few reach everywhere
        ids.push_back(i * 2 + 1);                             // ids need not be positions in the list
    }
    eng::LightGrid grid;
    grid.Build(positions, ranges, ids);
    std::vector<int> found;
    int checked = 0;
    for (int q = 0; q < 2000; ++q) {
        const Vector3 c{pos(rng), pos(rng) * 0.1f, pos(rng)};
        const float r = q % 100 == 0 ? 400.0f : radius(rng);
        grid.Query(c, r, found);
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "an id twice";
        for (size_t i = 0; i < ids.size(); ++i)
            if (Touch(c, r, positions[i], ranges[i])) {
                ++checked;
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), ids[i]))
                    << "light " << ids[i] << " reaches the query but was not returned";
            }
    }
    EXPECT_GT(checked, 2000);
}

TEST(LightGridTest, BadValuesDoNotLoseLights) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    eng::LightGrid grid;
    grid.Build({{0, 0, 0}, {nan, 0, 0}, {1e30f, 0, 0}, {5, 5, 5}}, {2, 3, inf, 0}, {0, 1, 2, 3});
    std::vector<int> found;
    grid.Query({0, 0, 0}, 1, found);
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), 0));
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), 1)) << "a light at NaN is kept everywhere";
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), 2)) << "an endless range reaches everything";
    grid.Query({nan, 0, 0}, 1, found);
    EXPECT_EQ(found.size(), 4u) << "a query at NaN gets every light";
}

// With many lights the renderer looks them up in the grid; what each object is lit by stays what a
// walk over every light picks: the brightest within reach.
TEST(LightGridTest, ManyLightsLightEachBoxByItsNeighbours) {
    RenderFixture f;
    f.camera->farClipPlane = 500;
    // A corridor of 60 dim lamps 4 m apart, range 3: a box under lamp k is lit by lamp k alone.
    std::vector<eng::Light*> lamps;
    for (int k = 0; k < 60; ++k)
        lamps.push_back(&f.AddLight(eng::LightType::Point, {0, 2, 4.0f * k + 5}, 3, 1));
    lamps[30]->intensity = 0;  // a dark lamp lights nothing
    std::vector<eng::MeshRenderer*> boxes;
    for (int k : {0, 17, 30, 59}) boxes.push_back(&f.Box("Box", {0, 0.5f, 4.0f * k + 5}));
    f.Frame();
    const auto& frame = f.Render().LastFrameData();
    ASSERT_GE(frame.lights.size(), 60u);
    auto litBy = [&](const eng::MeshRenderer* r) {
        std::vector<Vector3> at;
        for (const auto& d : frame.passes[0].opaque)
            if (d.model == r->transform().LocalToWorld())
                for (int i = 0; i < d.lightCount; ++i) at.push_back(frame.lights[d.lights[i]].position);
        return at;
    };
    for (int i : {0, 1, 3}) {
        const auto at = litBy(boxes[static_cast<size_t>(i)]);
        ASSERT_EQ(at.size(), 1u) << "box " << i;
        EXPECT_NEAR(at[0].z, boxes[static_cast<size_t>(i)]->transform().Position().z, 1e-4f);
    }
    EXPECT_TRUE(litBy(boxes[2]).empty()) << "under the dark lamp";
}

}  // namespace
