/*
 * Declares the interface's enumerations and, beside each, the table of names that text is matched
 * against. The enumerators carry no explicit values, so they count from 0 in declaration order,
 * and each table repeats that order. ReadNamedEnum takes a name's position as its value, so enum
 * and table have to change together. Since files may hold numbers too, a new enumerator belongs at
 * the end, where it leaves the existing numbers alone.
 */
#pragma once
#include "engine/core/NamedEnum.h"
#include "engine/render/TextAnchor.h"

namespace eng {

// The interface's enumerations; scene files name them ("Filled", in any case) or give their number.

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Wrap is 0 here and Truncate is 0 in the vertical mode, so Overflow is 1 in both.
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
// Both comes first, so Horizontal is 1 here, though it is 0 in FillMethod and GridAxis; a number
// cannot be carried from one enum to another.
enum class JoystickAxes { Both, Horizontal, Vertical };
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class SelectionTransition { None, ColorTint };

// Position equals value: Simple 0, Filled 1, Sliced 2.
template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<std::string_view, ImageType> names[] = {
        {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}, {"Sliced", ImageType::Sliced}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> names[] = {
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::pair<std::string_view, HorizontalWrapMode> names[] = {
        {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::pair<std::string_view, VerticalWrapMode> names[] = {
        {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<std::string_view, CanvasScaleMode> names[] = {
        {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
};
// The numbers run from LeftToRight 0 to TopToBottom 3, with the two horizontal directions first.
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<std::string_view, SliderDirection> names[] = {
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom}};
};
template <>
struct EnumNames<JoystickAxes> {
    static constexpr std::pair<std::string_view, JoystickAxes> names[] = {
        {"Both", JoystickAxes::Both},
        {"Horizontal", JoystickAxes::Horizontal},
        {"Vertical", JoystickAxes::Vertical}};
};
// Upper corners come before lower ones and left before right, so LowerLeft is 2.
template <>
struct EnumNames<GridCorner> {
    static constexpr std::pair<std::string_view, GridCorner> names[] = {
        {"UpperLeft", GridCorner::UpperLeft},
        {"UpperRight", GridCorner::UpperRight},
        {"LowerLeft", GridCorner::LowerLeft},
        {"LowerRight", GridCorner::LowerRight}};
};
template <>
struct EnumNames<GridAxis> {
    static constexpr std::pair<std::string_view, GridAxis> names[] = {{"Horizontal", GridAxis::Horizontal},
                                                                      {"Vertical", GridAxis::Vertical}};
};
// Flexible is 0, so a value-initialised GridConstraint fixes neither columns nor rows.
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::pair<std::string_view, GridConstraint> names[] = {
        {"Flexible", GridConstraint::Flexible},
        {"FixedColumnCount", GridConstraint::FixedColumnCount},
        {"FixedRowCount", GridConstraint::FixedRowCount}};
};
template <>
struct EnumNames<SelectionTransition> {
    static constexpr std::pair<std::string_view, SelectionTransition> names[] = {
        {"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint}};
};

}  // namespace eng
