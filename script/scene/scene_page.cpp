// Message pages. The text area is placed at the name and text points of the window's frame
// layout.
#include "script/scene/scene_page.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/shell_identity.h"
#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/registry_settings.h"
#include "base/message_table.h"
#include "base/language_record.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"
#include "script/scene/main_name.h"
#include "script/scene/message_record.h"
#include "script/scene/message_tags.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_font_cache.h"
#include "script/scene/message_indicator.h"
#include "script/scene/message_text_layers.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/message_window.h"
#include "script/scene/read_records.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_control_api.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/scene/scene_voice.h"
#include "script/host/script_text.h"
#include "script/scene/text_layout.h"

namespace {

constexpr std::uint32_t kKeyEnter = 0x0D;
// The keyboard state keeps Ctrl under the key of its side, never under the generic code.
constexpr std::uint32_t kKeyLeftControl = 0xA2;
constexpr std::uint32_t kKeyRightControl = 0xA3;
constexpr std::uint32_t kKeySpace = 0x20;
constexpr std::uint32_t kKeyUp = 0x26;
constexpr std::uint32_t kKeyDown = 0x28;
constexpr int kFlagCancelLoadSkip = 20;
constexpr int kFlagDisableCtrlSkip = 24;
// The player's key assignment that skips while held.
constexpr std::int32_t kSkipAction = 6;

// One font for each of the two message windows, made on first use and dropped when its device is
// gone, its description changes or the scene is reset.
font_holder_t gFonts[2];
FontDescription gFontDescriptions[2]{};  // what each of gFonts was made for
font_holder_t gRubyFonts[2];

// Text area of a window on screen: the name line's top (a), the text's top (b) and the text's x
// in the window texture.
struct TextArea {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t textX = 0;
    std::int32_t nameX = 0;
};

// Gathers the points of one window's layout. The frame is ensured first, because the layout read
// next belongs to it.
TextArea WindowTextArea(int window)
{
    EnsureMessageFrameOf(window);
    const MessageFrameLayout& layout = GetMessageFrameLayout(window);
    const std::int32_t h = MessageLineHeight();
    const auto left = static_cast<std::int32_t>(CurrentSceneScreen().visualLeft);
    TextArea area;
    area.a = layout.name.y;
    area.b = layout.textOverridden ? layout.textOverride.y : layout.text.y;
    // An override is given in screen coordinates, so the visible left edge is taken off its x.
    // With an override at 300, the edge at 100 and a line height of 30, textX is 230; DrawPageText
    // takes the 30 off again and starts at 200.
    area.textX = (layout.textOverridden ? layout.textOverride.x - left : layout.text.x) + h;
    // The name stands at the name point, shifted as the text is.
    area.nameX = layout.name.x + h;
    return area;
}

font_holder_t MakeFont(const FontDescription& description)
{
    D3DFont* font = nullptr;
    // A creation that fails but still hands back an object has that object released. Callers then
    // get an empty holder, and the next request tries again.
    if (FAILED(D3D_CreateFont(&font, description, 0)) && font != nullptr) {
        font->Release();
        font = nullptr;
    }
    return font_holder_t(font);
}

// A font held from an earlier device lost its glyph textures when that device went (the font
// layer keeps the object, not its textures): it is dropped, to be made again on the current one.
void DropFontOfAGoneDevice(font_holder_t& font)
{
    if (font && font->shared == nullptr)
        font.reset();
}

std::int32_t MeasureRange(D3DFont* font, std::u16string_view text, const GRAPHEME::SEGMENT& range)
{
    if (font == nullptr || font->shared == nullptr || range.end <= range.start)
        return 0;
    TextSize size;
    font->shared->MeasureText(size, text.data() + range.start, text.data() + range.end, font->drawFlags, nullptr,
                              font->iconSet.get());
    return static_cast<std::int32_t>(std::lround(size.width * font->scaleX));
}

// True in the frame where the key goes down: the high bit is set now and was clear in the previous
// state. A key kept down therefore asks once.
bool KeyNewlyDown(std::uint32_t code)
{
    return diApplication != nullptr && (diApplication->keys[code] & 0x80) != 0 &&
           (diApplication->prev_keys[code] & 0x80) == 0;
}

bool RightClick()
{
    return diApplication != nullptr && (diApplication->mouse.buttons[1] & 0x80) != 0 &&
           (diApplication->prev_mouse.buttons[1] & 0x80) == 0;
}

bool LeftClick()
{
    return diApplication != nullptr && (diApplication->mouse.buttons[0] & 0x80) != 0 &&
           (diApplication->prev_mouse.buttons[0] & 0x80) == 0;
}

bool KeyHeld(std::uint32_t code)
{
    // The code can come from the player's key assignment, so 0 and values past the 256-entry key
    // table are refused. A negative assignment, cast to unsigned, is refused too.
    return diApplication != nullptr && code != 0 && code < 256 && (diApplication->keys[code] & 0x80) != 0;
}

// A Ctrl held when the script set its latch (system flag 24) does not skip until it is let go.
bool CtrlHeldForSkip()
{
    const bool held = KeyHeld(kKeyLeftControl) || KeyHeld(kKeyRightControl);
    if (GetSystemFlag(kFlagDisableCtrlSkip) == 0)
        return held;
    // The latch opens in the first call that finds both Ctrl keys up. That call still answers
    // false, so skipping needs a new press.
    if (!held)
        StoreSystemFlag(kFlagDisableCtrlSkip, 0);
    return false;
}

bool SkipRequested()
{
    // Ctrl is read before the early return, so that letting it go opens the latch even while
    // skipping or input is disabled.
    const bool ctrl = CtrlHeldForSkip();
    if (SceneState.skip_disabled || SceneState.input_disabled)
        return false;
    if (SceneState.skip_mode)
        return true;
    // Ctrl counts only while the main window is in front, since the key is often used in other
    // programs.
    if (ctrl && GetSystemFlag(kFlagCancelLoadSkip) == 0 && rothmel::win::GetForegroundWindow() == mainWindow)
        return true;
    return KeyHeld(static_cast<std::uint32_t>(KeyCustom(kSkipAction))) ||
           (diApplication != nullptr && (diApplication->pad.state.rgbButtons[2] & 0x80) != 0);
}

// The wheel turned towards the player past half a notch asks for the next page, once the repeat
// timer the backlog starts has run out.
bool WheelAdvance()
{
    const DIApplication* input = diApplication;
    return input != nullptr && rothmel::app::LauncherSettings().wheelEnable != 0 &&
           rothmel::win::GetForegroundWindow() == mainWindow && SceneState.wheel_position < -input->wheel_half &&
           SceneState.wheel_repeat_timer <= 0;
}

// clickCounts: the left click was not taken by the button bar and the cursor is in the window.
bool AdvanceRequested(bool clickCounts)
{
    // The conditions in front block every source at once: while the backlog shows or an input
    // pause runs, neither wheel, keys nor click turns the page.
    return !SceneState.input_disabled && SceneState.input_pause <= 0 && !GetSceneTextState().backlog_showing &&
           (WheelAdvance() || KeyNewlyDown(kKeyEnter) || KeyNewlyDown(kKeySpace) || KeyNewlyDown(kKeyDown) ||
            (clickCounts && LeftClick()));
}

std::int32_t WheelStep() { return diApplication != nullptr ? diApplication->wheel_step : 0; }

void RestartWheel()
{
    if (diApplication != nullptr)
        SceneState.wheel_position = diApplication->wheel_restart;
}

// A page the player ended hides the cursor unless the left button still holds it; a page that
// skipping ended hides it always.
void HideCursorAfterPage(bool byPlayer)
{
    const bool leftDown = diApplication != nullptr && (diApplication->mouse.buttons[0] & 0x80) != 0;
    if (!byPlayer || !leftDown)
        SetCursorMode(0);
}

// A strict wait holds the script until its deadline; skipping cuts a running one short, which
// the script reads as system flag 22.
bool StrictWaitOver(bool skipping)
{
    // State 1 is a running wait, -1 one that was cut short and 0 none. A deadline of 0 means there
    // is nothing to wait for, so the script passes at once.
    if (skipping) {
        SceneState.strict_wait_deadline = 0;
        if (SceneState.strict_wait_state == 1)
            SceneState.strict_wait_state = -1;
        return true;
    }
    if (SceneState.strict_wait_deadline == 0)
        return true;
    if (GetElapsedSeconds() < SceneState.strict_wait_deadline)
        return false;
    SceneState.strict_wait_deadline = 0;
    SceneState.strict_wait_state = 0;
    return true;
}

// The caller must have made the window's texture the render target with BeginWindowText, as
// StepPageCharacters does before each call.
void DrawCharacter(const PageCharacter& character)
{
    D3DFont* font = character.ruby ? RubyFont(character.window) : WindowFont(character.window);
    D3DCOLOR carried = character.colour;
    DrawTextRun(character.window, character.x, character.y, font, character.colour, &carried, character.text);
}

std::int32_t TextTop(const TextArea& area)
{
    // The window texture begins at the higher of the two points, so drawing positions inside it
    // are relative to this value. With a at 400 and b at 430 the texture starts at 400.
    return std::min(area.a, area.b);
}

void DrawSpeakerName(int window, const TextArea& area, MessageWindowRecord& record, D3DFont* font)
{
    // An asterisk means the name was already drawn on this page. It is set at the end of this
    // method, and ScriptPage clears it for the next page.
    if (record.speaker_name.empty() || record.speaker_name[0] == u'*')
        return;
    const MainNameRecord& entry = GetMainName(record.speaker_name);
    const std::u16string shown = FormatMainName(entry.format, record.speaker_name);
    if (!shown.empty()) {
        const std::int32_t width = MeasureRange(font, shown, {0, static_cast<std::int32_t>(shown.size())});
        // The product is negative and is cut towards zero: a font size of 24 gives -26.
        // Subtracting offset times that moves the name right by 26 pixels per unit of offset, and
        // half the width then centres it there.
        const auto g = static_cast<std::int32_t>(MessageFontSize() * -1.1);
        const std::int32_t x = area.nameX - entry.offset * g - width / 2;
        D3DCOLOR carried = entry.colour;
        // The name line's top in the window texture, which begins at the higher of the two points.
        DrawTextRun(window, x, area.a - TextTop(area), font, entry.colour, &carried, shown);
    }
    record.speaker_name = u"*";
}

// The indicator follows the text: it stands after the last line laid out, whether drawn at once
// or typed.
void MarkTextEnd(std::u16string_view text, std::uint32_t optionWord, const TextLayoutResult& laid, const D3DFont* font)
{
    std::int32_t lastY = 0;
    std::int32_t lineStart = 0;
    std::int32_t from = -1;
    std::int32_t to = -1;
    const auto take = [&](std::int32_t x, std::int32_t y, const GRAPHEME::SEGMENT& range) {
        // Keeps the lowest line seen so far. A larger y starts afresh; an equal y widens the line
        // to its leftmost x and to the span from its first to its last character. Runs at y 0, 40
        // and 40 thus leave the two at 40, joined.
        if (from < 0 || y > lastY) {
            lastY = y;
            lineStart = x;
            from = range.start;
            to = range.end;
        } else if (y == lastY) {
            lineStart = std::min(lineStart, x);
            from = std::min(from, range.start);
            to = std::max(to, range.end);
        }
    };
    for (const LaidRun& run : laid.runs)
        take(run.x, run.y, run.range);
    // Readings have positions of their own beside the words, so counting them would give a wrong
    // line for the indicator.
    for (const TypedPiece& piece : laid.pieces)
        if (!piece.ruby)
            take(piece.x, piece.y, piece.range);
    // Nothing was laid out, so the indicator keeps the place it had.
    if (from < 0)
        return;
    const std::u16string line = GetPlainText(
        text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), optionWord, false);
    // The font describes a half-width character; the columns count in halves of a full one.
    const std::int32_t width = font != nullptr ? 2 * font->shared->description.logfont.lfWidth : 0;
    SetClickWaitPosition(lineStart, lastY, width, HalfWidthColumns(line));
}

