#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/TextAnchor.h"

namespace eng {

class Font;

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<std::string_view, TextAlignment> names[] = {
        {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
};

// Text in the world (the numbers on the chests), unlit, in the object's local x-y plane and read
// from its front (looking along its forward). One line is `characterSize` metres tall.
class TextMesh : public Component {
public:
    static void Describe(TypeBuilder<TextMesh>& d);
    TextMesh() = default;
    TextMesh(const TextMesh& other);

    std::string text;
    float characterSize = 1;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1;

    void OnEnable() override;
    void OnDisable() override;

    struct GlyphQuad {
        Vector2 min, max;      // local metres
        Vector2 uvMin, uvMax;  // atlas
    };
    // The glyphs in local space, rebuilt when the text or its layout changed.
    const std::vector<GlyphQuad>& Glyphs() const;
    const std::shared_ptr<Font>& GetFont() const;

private:
    mutable std::vector<GlyphQuad> m_Glyphs;
    mutable std::string m_BuiltText;
    mutable float m_BuiltSize = -1, m_BuiltSpacing = -1;
    mutable TextAnchor m_BuiltAnchor = TextAnchor::MiddleCenter;
    mutable TextAlignment m_BuiltAlignment = TextAlignment::Center;
    mutable std::shared_ptr<Font> m_Font;
};

}  // namespace eng
