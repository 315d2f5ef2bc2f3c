#pragma once
#include <vector>

#include "Shape.h"

namespace picgen {

// The colour families a figure's parts are filled with; Style turns each into a paint.
enum class Tone { Bone, Accent, Blood, Glass, Shade, Ink };

// A symbol or item drawing made of filled parts and engraved details, designed in a 128-pixel
// frame centred on (64, 64) and placed at any size. Style draws one outline and shadow around
// all of its parts together.
struct Figure {
    struct Part {
        Shape shape;
        Tone tone = Tone::Bone;
        bool outlined = false;  // an inner ink edge, for a part that sits on another
    };
    std::vector<Part> parts;
    Shape details;

    void Add(Shape s, Tone t = Tone::Bone, bool outlined = false) {
        parts.push_back({std::move(s), t, outlined});
    }
    void Engrave(const Shape& s) { details = details | s; }
    Shape Body() const;
    Figure Placed(Vector2 centre, float scale) const;
    Figure Rotated(float deg) const;  // about the frame's centre
};

}  // namespace picgen