// A page's first text starts on a clear window: the texture and the typed characters go.
void BeginPage(int window, const TextArea& area)
{
    MessageWindowRecord& record = GetMessageWindows().records[static_cast<std::size_t>(window)];
    // EndPage leaves -1 here, which marks the page as finished. It is raised to 0 so that the
    // lines of the new page are counted from there.
    if (record.page_lines < 0)
        record.page_lines = 0;
    // Later texts of a page find a count above 0 and go below the lines already there; the clear
    // is left out for them.
    if (record.page_lines == 0) {
        ClearWindowText(window);
        ClearPageCharacters();
        BeginWindowText(window, TextTop(area));
    }
}

bool DrawPageText(int window, const TextArea& area, std::u16string_view text, D3DFont* font)
{
    MessageWindowRecord& record = GetMessageWindows().records[static_cast<std::size_t>(window)];
    PagePacing& pacing = GetPagePacing();
    // An empty text counts as drawn, so ShowPageText logs no warning, and the line count stays as
    // it is.
    if (text.empty())
        return true;
    const std::int32_t h = MessageLineHeight();
    // A draw point the script set replaces the window's own origin, axis by axis.
    const std::int32_t x0 = SceneState.text_draw_x != kTextDrawPointUnset ? SceneState.text_draw_x : area.textX - h;
    // Without a script point the text starts half a line down, plus the distance from the name to
    // the text when the name is higher. With a at 400, b at 440 and a line height of 30 that is 15
    // + 40 = 55; with the text level with the name or above it, 15.
    const std::int32_t y0 = SceneState.text_draw_y != kTextDrawPointUnset
                                ? SceneState.text_draw_y
                                : h / 2 + (area.a < area.b ? area.b - area.a : 0);
    const double delay = SkipRequested() ? 0 : PageCharacterDelay();
    // The start time is where the previous text of the page stopped typing, and the end time is
    // stored back below. Several texts of one page are therefore typed one after another, not
    // together.
    const TextLayoutResult laid = LayoutWindowText(window, text, font, x0, y0, record.page_lines, record.text_colour,
                                                   delay, pacing.next_reveal);
    D3DFont* ruby = RubyFont(window);
    const std::uint32_t optionWord = font != nullptr ? font->drawFlags : 0;
    D3DCOLOR carried = 0;
    for (const LaidRun& run : laid.runs)
        DrawTextRun(window, run.x, run.y, font, record.text_colour, &carried,
                    text.substr(static_cast<std::size_t>(run.range.start),
                                static_cast<std::size_t>(run.range.end - run.range.start)));
    for (const LaidRuby& reading : laid.ruby)
        DrawTextRun(window, reading.x, reading.y, ruby, record.text_colour, nullptr,
                    text.substr(static_cast<std::size_t>(reading.range.start),
                                static_cast<std::size_t>(reading.range.end - reading.range.start)));
    // Typed pieces are drawn in later frames by StepPageCharacters, when the text passed in may be
    // gone, so each one takes its own copy of its characters.
    for (const TypedPiece& piece : laid.pieces)
        pacing.characters.push_back(PageCharacter{
            piece.time, window, piece.x, piece.y,
            std::u16string(text.substr(static_cast<std::size_t>(piece.range.start),
                                       static_cast<std::size_t>(piece.range.end - piece.range.start))),
            piece.colour, piece.ruby});
    pacing.next_reveal = laid.endTime;
    MarkTextEnd(text, optionWord, laid, font);
    // The next text of the page is laid out below these lines.
    record.page_lines += laid.lines;
    // The reading time for auto mode adds up over the page's texts, in milliseconds. A delay of
    // 0.05, a unit of 10 and 20 characters add 0.05 * 10 * 20 * 10 = 100. The normal delay is
    // used, not the one above, so skipping does not shorten it.
    pacing.auto_wait += PageCharacterDelay() * mainSettings.MsgAutoUnit * laid.characters * 10.0;
    return true;
}

} // namespace

