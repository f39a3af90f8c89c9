/*
 * Lets a script ask the player for a line of text in a modal dialog and fetch the answer later.
 * ScriptInputText keeps the shared request that RequestTextInput returns; RunTextInputDialog shows
 * the dialog for a request, and InputTextDialogProc fills the controls from it and writes the
 * confirmed text back. ScriptInputedText then takes the request and reports the result. Apart from
 * the kept request, the steps share no state but the INPUTTEXTINFO itself.
 */
#include "script/host/text_input.h"

#include <array>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/shell_services.h"
#include "base/language_record.h"
#include "platform/win/window_system.h"
#include "script/host/global_functions.h"
#include "script/host/lua_host.h"
#include "script/host/script_text.h"

namespace win = rothmel::win;

namespace {

// The last keyboard message (WM_UNICHAR): the flush removes WM_KEYDOWN up to it.
constexpr UINT kLastKeyboardMessage = 0x0109;

// The request `_input_text` made last, until `_inputed_text` takes it.
std::shared_ptr<INPUTTEXTINFO> pendingRequest;

// The layout is the same for each font. The two buttons are 48 wide with 6 between them, so
// together they span 72 to 174 and are centred on 123, half the dialog's width.
win::dialog_template_t MakeTemplate(std::u16string font)
{
    using win::control_kind_t;
    win::dialog_template_t dialog;
    dialog.font = std::move(font);
    dialog.font_size = 11;
    dialog.width = 246;
    dialog.height = 58;
    dialog.controls = {
        {kTextInputPromptId, control_kind_t::static_text, u"", RECT{6, 6, 240, 18}, win::SS_CENTER},
        {kTextInputEditId, control_kind_t::edit, u"", RECT{6, 20, 240, 34},
         win::ES_CENTER | win::ES_AUTOHSCROLL},
        {-1, control_kind_t::static_text, u"", RECT{8, 38, 16, 46}, 0},
        {IDOK, control_kind_t::button, u"OK", RECT{72, 40, 120, 52}, win::BS_DEFPUSHBUTTON},
        {IDCANCEL, control_kind_t::button, u"\u30AD\u30E3\u30F3\u30BB\u30EB", RECT{126, 40, 174, 52}, 0},
    };
    return dialog;
}

// Centres the dialog over the main window's client area, keeping its size.
void CentreOverMainWindow(HWND dialog)
{
    RECT client{};
    RECT own{};
    // Without a main window, or when a rectangle can't be read, the dialog stays where it was
    // first placed.
    if (!mainWindow || !win::GetClientRect(mainWindow, client) || !win::GetDialogRect(dialog, own))
        return;
    POINT origin{client.left, client.top};
    if (!win::ClientToScreen(mainWindow, origin))
        return;
    // A 400 by 120 dialog over a 1280 by 720 client area at screen point (100, 50) goes to (540,
    // 350). A dialog larger than the client area gets a negative offset and sticks out evenly on
    // both sides.
    win::MoveDialog(dialog, origin.x + (RectWidth(client) - RectWidth(own)) / 2,
                    origin.y + (RectHeight(client) - RectHeight(own)) / 2);
}

LRESULT InitDialog(HWND dialog, INPUTTEXTINFO* request)
{
    // Confirm finds the request through this pointer. With a null request the dialog still opens,
    // but OK only beeps.
    win::SetDialogUserData(dialog, reinterpret_cast<LPARAM>(request));
    win::SetDialogTitle(dialog, GetProductTitle());
    if (request) {
        win::SetDlgItemText(dialog, kTextInputPromptId, request->firstText);
        win::SetDlgItemText(dialog, kTextInputEditId, request->secondText);
        // A maximum of 0 sends no limit, so the edit control keeps its own.
        if (request->maxLength != 0)
            win::SendDlgItemMessage(dialog, kTextInputEditId, win::EM_LIMITTEXT,
                                    static_cast<WPARAM>(request->maxLength), 0);
        // Marks the request as unconfirmed. Confirm is the one step here that sets it to 1, so
        // cancelling leaves 0.
        request->reserved = 0;
        request->state = 2;
    }
    CentreOverMainWindow(dialog);
    return 1;
}

LRESULT Confirm(HWND dialog)
{
    auto* request = reinterpret_cast<INPUTTEXTINFO*>(win::GetDialogUserData(dialog));
    if (!request || !win::GetDlgItem(dialog, kTextInputEditId)) {
        win::MessageBeep(win::MB_ICONHAND);
        return 1;
    }
    // Read before EndDialog, while the control still exists. It replaces the initial text in the
    // same field, so after a cancel the field still holds the text the script passed in.
    request->secondText = win::GetDlgItemText(dialog, kTextInputEditId);
    request->reserved = 1;
    win::EndDialog(dialog, IDOK);
    return 1;
}

// Drops the keys typed before the dialog, so that none of them lands in it or in the game.
void FlushKeyboardMessages()
{
    MSG message{};
    while (win::PeekMessage(message, nullptr, WM_KEYDOWN, kLastKeyboardMessage, PM_REMOVE)) {
    }
}

}  // namespace

