#pragma once

// Colours of list grids, as colour values 0x00BBGGRR (red in the low byte).
namespace GridShading {

// The selected row: red 172, green 208, blue 62.
inline constexpr int kSelectedColor = 4116652;

// The list window's step: 3 more per column.
inline constexpr int kListStep = 3;

inline constexpr int ColorValue(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}
inline constexpr int Red(int color) { return color & 0xFF; }
inline constexpr int Green(int color) { return (color >> 8) & 0xFF; }
inline constexpr int Blue(int color) { return (color >> 16) & 0xFF; }

// Rows with an even record number (the 2nd, 4th, ... row shown) are shaded.
inline constexpr bool IsShadedRow(int row)
{
    return row % 2 == 1;
}

// The shade of a grid colour in a column: the colour value minus 5 in each component
// plus `step` more per column index (328965 + column × step × 65793).
inline constexpr int ShadedColor(int color, int column, int step)
{
    const int shaded = color - (328965 + column * step * 65793);
    return shaded < 0 ? 0 : shaded;
}

} // namespace GridShading
