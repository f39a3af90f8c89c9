// The GDI font description that font specifications are written in and the text renderer
// reads; field names, sizes and constant values as GDI has them.
#pragma once
#include <cstdint>

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    // In GDI a negative height gives the em height and a positive one the cell height, which
    // includes internal leading.
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    std::int32_t lfEscapement;
    std::int32_t lfOrientation;
    std::int32_t lfWeight;
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    // The low two bits hold the pitch and the high four the family, so FIXED_PITCH with FF_MODERN
    // is 0x31.
    std::uint8_t lfPitchAndFamily;
    char16_t lfFaceName[LF_FACESIZE];
};
// Five 4-byte fields, eight single bytes and 32 two-byte units make 20 + 8 + 64 = 92, with no
// padding.
static_assert(sizeof(LOGFONTW) == 92);

inline constexpr std::int32_t FW_THIN = 100;
inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr std::int32_t FW_HEAVY = 900;

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;

inline constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr std::uint8_t ANTIALIASED_QUALITY = 4;

inline constexpr std::uint8_t DEFAULT_PITCH = 0;
inline constexpr std::uint8_t FIXED_PITCH = 1;
inline constexpr std::uint8_t VARIABLE_PITCH = 2;
inline constexpr std::uint8_t FF_DONTCARE = 0x00;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
inline constexpr std::uint8_t FF_MODERN = 0x30;
