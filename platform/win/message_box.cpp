#include "platform/win/message_box.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/win/sdl_window.h"
#include "platform/win/utf16.h"
#include "platform/win/window_system.h"

namespace rothmel::win {

int message_box_detail::EscapeAnswer(const message_box_t& box)
{
    for (auto& b : box.buttons)
        if (b.isEscape) return b.id;
    return 0;
}

namespace {

using message_box_detail::EscapeAnswer;

struct script_t {
    std::mutex lock;
    std::deque<int> answers;
    std::vector<message_box_t> shown;
};

script_t& Script()
{
    static script_t s;
    return s;
}

int ShowHeadless(const message_box_t& box)
{
    std::lock_guard lock(Script().lock);
    Script().shown.push_back(box);
    if (Script().answers.empty()) return EscapeAnswer(box);
    int answer = Script().answers.front();
    Script().answers.pop_front();
    return answer;
}

// End-to-end tests answer the real program's boxes through ROTHMEL_TEST_BOX_ANSWERS: button ids
// separated by commas, taken in order. Each box (caption, text and button labels) is then written
// to the error output instead of being shown; once the answers run out, boxes take their escape
// button.
bool AnswersFromEnvironment()
{
    static const bool scripted = [] {
        const char* list = std::getenv("ROTHMEL_TEST_BOX_ANSWERS");
        if (!list) return false;
        for (const char* p = list; *p;) {
            char* end = nullptr;
            const long id = std::strtol(p, &end, 10);
            if (end == p) break;
            PushMessageBoxAnswer(static_cast<int>(id));
            p = *end == ',' ? end + 1 : end;
        }
        return true;
    }();
    return scripted;
}

int ShowScripted(const message_box_t& box)
{
    const int answer = ShowHeadless(box);
    std::string text = Utf8FromUtf16(box.text);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    // The buttons as the player would read them, so a run can tell what the box offered.
    std::string buttons;
    for (const box_button_t& button : box.buttons) buttons += (buttons.empty() ? "" : " | ") + Utf8FromUtf16(button.label);
    std::fprintf(stderr, "message box \"%s\": %s [%s] -> %d\n", Utf8FromUtf16(box.caption).c_str(), text.c_str(),
                 buttons.c_str(), answer);
    return answer;
}

// The window system's own box, where GTK cannot open the display.
int ShowSdl(const message_box_t& box)
{
    std::vector<std::string> labels;
    labels.reserve(box.buttons.size());
    for (auto& b : box.buttons) labels.push_back(Utf8FromUtf16(b.label));
    std::vector<SDL_MessageBoxButtonData> buttons;
    // SDL lays buttons out right to left; hand them over reversed so they read in order.
    for (std::size_t i = box.buttons.size(); i-- > 0;) {
        const auto& b = box.buttons[i];
        Uint32 flags = (b.isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                       (b.isEscape ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        buttons.push_back(SDL_MessageBoxButtonData{flags, b.id, labels[i].c_str()});
    }
    std::string text = Utf8FromUtf16(box.text);
    std::string caption = Utf8FromUtf16(box.caption);
    Uint32 flags = box.icon == box_icon_t::error     ? SDL_MESSAGEBOX_ERROR
                   : box.icon == box_icon_t::warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData data{flags,
                            GetSdlWindow(box.owner),
                            caption.c_str(),
                            text.c_str(),
                            static_cast<int>(buttons.size()),
                            buttons.data(),
                            nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) return EscapeAnswer(box);
    return answer;
}

box_button_t Button(int id, const char16_t* label) { return box_button_t{id, label, false, false}; }

}  // namespace

int ShowMessageBox(const message_box_t& box)
{
    if (IsWindowSystemHeadless()) return ShowHeadless(box);
    if (AnswersFromEnvironment()) return ShowScripted(box);
    int answer = 0;
    return message_box_detail::ShowGtkMessageBox(box, answer) ? answer : ShowSdl(box);
}

message_box_t StandardMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type)
{
    message_box_t box{owner, std::u16string(text), std::u16string(caption), box_icon_t::none, {}};
    switch (type & 0xF) {
    case MB_OKCANCEL: box.buttons = {Button(IDOK, u"OK"), Button(IDCANCEL, u"Cancel")}; break;
    case MB_YESNOCANCEL:
        box.buttons = {Button(IDYES, u"Yes"), Button(IDNO, u"No"), Button(IDCANCEL, u"Cancel")};
        break;
    case MB_YESNO: box.buttons = {Button(IDYES, u"Yes"), Button(IDNO, u"No")}; break;
    case MB_RETRYCANCEL: box.buttons = {Button(IDRETRY, u"Retry"), Button(IDCANCEL, u"Cancel")}; break;
    default: box.buttons = {Button(IDOK, u"OK")}; break;
    }
    std::size_t def = (type & 0xF00) == MB_DEFBUTTON2 ? 1 : (type & 0xF00) == MB_DEFBUTTON3 ? 2 : 0;
    box.buttons[std::min(def, box.buttons.size() - 1)].isDefault = true;
    // Esc cancels where there is a Cancel button, answers No in a Yes/No box and OK alone.
    box.buttons.back().isEscape = true;
    switch (type & 0xF0) {
    case MB_ICONERROR: box.icon = box_icon_t::error; break;
    case MB_ICONWARNING: box.icon = box_icon_t::warning; break;
    case MB_ICONINFORMATION:
    case MB_ICONQUESTION: box.icon = box_icon_t::information; break;
    default: break;
    }
    return box;
}

int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type)
{
    return ShowMessageBox(StandardMessageBox(owner, text, caption, type));
}

void PushMessageBoxAnswer(int id)
{
    std::lock_guard lock(Script().lock);
    Script().answers.push_back(id);
}

std::vector<message_box_t> TakeShownMessageBoxes()
{
    std::lock_guard lock(Script().lock);
    return std::exchange(Script().shown, {});
}

}  // namespace rothmel::win
