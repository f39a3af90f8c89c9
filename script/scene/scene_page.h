// A message page: the typewriter's timed characters, the window fonts, the page text drawn into
// the window's text layers, and the page commands `_page`, `_wait` and `_frame`.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/fonts_by_language.h"
#include "platform/gfx/d3d_types.h"
#include "script/scene/text_layout.h"

class D3DFont;

// One character (or reading character) waiting to be shown.
struct PageCharacter {
    double time = 0;  // reveal time on the page's running clock; -1 once shown
    int window = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::u16string text;
    D3DCOLOR colour = 0;
    bool ruby = false;
};

struct PagePacing {
    std::vector<PageCharacter> characters;
    double running = 0;      // seconds since the page began
    double next_reveal = 0;  // reveal time of the next character laid out
    double delay_override = -1;  // seconds per character set by the script; negative: the setting
    double auto_wait = 0;        // milliseconds the auto mode waits for this page
};
PagePacing& GetPagePacing();
void ClearPageCharacters();
// No character of the page is still waiting.
bool IsPageShown();
// Every waiting character becomes due now.
void RevealAllPageCharacters();
// Advances the page clock and draws the characters that became due.
void StepPageCharacters(double delta);

// The seconds per character the page is typed with now.
double PageCharacterDelay();
// The description a window's font is made from: the one `_font` chose, else the message font at
// the window's line height.
FontDescription WindowFontDescription(int window);
// The window's font, made on first use; null when no font can be made.
D3DFont* WindowFont(int window);
// The font of a window's readings (half the line height).
D3DFont* RubyFont(int window);
// A text laid out in lines as the window's pages are, in the font given and the window's
// reading font, from (x0, y0) after linesBefore lines: the language's line rules, readings as
// the settings say, typed out at the delay (0: drawn at once) from the start time.
TextLayoutResult LayoutWindowText(int window, std::u16string_view text, D3DFont* font, std::int32_t x0,
                                  std::int32_t y0, std::int32_t linesBefore, D3DCOLOR colour, double delay,
                                  double startTime);

// Puts one text on the current page; false when it cannot be drawn (logged).
bool ShowPageText(std::u16string_view text);
// Shows each text queued by `_text` in the current window, then empties the queue.
void FlushWindowTexts();
// The player ended the page: the window's text goes and the script may go on.
void EndPage();

void ScriptPage(std::int32_t page, double time, bool mark);
// 0 with no name (the script waits `time`) or when the name is not found, 1 for a still entry,
// 2 for one whose animation page still runs.
std::int32_t ScriptWait(std::u16string_view name, double time, bool clearCaption);
void ScriptFrame(std::u16string_view frame, std::u16string_view back, bool force);

// The page's share of the scene process's frame: advancing, the timed waits and the gate.
// True when the script may take its next step.
// A dialog or viewer of the program has the focus: the scene's input steps wait for the main window.
bool AnotherWindowActive();
bool UpdatePageGate(double delta);
// A wheel message's delta added to the wheel remainder: a whole notch towards the player gives
// the Down key (0x28), one away the Up key (0x26), else 0; the remainder keeps the rest.
std::uint32_t WheelNotchKey(std::int32_t delta);

// Draws the text layers of the windows that hold a page.
void DrawMessageWindows();
// Back to no page: texts, fonts, layers and the pacing (a scene reset).
void ResetScenePage();
