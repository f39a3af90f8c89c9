// Start-up and shutdown: the program comes up in one fixed order on the main thread, runs the
// main loop and tears down in a fixed order. "SafetyQuit" is 1 from just before the window
// exists until the loop ended normally, so the next start can tell an unclean end.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/language_record.h"
#include "platform/win/win_types.h"

extern double uiScale;
extern RECT letterboxRect;
extern double letterboxAspect;
extern std::int32_t messageFontHeight;
extern std::uint8_t loopStarted;
extern std::uint8_t d3d9On12Available;

// Step 14: one installed language is stored as the choice; with two or more and no language
// identifier stored (missing, 0 or above 0xFFFF), the player chooses. False when the choice
// ends the program.
bool ChooseLanguage(const std::vector<INTERNATIONAL::LanguageChoice>& languages);

// uiScale, letterboxRect and letterboxAspect for a screen size.
void ComputeLetterbox(std::int32_t width, std::int32_t height);
std::int32_t MessageFontHeightFor(std::int32_t width, std::int32_t height);

// The log header's time line: local time with its offset from UTC in minutes, or UTC with "Z"
// when the offset is unknown.
std::string FormatLogTimeLine(const std::tm& time, bool haveOffset, long offsetMinutes);

// The whole program: start-up, the main loop and shutdown. The exit code is 0, or 1 when the game
// data holds no start script (the player is told which archive is damaged or missing).
int WinMain();
// Entry for main(): chooses the real window system (a display is required) and runs WinMain.
int RunGame(int argc, char** argv);
