// The message font: the player's choice stored as "MessageFont" (a 92-byte LOGFONTW), else the
// language's text font, with the rendering hint the message window draws it with.
#pragma once
#include <string>
#include <string_view>

#include "base/fonts_by_language.h"

namespace rothmel::launcher {

// The record as loaded last.
const FontDescription& MessageFontRecord();
// Fills the record from the setting or the language's text font and hands it to the message
// windows.
void LoadMessageFont();
// Stores a face and weight picked by the player ("MessageFont" is deleted when they are the
// language's own), then loads the record again.
void StoreMessageFont(std::u16string_view face, int weight);
std::u16string FaceName(const LOGFONTW& font);

// The font chooser's filter: false for a style with a word from system text 214 ("italic|..."),
// split at "|", so that the message window is never offered a slanted face.
bool OfferedMessageFontStyle(std::u16string_view style);

}  // namespace rothmel::launcher