TextLayoutResult LayoutWindowText(int window, std::u16string_view text, D3DFont* font, std::int32_t x0,
                                  std::int32_t y0, std::int32_t linesBefore, D3DCOLOR colour, double delay,
                                  double startTime)
{
    const std::int32_t h = MessageLineHeight();
    // Without a font the layout still runs: the line height stands in for the description's height
    // and the font's own line height is 0.
    const std::int32_t descriptionHeight = font != nullptr ? font->shared->description.logfont.lfHeight : h;
    TextLayoutFrame frame = MakeTextLayoutFrame(x0, y0, MessageFontSize(), font != nullptr ? font->shared->lineHeight : 0,
                                                TextColumns(), descriptionHeight);
    // Moves the first line below the ones already on the page: two lines at an advance of 36 start
    // the text 72 pixels lower.
    frame.y0 += linesBefore * frame.lineAdvance;
    TextLayoutInput input;
    input.text = text;
    input.optionWord = font != nullptr ? font->drawFlags : 0;
    input.useRuby = mainSettings.MsgUseRuby != 0;
    input.baseColour = colour;
    input.delay = delay;
    input.startTime = startTime;
    const INTERNATIONAL::LocalizeInfoEx& language = GetLocalizeInfo();
    const char16_t* noStart = GetLocalText(SystemMessages(), 10);
    const TextLayoutRules rules{language.wrap[0], noStart ? noStart : u"", language.worddivider};
    D3DFont* ruby = RubyFont(window);
    // Words and readings are measured in the same fonts that draw them later, so the line breaks
    // fit the drawn widths.
    return LayoutText(
        input, rules, frame, [&](const GRAPHEME::SEGMENT& r) { return MeasureRange(font, text, r); },
        [&](const GRAPHEME::SEGMENT& r) { return MeasureRange(ruby, text, r); });
}

