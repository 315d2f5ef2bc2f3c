/*
 * Paints a figure from back to front: shadow, outline round the whole body, parts in list order,
 * then details. Draw runs each tone's gradient over the full picture height, so parts of one tone
 * match wherever they share a row.
 */
#include "Style.h"

namespace picgen {

Paint Style::Fill(Tone tone, float top, float bottom) {
    auto ramp = [&](Color a, Color b) { return Paint::Linear({0, top}, {0, bottom}, a, b); };
    switch (tone) {
        case Tone::Bone:
            return ramp(kBone, kBoneShade);
        case Tone::Accent:
            return ramp(kAccent, kAccentShade);
        case Tone::Blood:
            return ramp(kBlood, kBloodShade);
        case Tone::Glass:
            return ramp(kGlass, Mix(kGlass, kAccent, 0.6f));
        case Tone::Shade:
            return ramp(kBoneShade, Mix(kBoneShade, kInk, 0.35f));
        case Tone::Ink:
            break;
    }
    // Reached by Ink, the one tone without a gradient.
    return kInk;
}

void Style::Shadow(Picture& pic, const Shape& body, float outline) {
    pic.FillSoft(body.Grown(outline).Moved({0, outline * 0.8f}), kShadow, outline);
}

void Style::Draw(Picture& pic, const Figure& figure, float outline) {
    const Shape body = figure.Body();
    // Has to come before Grown, which would wrap the empty field in a callable that throws when
    // sampled.
    if (body.Empty()) return;
    Shadow(pic, body, outline);
    pic.Fill(body.Grown(outline), kInk);
    const float h = float(pic.Height());
    for (const Figure::Part& p : figure.parts) {
        if (p.outlined) pic.Fill(p.shape.Grown(outline * 0.45f), kInk);
        pic.Fill(p.shape, Fill(p.tone, 0, h));
    }
    if (!figure.details.Empty()) pic.Fill(figure.details, kInk);
}

}  // namespace picgen
