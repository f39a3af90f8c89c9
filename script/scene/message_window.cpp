/*
 * Holds the records of the two message windows and the player's font, both in function-local
 * statics created on first use. Resets and font changes write into these records, and queued page
 * texts collect in the current one.
 */
#include "script/scene/message_window.h"

#include "app/startup.h"

#include <optional>

namespace {

std::optional<FontDescription>& PlayerFont()
{
    static std::optional<FontDescription> font;
    return font;
}

}  // namespace

MessageWindows& GetMessageWindows()
{
    static MessageWindows windows;
    return windows;
}

std::int32_t MessageFontSize()
{
    return messageFontHeight;
}

std::int32_t MessageLineHeight()
{
    // The fraction is cut off: a size of 36 gives 39.6 and so 39.
    return static_cast<std::int32_t>(MessageFontSize() * 1.1);
}

FontDescription DefaultMessageFontDescription()
{
    FontDescription description = PlayerFont() ? *PlayerFont() : GetProportionalFontSpec().records[0];
    description.logfont.lfHeight = MessageFontSize();
    return description;
}

void SetMessageFont(const FontDescription& font)
{
    PlayerFont() = font;
    for (MessageWindowRecord& record : GetMessageWindows().records) {
        // Each window's height is put back after the copy, as the handed-over font brings its own.
        const std::int32_t height = record.font.logfont.lfHeight;
        record.font = font;
        record.font.logfont.lfHeight = height;
    }
}

void ResetMessageWindow(MessageWindowRecord& record)
{
    record = MessageWindowRecord{};
    record.font = DefaultMessageFontDescription();
    record.font.logfont.lfHeight = MessageLineHeight();
}

void ResetMessageWindows()
{
    MessageWindows& windows = GetMessageWindows();
    for (MessageWindowRecord& record : windows.records)
        ResetMessageWindow(record);
    windows.current = 0;
}

void QueueWindowText(std::u16string_view text)
{
    GetMessageWindows().Current().texts.emplace_back(text);
}

void AddMessageLines(std::vector<std::u16string>& lines, std::u16string_view text)
{
    if (!lines.empty() && (text.empty() || text[0] != u'[')) {
        const std::u16string& last = lines.back();
        const std::size_t close = last.rfind(u']');
        // Looks at the last "]" anywhere in the line. After "[ff]Hi" the new text gets "[]" in
        // front; after "[ff]Hi[]" the colour is already ended and it is added unchanged.
        if (close != std::u16string::npos && close != 0 && last[close - 1] != u'[') {
            lines.push_back(u"[]" + std::u16string(text));
            return;
        }
    }
    lines.emplace_back(text);
}
