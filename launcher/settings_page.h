// What every page of the configuration dialog does alike: texts by number, help texts, storing
// a value under the default rule, and the question before restoring defaults.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

using app::SystemText;

// The main settings, which the pages show and change as the player goes.
inline MainSettings& S() { return mainSettings; }

// wsprintf-style "%s", "%d" and "%c" of a system text (with a width, "%02d"), in order.
std::u16string FormatSystemText(std::uint32_t n, std::u16string_view text);
std::u16string FormatSystemNumbers(std::uint32_t n, int first, int second);
// The same for any number of values, each taking the next directive.
std::u16string FormatSystemValues(std::uint32_t n, std::initializer_list<std::u16string_view> values);

struct help_pair_t {
    int control;
    std::uint32_t text;
};
// Attaches each pair's text to its control; pairs whose control the page lacks are skipped.
void AttachHelpTexts(HWND page, std::span<const help_pair_t> pairs);

// Fits the check boxes that title a page's group boxes to their texts, so that no title is cut
// short in the page's font.
void FitGroupTitleChecks(HWND page, std::span<const int> checks);

// Stores a value unless it equals its default and none is stored yet, so that a value the player
// never moved from its default keeps following the program's default.
void StoreDword(const char16_t* section, const char16_t* name, std::int32_t value, std::int32_t defaultValue);
void StoreMainDword(const char16_t* name, std::int32_t value, std::int32_t defaultValue);
// Deletes each named value of section "main".
void DeleteMainValues(std::span<const char16_t* const> names);

// The restore question (Yes and No, No the default); true for Yes.
bool AskRestoreDefaults(HWND page);

// A number typed into an edit box: its value, or nothing when the text is no number.
bool ParseNumber(std::u16string_view text, int& value);
std::u16string NumberText(int value);

}  // namespace rothmel::launcher
