// Fonts by language: for each kind of text drawn with system fonts, the first
// installed face of the language record's list for that kind, written out as four GDI font
// descriptions (regular and bold, with and without anti-aliasing). Each set is made
// on first request and kept for the run.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_record.h"
#include "platform/fonts/logfont.h"

// One candidate face; an entry may have no face (it then reads as an empty name).
struct FontEntry {
    std::optional<std::u16string> face;
    std::int32_t weight = FW_NORMAL;

    std::u16string_view Face() const { return face ? std::u16string_view(*face) : std::u16string_view(); }
};

// A LOGFONTW and the option word for the text renderer.
struct FontDescription {
    LOGFONTW logfont;
    std::uint32_t option;
};
static_assert(sizeof(FontDescription) == 96);

// Records 0 and 1: primary face, regular and bold, anti-aliased; records 2 and 3: the
// secondary face (the primary when the secondary has none), regular and bold, not anti-aliased.
struct FontSpec {
    std::array<FontDescription, 4> records;
};

const FontSpec& GetArialFontSpec();
const FontSpec& GetMonospaceFontSpec();
const FontSpec& GetConsoleFontSpec();
const FontSpec& GetProportionalFontSpec();
const FontSpec& GetCondensedFontSpec();
// Message text: monospace when the language asks for it, else proportional.
const FontSpec& GetTextFontSpec();
// First interface font: monospace when the language asks for it, else condensed.
const FontSpec& GetUiFontSpec();
// Second interface font: condensed when the language asks for it, else proportional.
const FontSpec& GetUiPFontSpec();

FontSpec BuildFontSpec(std::uint8_t charset, std::uint8_t pitchAndFamily, std::uint32_t option,
                       const FontEntry& primary, const FontEntry& secondary);
FontSpec BuildFontSpecFromList(std::uint8_t charset, std::uint8_t pitchAndFamily, std::uint32_t option,
                               const std::vector<INTERNATIONAL::LocalizedFont>& fonts);
// The monospace fonts of a language record (its secondary face from the list drawn
// without anti-aliasing).
FontSpec BuildMonospaceFontSpec(const INTERNATIONAL::LocalizeInfoEx& info);

std::vector<FontEntry> ToFontEntries(const std::vector<INTERNATIONAL::LocalizedFont>& fonts);
// An empty list gives an entry without a face; otherwise the entry FirstInstalledFont picks.
FontEntry FirstInstalledFontEntry(const std::vector<FontEntry>& entries);
// The first entry whose family is installed, testing all but the last; the last when none is
// (a list of one is not tested). entries must not be empty.
const FontEntry& FirstInstalledFont(const std::vector<FontEntry>& entries);

// The faces of the language's "monostep" list, and pointers to them ended by a null pointer.
struct MonostepFontNames {
    std::vector<std::u16string> names;
    std::vector<const char16_t*> pointers;
};
const MonostepFontNames& GetMonostepFontNames();