D3DFont* RubyFont(int window)
{
    font_holder_t& ruby = gRubyFonts[window & 1];
    DropFontOfAGoneDevice(ruby);
    if (!ruby) {
        // The words' own face at half their height: a face of the window record's may lack the
        // script of the language (kana in Japanese).
        FontDescription description = DefaultMessageFontDescription();
        // Half the line height, but at least 8: a line of 30 gives 15, and a line of 12 gives 8.
        description.logfont.lfHeight = std::max(8, MessageLineHeight() / 2);
        ruby = MakeFont(description);
    }
    return ruby.get();
}

// The single pacing record, shared by both windows, so their typed characters run on one clock.
// ResetScenePage puts it back to its defaults.
PagePacing& GetPagePacing()
{
    static PagePacing pacing;
    return pacing;
}

void ClearPageCharacters()
{
    PagePacing& pacing = GetPagePacing();
    // The reveal times are points on the running clock, so the characters, the clock and the next
    // reveal time must be cleared together. The delay override and the auto wait stay.
    pacing.characters.clear();
    pacing.running = 0;
    pacing.next_reveal = 0;
}

bool IsPageShown()
{
    const auto& characters = GetPagePacing().characters;
    // A negative time marks a character already drawn. With no characters at all the page counts
    // as shown.
    return std::none_of(characters.begin(), characters.end(), [](const PageCharacter& c) { return c.time >= 0; });
}

