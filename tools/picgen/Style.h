#pragma once
#include "Figure.h"
#include "Picture.h"

namespace picgen {

// The house look: pale off-white symbols with a dark outline and a soft shadow, one muted
// accent (old brass) and a dried-blood red, so that every picture reads on a dark scene.
class Style {
public:
    static constexpr Color kInk{0.055f, 0.05f, 0.047f, 1};
    static constexpr Color kBone{0.95f, 0.92f, 0.85f, 1};
    static constexpr Color kBoneShade{0.72f, 0.68f, 0.61f, 1};
    static constexpr Color kAccent{0.84f, 0.64f, 0.34f, 1};
    static constexpr Color kAccentShade{0.56f, 0.39f, 0.18f, 1};
    static constexpr Color kBlood{0.74f, 0.15f, 0.12f, 1};
    static constexpr Color kBloodShade{0.45f, 0.07f, 0.06f, 1};
    static constexpr Color kGlass{1.0f, 0.93f, 0.66f, 1};
    static constexpr Color kShadow{0, 0, 0, 0.55f};

    // A top-lit fill of the tone, its gradient running over `top`..`bottom` (picture rows).
    static Paint Fill(Tone tone, float top, float bottom);
    // Shadow, one outline around all parts, each part's fill, then the engraved details.
    static void Draw(Picture& pic, const Figure& figure, float outline);
    // The soft shadow alone, for pictures that draw their own outline.
    static void Shadow(Picture& pic, const Shape& body, float outline);
};

}  // namespace picgen
