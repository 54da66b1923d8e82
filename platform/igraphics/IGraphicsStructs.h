#pragma once
// Small records of the graphics layer: rectangles, colours, text styles, mouse modifiers and the
// enumerations the controls and the layout pass around. All plain values, usable on any thread.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace iplug::igraphics
{
class IControl;

// The kit's "no tag" and "no parameter" values.
inline constexpr int kNoTag = -1;
inline constexpr int kNoParameter = -1;
inline constexpr int kNoValIdx = -1;

// Run with the control when the user changes its value, or on every frame.
using IActionFunction = std::function<void(IControl*)>;
using IAnimationFunction = std::function<void(IControl*)>;

enum class EDirection
{
  Vertical = 0,
  Horizontal = 1
};

enum class EUIResizerMode
{
  Scale = 0, // the corner handle changes the draw scale
  Size = 1   // the corner handle would change the size in points
};

enum class ECursor
{
  ARROW,
  SIZENWSE
};

enum class EAlign
{
  Near,
  Center,
  Far
};

enum class EVAlign
{
  Top,
  Middle,
  Bottom
};

struct IRECT
{
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  static constexpr IRECT MakeXYWH(float x, float y, float w, float h) { return IRECT(x, y, x + w, y + h); }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }

  // Half-open, so two rectangles that share an edge never both contain a point.
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }

  constexpr bool Intersects(const IRECT& o) const { return L < o.R && o.L < R && T < o.B && o.T < B; }

  constexpr IRECT GetPadded(float l, float t, float r, float b) const
  {
    return IRECT(L + l, T + t, R + r, B + b);
  }

  constexpr IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }

  // A rectangle of the given size centred on this one.
  IRECT GetCentredInside(float w, float h) const
  {
    const float l = MW() - 0.5f * w, t = MH() - 0.5f * h;
    return IRECT(l, t, l + w, t + h);
  }

  constexpr bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
};

struct IColor
{
  int A = 255, R = 0, G = 0, B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  constexpr bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
};

inline constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline constexpr IColor COLOR_TRANSLUCENT(10, 0, 0, 0);
inline constexpr IColor COLOR_BLACK(255, 0, 0, 0);
inline constexpr IColor COLOR_WHITE(255, 255, 255, 255);
inline constexpr IColor COLOR_GRAY(255, 127, 127, 127);
inline constexpr IColor COLOR_LIGHT_GRAY(255, 240, 240, 240);
inline constexpr IColor COLOR_RED(255, 255, 0, 0);

inline constexpr float DEFAULT_TEXT_SIZE = 14.f;
inline constexpr const char* DEFAULT_FONT = "Roboto-Regular";

struct IText
{
  std::string mFont = DEFAULT_FONT;
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = COLOR_BLACK;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  IText() = default;
  IText(float size, const IColor& color, const char* font = DEFAULT_FONT, EAlign align = EAlign::Center,
        EVAlign valign = EVAlign::Middle)
      : mFont(font), mSize(size), mFGColor(color), mAlign(align), mVAlign(valign)
  {
  }
};

inline const IText DEFAULT_TEXT{};

// Modifier keys and buttons of a mouse event.
struct IMouseMod
{
  bool L = false, R = false, S = false, C = false, A = false;

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a)
  {
  }

  // Packed form handed to the host when it may take a press: bit 0 Shift, 1 Control, 2 Alt.
  constexpr uint32_t Packed() const { return (S ? 1u : 0u) | (C ? 2u : 0u) | (A ? 4u : 0u); }
};

template <typename T> constexpr T Clip(T x, T lo, T hi)
{
  return std::min(std::max(x, lo), hi);
}

} // namespace iplug::igraphics