void RevealAllPageCharacters()
{
    PagePacing& pacing = GetPagePacing();
    // Makes the waiting characters due without drawing them; the next StepPageCharacters does
    // that. With the clock at 1.5, one due at 3.2 becomes due at 1.5, and one already due keeps
    // its time.
    for (PageCharacter& character : pacing.characters)
        if (character.time >= 0)
            character.time = std::min(character.time, pacing.running);
}

void StepPageCharacters(double delta)
{
    PagePacing& pacing = GetPagePacing();
    // The clock runs on even when there is nothing left to type.
    pacing.running += delta;
    if (IsPageShown())
        return;
    for (PageCharacter& character : pacing.characters) {
        if (character.time < 0 || character.time > pacing.running)
            continue;
        // If the window's texture cannot be drawn to, the loop stops and the remaining characters
        // keep their times, so the next frame tries them again.
        if (!BeginWindowText(character.window, TextTop(WindowTextArea(character.window))))
            break;
        DrawCharacter(character);
        character.time = -1;
    }
    // Takes the window texture off as render target, so that later drawing does not land in it.
    D3D_SetRenderTarget(nullptr);
}

double PageCharacterDelay()
{
    return TypewriterDelay(mainSettings.TextSpeed, GetPagePacing().delay_override);
}

FontDescription WindowFontDescription(int window)
{
    // A font set by the script is used unchanged; otherwise the default face is given the current
    // line height. This is compared on each font request, so a changed line height leads to a new
    // font.
    const MessageWindowRecord& record = GetMessageWindows().records[static_cast<std::size_t>(window & 1)];
    if (record.script_font)
        return record.font;
    FontDescription description = DefaultMessageFontDescription();
    description.logfont.lfHeight = MessageLineHeight();
    return description;
}

D3DFont* WindowFont(int window)
{
    window &= 1;
    DropFontOfAGoneDevice(gFonts[window]);
    const FontDescription description = WindowFontDescription(window);
    // Compared with what the font was asked for: the font keeps its description normalised.
    if (gFonts[window] && std::memcmp(&gFontDescriptions[window], &description, sizeof description) != 0)
        gFonts[window].reset();
    if (!gFonts[window]) {
        // If this fails the holder stays empty and the next call tries again. The pointer returned
        // below belongs to the holder and goes with it, so callers fetch it anew and do not keep
        // it.
        gFonts[window] = MakeFont(description);
        gFontDescriptions[window] = description;
    }
    return gFonts[window].get();
}

// Draws one text on the current window and adds it to the message record and to the caption for
// saves. The result is false when the window's texture could not be begun.
bool ShowPageText(std::u16string_view text)
{
    const std::u16string expanded = ExpandGlobalWords(text);
    MessageWindows& windows = GetMessageWindows();
    MessageWindowRecord& record = windows.Current();
    SceneTextState& scene = GetSceneTextState();
    if ((record.speaker_name.empty() || record.speaker_name[0] != u'*') && !scene.backlog_showing) {
        scene.current.name = record.speaker_name;
        AddMessageLines(scene.current.lines, expanded);
    }
    SaveSnapshotState& snapshot = SaveSnapshot();
    // The caption grows from text to text until a snapshot has been taken, and then starts again
    // with this text. During the replay it starts again with every text, so the last one remains.
    if (snapshot.taken || SceneState.replaying) {
        snapshot.messageCaption.clear();
        snapshot.taken = false;
    }
    snapshot.messageCaption += expanded;
    D3DFont* font = WindowFont(windows.current);
    if (font != nullptr && !scene.backlog_showing)
        scene.current.font = WindowFontDescription(windows.current);
    const TextArea area = WindowTextArea(windows.current);
    bool drawn = false;
    if (BeginWindowText(windows.current, TextTop(area))) {
        // The clear comes first, or it would wipe the name just drawn.
        BeginPage(windows.current, area);
        DrawSpeakerName(windows.current, area, record, font);
        drawn = DrawPageText(windows.current, area, expanded, font);
    }
    // Runs on the failed path as well, so the window texture does not stay the render target.
    D3D_SetRenderTarget(nullptr);
    if (!drawn) {
        DebugPrintf("%s:%s: warning. %s", "script", "_text", WideToThread(expanded).c_str());
        DumpSceneTextState(scene);
    }
    return drawn;
}

