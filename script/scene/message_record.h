// The story scene's text state: the message on screen and the backlog of messages already read,
// and the clean-up that turns a script's text into the at most three lines the backlog shows.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fonts_by_language.h"

struct MessageRecord {
    std::u16string name;
    std::u16string face;
    std::vector<std::u16string> voices;
    FontDescription font{};
    std::vector<std::u16string> lines;
};

struct SceneTextState {
    bool backlog_showing = false;  // set by the backlog screen while it is open
    std::deque<std::unique_ptr<MessageRecord>> backlog;  // oldest first
    MessageRecord current;
};

SceneTextState& GetSceneTextState();

// Where records take their font from: the current message window's description.
void SetMessageFontSource(std::function<FontDescription()> source);

void SwapMessageRecords(MessageRecord& a, MessageRecord& b);
void ClearMessageRecord(MessageRecord& record);
// Moves the current message into the backlog unless recording is off (the backlog screen, the
// DisableRecord flag, a load replay before its saved page) or it holds nothing worth keeping; the
// current record is cleared either way.
void CommitMessageRecord(SceneTextState& state);
void PushMessageVoice(SceneTextState& state, const char16_t* voice);
// Records one message in the backlog without touching the message on screen. Null means empty.
void AddBacklogEntry(SceneTextState& state, const char16_t* text, const char16_t* name, const char16_t* voice,
                     const char16_t* face);
// The text of a `_Message` box as the backlog records it.
std::u16string MessageBoxLogText(std::u16string_view text);
// The lines the backlog shows for a script's text.
std::vector<std::u16string> BacklogLines(std::u16string_view text);
// A line without its leading and trailing blanks and bracket groups, keeping the last leading tag.
std::u16string NormaliseBacklogLine(std::u16string_view line);
void DumpSceneTextState(const SceneTextState& state);
// Empties the backlog and the current record (a scene reset).
void ResetSceneTextState(SceneTextState& state);