// The templates are built on the first call and live until the program ends, so the reference may
// be kept. An index such as -1 or 4 gives the first one.
const win::dialog_template_t& TextInputDialogTemplate(int languageIndex)
{
    static const std::array<win::dialog_template_t, 4> templates = {
        MakeTemplate(u"Segoe UI"), MakeTemplate(u"Meiryo UI"), MakeTemplate(u"Microsoft YaHei UI"),
        MakeTemplate(u"Microsoft JhengHei UI")};
    return templates[languageIndex >= 0 && languageIndex < 4 ? languageIndex : 0];
}

LRESULT InputTextDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG)
        return InitDialog(dialog, reinterpret_cast<INPUTTEXTINFO*>(lParam));
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case IDOK: return Confirm(dialog);
    case IDCANCEL: win::EndDialog(dialog, IDCANCEL); return 1;
    default: return 0;
    }
}

void RunTextInputDialog(LPARAM requestSlot)
{
    auto* slot = reinterpret_cast<std::shared_ptr<INPUTTEXTINFO>*>(requestSlot);
    if (!slot || !*slot)
        return;
    // This copy shares ownership for as long as the modal dialog runs. The dialog holds just a raw
    // pointer, which would dangle if the other owners let go of the request meanwhile.
    const std::shared_ptr<INPUTTEXTINFO> request = *slot;
    win::DialogBoxParam(TextInputDialogTemplate(GetLocalizeInfo().resourceSet), mainWindow,
                        InputTextDialogProc, reinterpret_cast<LPARAM>(request.get()));
}

int ScriptInputText(lua_State* L)
{
    // lua_isstring also accepts numbers; a missing argument or another type becomes empty text.
    const char* prompt = lua_isstring(L, 1) ? lua_tostring(L, 1) : "";
    const char* text = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
    const std::u16string widePrompt = ThreadToWide(prompt);
    const std::u16string wideText = ThreadToWide(text);
    // The stack is cleared only after both conversions, because the char pointers belong to Lua
    // strings that the stack keeps alive.
    lua_settop(L, 0);
    FlushKeyboardMessages();
    rothmel::app::CallIf(rothmel::app::ShellServices().devices.reset_state, dialogBoxNesting > 0);
    // Replaces an earlier request that no script has taken.
    pendingRequest = RequestTextInput(widePrompt, wideText);
    return 0;
}

// Returns -2 alone when no request is kept, otherwise 1 (confirmed) or 0 (not confirmed) followed
// by the text. Taking the request empties the slot, so a second call in a row gives -2.
int ScriptInputedText(lua_State* L)
{
    lua_settop(L, 0);
    const std::shared_ptr<INPUTTEXTINFO> request = std::move(pendingRequest);
    pendingRequest.reset();
    if (!request) {
        lua_pushinteger(L, -2);
        return 1;
    }
    lua_pushinteger(L, request->reserved ? 1 : 0);
    PushWideString(L, request->secondText.c_str(), static_cast<int>(request->secondText.size()));
    return 2;
}