void FlushWindowTexts()
{
    MessageWindowRecord& record = GetMessageWindows().Current();
    // The texts are moved out before they are shown, so the loop does not depend on the window's
    // queue. The clear gives the moved-from vector a definite empty state.
    const std::vector<std::u16string> texts = std::move(record.texts);
    record.texts.clear();
    for (const std::u16string& text : texts)
        ShowPageText(text);
}

void EndPage()
{
    MessageWindowRecord& record = GetMessageWindows().Current();
    // The -1 makes BeginPage clear the window when the next text comes. Until then the old text
    // stays in the texture, since nothing is erased here.
    record.page_lines = -1;
    record.state = 0;
    SceneState.click_wait = false;
    // A strict wait still running when its page ends counts as cut short.
    if (SceneState.strict_wait_state == 1)
        SceneState.strict_wait_state = -1;
    SceneState.auto_countdown = 0;
    SceneState.strict_wait_deadline = 0;
    GetPagePacing().auto_wait = 0;
    CommitMessageRecord(GetSceneTextState());
}

// Draws the queued texts and sets up the wait for the reader. It does not block: UpdatePageGate
// holds the script in the following frames until EndPage has cleared click_wait.
void ScriptPage(std::int32_t page, double time, bool mark)
{
    ++SceneState.page_counter;
    if (mark) {
        const char16_t* script = GetStackScriptName(0);
        MarkPageRead(script ? script : u"", page);
    }
    // The texts must be shown before the speaker's name is cleared below, because drawing the
    // first one uses it.
    FlushWindowTexts();
    MarkSavePoint();
    GetMessageWindows().Current().speaker_name.clear();
    const bool strictRan = SceneState.strict_wait_state != 0;
    SceneState.auto_countdown = 0;
    SceneState.click_wait = true;
    SceneState.strict_wait_state = strictRan ? -1 : 0;
    SceneState.strict_wait_deadline = 0;
    SceneState.page_pending = true;
    // The moment the last character appears, one delay before the next reveal time. With 1.0 and a
    // delay of 0.05 that is 0.95 seconds, and a page time of 2 seconds then gives a countdown of
    // about 2950 milliseconds. The lower bound of 0 covers a page without typed text.
    const double last = std::max(0.0, GetPagePacing().next_reveal - PageCharacterDelay());
    const auto base = static_cast<std::uint32_t>(last * 1000);
    if (time > 0) {
        SceneState.page_wait_override = time;
        // The cap of 1e6 seconds keeps the milliseconds within 32 bits.
        SceneState.auto_countdown = base + static_cast<std::uint32_t>(std::min(time, 1e6) * 1000);
    }
    if (GetMessageWindows().Current().state != 2)
        ShowMessageWindowsNow();
}

// With a name it only reports: 0 when nothing has that name, 1 for a layer or sprite without pages
// or for a model, 2 for a layer or sprite with pages. Layers are looked up first, then sprites,
// then models. Without a name it starts a timed wait and returns 0.
std::int32_t ScriptWait(std::u16string_view name, double time, bool clearCaption)
{
    if (clearCaption) {
        SaveSnapshot().messageCaption.clear();
        SaveSnapshot().waitMark = 1;
    }
    // The time is dropped when effects are off and during the replay. The negated comparison also
    // catches NaN.
    if (mainSettings.AdvEffectEnable == 0 || SceneState.replaying || !(time > 0))
        time = 0;
    if (!name.empty()) {
        if (CLayer* layer = FindLayer(name))
            return layer->pages.empty() ? 1 : 2;
        if (CSprite* sprite = FindSprite(name))
            return sprite->pages.empty() ? 1 : 2;
        return FindModel(name) != nullptr ? 1 : 0;
    }
    // While skipping, 1 is the smallest countdown that still counts as running, and UpdatePageGate
    // ends it in its next pass. Otherwise 2.5 seconds become 2500 milliseconds.
    SceneState.auto_countdown = SkipRequested() ? 1 : static_cast<std::uint32_t>(std::min(time, 1e6) * 1000);
    return 0;
}

