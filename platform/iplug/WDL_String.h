#pragma once
// Growable text the kit hands to display and formatting functions. Any thread; allocates as it grows.
#include <cstdarg>
#include <cstdio>
#include <string>

namespace iplug
{
class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) { Set(text); }

  void Set(const char* text) { mText = text ? text : ""; }
  void Append(const char* text)
  {
    if (text) mText += text;
  }
  void Clear() { mText.clear(); }
  // printf-style; the result is cut to at most maxLength - 1 characters, like a fixed field.
  void SetFormatted(int maxLength, const char* format, ...)
  {
    mText.clear();
    va_list args;
    va_start(args, format);
    AppendFormattedV(maxLength, format, args);
    va_end(args);
  }
  void AppendFormatted(int maxLength, const char* format, ...)
  {
    va_list args;
    va_start(args, format);
    AppendFormattedV(maxLength, format, args);
    va_end(args);
  }

  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }

private:
  void AppendFormattedV(int maxLength, const char* format, va_list args)
  {
    if (maxLength <= 1 || !format) return;
    std::string piece(static_cast<size_t>(maxLength), '\0');
    const int n = std::vsnprintf(piece.data(), piece.size(), format, args);
    if (n <= 0) return;
    piece.resize(static_cast<size_t>(n < maxLength ? n : maxLength - 1));
    mText += piece;
  }

  std::string mText;
};
} // namespace iplug
