// The templates of the configuration dialog, its pages and the language dialog, one per
// language index (0 English and others, 1 Japanese, 2 and 3 Chinese): the same controls and
// ids, the language's dialog font and the template texts in English or Japanese.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// Controls the configuration dialog and every page share.
inline constexpr int kTabControl = 1270;
inline constexpr int kCloseButton = 1432;

// The language index of the language the game runs in.
int LanguageIndex();

const win::dialog_template_t& ConfigDialogTemplate(int languageIndex);
const win::dialog_template_t& SoundPageTemplate(int languageIndex);
const win::dialog_template_t& MessagePageTemplate(int languageIndex);
const win::dialog_template_t& VoicePageTemplate(int languageIndex);
const win::dialog_template_t& VoiceVolumeTemplate(int languageIndex);
const win::dialog_template_t& OtherPageTemplate(int languageIndex);
const win::dialog_template_t& SystemPageTemplate(int languageIndex);
const win::dialog_template_t& LanguageDialogTemplate(int languageIndex);

// The "Min" and "Max" captions of a sound page's volume row, numbered after the row's slider, so
// that a row is hidden or moved as a whole.
inline constexpr int VolumeMinLabel(int slider) { return 0x6000 + slider; }
inline constexpr int VolumeMaxLabel(int slider) { return 0x7000 + slider; }

// The start-up launcher: its tab control, start button, manual link and hidden key tool button;
// the information page's web view and the settings page.
inline constexpr int kLauncherStartButton = 1;
inline constexpr int kLauncherKeyToolButton = 1271;
inline constexpr int kInformationView = 1297;
inline constexpr int kLauncherManualLink = 41028;
const win::dialog_template_t& LauncherTemplate(int languageIndex);
const win::dialog_template_t& InformationPageTemplate(int languageIndex);
const win::dialog_template_t& LauncherSettingsTemplate(int languageIndex);

// The start-up warning that the graphics fall short: the warning, "play anyway" and "quit".
inline constexpr int kGraphicsWarningText = 1362;
inline constexpr int kGraphicsPlayAnyway = 1436;
inline constexpr int kGraphicsQuit = 1437;
const win::dialog_template_t& GraphicsWarningTemplate(int languageIndex);

// The update download's progress: a status text, a bar (a slider the player cannot move) and
// Cancel.
inline constexpr int kUpdateStatusText = 1301;
inline constexpr int kUpdateProgressBar = 1302;
const win::dialog_template_t& UpdateProgressTemplate(int languageIndex);

// The screenshot post: the rules (later the progress note), the title and its label, the spoiler
// box and Send.
inline constexpr int kPostNoteText = 1303;
inline constexpr int kPostTitleLabel = 1304;
inline constexpr int kPostTitleEdit = 1305;
inline constexpr int kPostSpoilerBox = 1306;
inline constexpr int kPostSendButton = 1433;
const win::dialog_template_t& ScreenshotPostTemplate(int languageIndex);

}  // namespace rothmel::launcher