void ScriptFrame(std::u16string_view frame, std::u16string_view back, bool force)
{
    MessageWindowRecord& record = GetMessageWindows().Current();
    // Naming the same pair again costs nothing unless it is forced. A change of the back alone is
    // stored, but keeps the loaded frames.
    if (!force && record.frame_name == frame && record.back_name == back)
        return;
    const bool newFrame = record.frame_name != frame || force;
    record.frame_name = frame;
    record.back_name = back;
    if (newFrame)
        ReleaseMessageFrames();
}

namespace {

// Right-click on a waiting page hides the windows, a second one shows them again; in skip or
// auto mode it only ends the mode.
void ToggleWindowsByPlayer()
{
    if (!SceneState.skip_mode && !SceneState.auto_mode && SceneState.click_wait) {
        MessageWindows& windows = GetMessageWindows();
        // Each window is made current in turn for the calls that show or hide it, and the real
        // current window is put back afterwards. A hidden window without text stays hidden.
        const int current = windows.current;
        for (int window = 0; window < 2; ++window) {
            windows.current = window;
            if (windows.Current().state == 2)
                HideMessageWindows(false);
            else if (windows.Current().page_lines > 0)
                ShowMessageWindows();
        }
        windows.current = current;
        MessageModeIndicator::Show(windows.Current().state == 2);
        DebugPrintf("script: the player %s the message windows", windows.Current().state == 2 ? "shows" : "hides");
    }
    SceneState.skip_mode = false;
    SceneState.auto_mode = false;
}

}  // namespace

bool AnotherWindowActive()
{
    const HWND active = rothmel::win::GetForegroundWindow();
    // Windows can report no foreground window for a moment while the focus changes; that does not
    // count as another window.
    return active != nullptr && active != mainWindow;
}

// Runs once a frame and answers whether the script may continue. It types due characters, handles
// the player's input, which may end the page, and then goes through the waits in order; the first
// one still running returns false.
bool UpdatePageGate(double delta)
{
    // Typing comes before the input, so a press in this frame is judged by the text that is
    // visible by now.
    StepPageCharacters(delta);
    const bool skipping = SkipRequested();
    SceneState.skipping = skipping;
    if (skipping)
        SceneState.auto_mode = false;
    StepMessageWindowEffect(delta, skipping);
    POINT pointer{};
    rothmel::win::GetCursorPos(pointer);
    rothmel::win::ScreenToClient(mainWindow, pointer);
    const bool cursorInside = CursorCountsForClicks(pointer);
    UpdateButtonBarAutoHide(pointer, delta);
    // While a dialog or viewer of the program has the focus the player's input waits for the
    // main window: the frame goes straight to the script's gate.
    bool consumed = AnotherWindowActive();
    bool clickCounts = cursorInside && !consumed;
    if (!consumed) {
        UpdateMessageButtonsInput(pointer, delta, consumed, clickCounts);
        // StepCancelInput stands on the left of the || so that it runs even when the buttons have
        // already taken the input.
        consumed = StepCancelInput(pointer) || consumed;
    }
    UpdateMessageButtonsEnabled();
    AdvanceMessageFrames(delta);
    MessageModeIndicator::Update(delta);
    const bool windowUp = GetMessageWindows().Current().page_lines > 0;
    // The click is marked as consumed, so the same frame does not also turn the page.
    if (!consumed && !SceneState.input_disabled && windowUp && cursorInside && RightClick()) {
        ToggleWindowsByPlayer();
        consumed = true;
    }
    // The player's advance takes the pointer off the button bar, so the next click lands on the page.
    const bool advanceAsked = !consumed && AdvanceRequested(clickCounts);
    if (advanceAsked) {
        RestartWheel();
        MoveCursorOffButtons();
    } else if (SceneState.wheel_position > WheelStep() && SceneState.wheel_repeat_timer <= 0 &&
               rothmel::win::GetForegroundWindow() == mainWindow) {
        // A turn away from the player that nothing took does not pile up.
        RestartWheel();
    }
    if (SceneState.click_wait && !consumed && (skipping || advanceAsked)) {
        // Taken before the reveal below, so one press does one step. With hidden windows it shows
        // them; with text still typing it completes the text; with the text complete it ends the
        // page. Skipping does all of this in one frame.
        const bool shown = IsPageShown();
        if (GetMessageWindows().Current().state != 2 && !skipping) {
            ShowMessageWindows();
        } else {
            if (!shown) {
                RevealAllPageCharacters();
                // A step of 0 draws the characters just made due without moving the clock.
                StepPageCharacters(0);
            }
            if (shown || skipping) {
                EndPage();
                HideCursorAfterPage(advanceAsked);
            }
        }
    }
    // A link's animation or choice holds the script until it ends.
    if (SceneState.modal_count != 0)
        return false;
    // A frame shorter than a millisecond counts as one, or countdowns would stand still at very
    // high frame rates. A delta of 0 takes nothing off.
    const auto elapsed = delta > 0 ? std::max<std::uint32_t>(1, static_cast<std::uint32_t>(delta * 1000)) : 0u;
    if (!StepCurtainWait(delta, skipping))
        return false;
    // Auto mode lets a voice finish before its countdown runs.
    if (SceneState.auto_mode && SceneState.auto_countdown > 0) {
        if (AnyVoicePlaying())
            return false;
        StopVoices();
    }
    if (SceneState.auto_countdown > 0) {
        // A countdown of 2950 with a frame of 16 goes to 2934 and holds the script; one of 16 is
        // over in the same frame. Skipping ends it at once.
        if (!skipping && SceneState.auto_countdown > elapsed) {
            SceneState.auto_countdown -= elapsed;
            return false;
        }
        SceneState.auto_countdown = 0;
        SceneState.auto_countdown_start = 0;
        // A countdown that belonged to a page ends that page. One from a plain wait has no page to
        // end and just lets the script pass.
        if (SceneState.click_wait)
            EndPage();
    }
    if (!StrictWaitOver(skipping))
        return false;
    if (SceneState.click_wait && SceneState.auto_mode && IsPageShown()) {
        // Auto mode starts its countdown once all characters are shown, with the longer of the
        // player's interval and the page's reading time: 2000 and 100 give 2000 milliseconds.
        // Later frames run it down in the block above, which then ends the page.
        const double wait = std::max<double>(mainSettings.MsgAutoInterval, GetPagePacing().auto_wait);
        SceneState.auto_countdown = SceneState.auto_countdown_start = static_cast<std::uint32_t>(std::min(wait, 1e7));
        return false;
    }
    // The page still waits for the player, so the script stays where it is.
    if (SceneState.click_wait)
        return false;
    SaveReadMarksIfChanged();
    return true;
}

