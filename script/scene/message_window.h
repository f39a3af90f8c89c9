// The story scene's two message windows (0 the normal one at the bottom, 1 the upper one): the
// texts queued by `_text`, the window's font description, its state and the speaker name.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/fonts_by_language.h"

struct MessageWindowRecord {
    std::u16string frame_name;
    std::u16string back_name;
    FontDescription font{};
    std::uint32_t text_colour = 0xFFFFFFFF;
    bool follow_default_font = true;
    bool script_font = false;  // `_font` chose the font: the page draws with `font`
    std::int32_t state = 0;  // 0 hidden, 2 shown, others in transition
    std::vector<std::u16string> texts;
    std::int32_t page_lines = -1;  // -1: no page open
    std::u16string speaker_name;   // "*": none
};

struct MessageWindows {
    std::array<MessageWindowRecord, 2> records;
    int current = 0;
    MessageWindowRecord& Current() { return records[static_cast<std::size_t>(current)]; }
};
MessageWindows& GetMessageWindows();

// The message font size f the windows are laid out with, and trunc(f * 1.1), their line height.
std::int32_t MessageFontSize();
std::int32_t MessageLineHeight();
// The shell's message font description, its height the message font size: the player's font
// once one was handed over, else the language's proportional font.
FontDescription DefaultMessageFontDescription();
// The player's message font (face, weight, rendering hint); both windows take it at once and
// keep their own heights.
void SetMessageFont(const FontDescription& font);

void ResetMessageWindow(MessageWindowRecord& record);
// Both windows back to their start, window 0 current.
void ResetMessageWindows();

// `_text`: queues a page text in the current window.
void QueueWindowText(std::u16string_view text);
// The line a page text adds to a message record's lines: "[]" in front when the last line ends
// in a tag, so the backlog does not carry that tag's colour into it.
void AddMessageLines(std::vector<std::u16string>& lines, std::u16string_view text);
