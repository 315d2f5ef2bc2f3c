#pragma once
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace eng {

// Where content sits inside its rect (text, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class JoystickAxes { Both, Horizontal, Vertical };
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class SelectionTransition { None, ColorTint };

// Horizontal part of an anchor: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 0.5 middle, 1 top.
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

namespace detail {
// Scene files may name the value ("Filled", case-insensitive) or give its number.
bool ReadNamedEnum(const nlohmann::json& j, int& v, std::initializer_list<std::string_view> names,
                   LoadContext& ctx);
nlohmann::json WriteNamedEnum(int v, std::initializer_list<std::string_view> names);
}  // namespace detail

#define ENG_UI_ENUM_TRAITS(E, ...)                                                      \
    template <>                                                                         \
    struct FieldTraits<E> {                                                             \
        static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {             \
            int i = static_cast<int>(v);                                                \
            if (detail::ReadNamedEnum(j, i, {__VA_ARGS__}, ctx)) v = static_cast<E>(i); \
        }                                                                               \
        static nlohmann::json Write(E v) {                                              \
            return detail::WriteNamedEnum(static_cast<int>(v), {__VA_ARGS__});          \
        }                                                                               \
    }

ENG_UI_ENUM_TRAITS(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
ENG_UI_ENUM_TRAITS(ImageType, "Simple", "Filled");
ENG_UI_ENUM_TRAITS(FillMethod, "Horizontal", "Vertical", "Radial360");
ENG_UI_ENUM_TRAITS(HorizontalWrapMode, "Wrap", "Overflow");
ENG_UI_ENUM_TRAITS(VerticalWrapMode, "Truncate", "Overflow");
ENG_UI_ENUM_TRAITS(CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
ENG_UI_ENUM_TRAITS(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
ENG_UI_ENUM_TRAITS(JoystickAxes, "Both", "Horizontal", "Vertical");
ENG_UI_ENUM_TRAITS(GridCorner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
ENG_UI_ENUM_TRAITS(GridAxis, "Horizontal", "Vertical");
ENG_UI_ENUM_TRAITS(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
ENG_UI_ENUM_TRAITS(SelectionTransition, "None", "ColorTint");

#undef ENG_UI_ENUM_TRAITS

}  // namespace eng