std::uint32_t WheelNotchKey(std::int32_t delta)
{
    constexpr std::int32_t kNotch = 120;
    // Turns smaller than a notch add up over the calls. A turn of -180 from rest gives one Down
    // and keeps -60, so another -60 completes the next notch. A call gives at most one key, even
    // for several notches, and 0 when none is complete.
    std::int32_t& remainder = SceneState.wheel_remainder;
    remainder += delta;
    if (remainder <= -kNotch) {
        remainder = -((-remainder) % kNotch);
        return kKeyDown;
    }
    if (remainder >= kNotch) {
        remainder %= kNotch;
        return kKeyUp;
    }
    return 0;
}

void DrawMessageWindows()
{
    MessageWindows& windows = GetMessageWindows();
    const bool multi = GetSystemFlag(19) != 0;
    // The other window is drawn first and the current one last, so the current one lies on top
    // where they overlap.
    for (int offset = 1; offset >= 0; --offset) {
        const int window = (windows.current + offset) & 1;
        const MessageWindowRecord& record = windows.records[static_cast<std::size_t>(window)];
        // Unless both windows are in use, one without text on its page is left out.
        if (!multi && record.page_lines <= 0)
            continue;
        const float ratio = SceneState.window_fade_timer / kWindowEffectSeconds;
        // State 2 grows opaque as the timer runs down, other states grow transparent. With a
        // quarter of the time left the alpha is 191 in state 2 and 63 otherwise; at 0 it is 255
        // and 0.
        const float fade = record.state == 2 ? ratio : 1.0f - ratio;
        const auto alpha = static_cast<std::uint32_t>(std::clamp((1.0f - fade) * 255.0f, 0.0f, 255.0f));
        if (alpha == 0)
            continue;
        DrawMessageWindowBackPlane(window);
        DrawMessageFrame(window, alpha);
        DrawWindowTextLayers(window, window != windows.current);
    }
    MessageModeIndicator::Refresh();
    if (windows.Current().state == 2 && windows.Current().page_lines > 0)
        MessageModeIndicator::Draw();
}

void ResetScenePage()
{
    // The textures and fonts are made again on demand, so any font pointer fetched earlier is
    // invalid after this.
    for (int window = 0; window < 2; ++window) {
        ReleaseWindowText(window);
        gFonts[window].reset();
        gRubyFonts[window].reset();
    }
    ClearFontCache();
    // This also drops characters still waiting to be typed and the delay a script has set.
    GetPagePacing() = PagePacing{};
    MessageModeIndicator::Destroy();
    ReleaseMessageWindowBacks();
    ReleaseMessageFrames();
    ResetMessageWindows();
}
