// The templates of the configuration dialog, its pages and the language dialog, one per
// language index (0 English and others, 1 Japanese, 2 and 3 Chinese): the same controls and
// ids, the language's dialog font and the template texts in English or Japanese.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// Controls the configuration dialog and every page share.
inline constexpr int kTabControl = 1270;
inline constexpr int kCloseButton = 1432;

const win::dialog_template_t& ConfigDialogTemplate(int languageIndex);
const win::dialog_template_t& SoundPageTemplate(int languageIndex);
const win::dialog_template_t& MessagePageTemplate(int languageIndex);
const win::dialog_template_t& VoicePageTemplate(int languageIndex);
const win::dialog_template_t& VoiceVolumeTemplate(int languageIndex);
const win::dialog_template_t& OtherPageTemplate(int languageIndex);
const win::dialog_template_t& SystemPageTemplate(int languageIndex);
const win::dialog_template_t& LanguageDialogTemplate(int languageIndex);

}  // namespace rothmel::launcher
