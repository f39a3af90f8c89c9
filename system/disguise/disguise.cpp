/*
 * Starts and ends disguises, with the lifetime of a disguise_t object marking how long the game
 * stays hidden. Its constructor saves the sound levels, window title and icon before replacing
 * them, and its destructor puts them back. A new object is first registered as pending, then
 * MakeCurrent hands its ownership to the registry. ToggleDisguise is the switch: it asks before
 * ending a current disguise, or else starts the kind chosen for the screen mode.
 */
#include "system/disguise/disguise.h"

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "system/disguise/disguise_icons.h"
#include "system/disguise/disguise_question.h"
#include "system/disguise/memo_editor.h"
#include "system/disguise/tray_disguise.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"

namespace rothmel::disguise {
namespace {

constexpr std::int32_t kSilence = -10000;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

struct registry_t {
    std::unique_ptr<disguise_t> current;
    // Not owned: the constructor sets it, and MakeCurrent or the destructor clears it.
    disguise_t* pending = nullptr;
    bool editorRunning = false;
};

registry_t& Registry()
{
    static registry_t registry;
    return registry;
}

// The music window takes a new cap at its next level message: send the level it plays at.
void ResendMusicLevel()
{
    if (HWND window = music_window; window != nullptr)
        win::SendMessage(window, WM_MUSIC_VOLUME, static_cast<WPARAM>(music_level.load()), 0);
}

}  // namespace

// Only 0 means no disguise; 1 and any unlisted value give the black screen.
disguise_kind_t DisguiseKindOf(std::int32_t setting)
{
    switch (setting) {
    case 0: return disguise_kind_t::none;
    case 2: return disguise_kind_t::editor;
    case 3: return disguise_kind_t::tray;
    default: return disguise_kind_t::black;
    }
}

disguise_kind_t KindForScreenMode()
{
    return DisguiseKindOf(windowedMode ? mainSettings.WindowDisguiseType : mainSettings.FullScreenDisguiseType);
}

// The old volume and cap must be read before the silencing below, or the destructor would restore
// silence. A null title leaves the window text alone, and icon id 0 selects the default icon.
disguise_t::disguise_t(const char16_t* title, int iconId) : title_(title)
{
    detail::SetPending(this);
    savedMasterVolume_ = GetSoundMasterVolume();
    savedMusicCap_ = music_cap;
    if (title != nullptr && mainWindow != nullptr) {
        // Remembering the window tells the destructor that the title was changed and where to
        // restore it, whatever mainWindow holds by then.
        titleWindow_ = mainWindow;
        previousTitle_ = win::GetWindowText(mainWindow).substr(0, 4095);
        win::SetWindowText(mainWindow, title);
    }
    if (mainWindow != nullptr) {
        iconWindow_ = mainWindow;
        previousIcon_ = win::GetWindowIcon(mainWindow);
        win::SetWindowIcon(mainWindow, DisguiseIcon(iconId == 0 ? kDisguiseIcon : iconId));
    }
    SetSoundMasterVolume(kSilence);
    music_cap = 0;
    ResendMusicLevel();
    PauseMusic(true);
}

disguise_t::~disguise_t()
{
    // The cap is restored before the level is resent, because the music window picks the cap up
    // with that message.
    music_cap = savedMusicCap_;
    ResendMusicLevel();
    SetSoundMasterVolume(savedMasterVolume_);
    PauseMusic(false);
    if (iconWindow_ != nullptr) win::SetWindowIcon(iconWindow_, previousIcon_);
    if (titleWindow_ != nullptr) win::SetWindowText(titleWindow_, previousTitle_);
    // By now the pending entry may be empty or belong to another disguise, which must stay
    // registered.
    if (PendingDisguise() == this) detail::SetPending(nullptr);
}

// Returns 1 only when the player answers No, which tells the caller to stay as it is. Other
// answers give 0, and so does a disguise that cannot ask, so the action then goes ahead without a
// question.
int disguise_t::Ask(std::uint32_t textId, HWND owner, const std::u16string* caption)
{
    if (!CanAsk()) return 0;
    const std::u16string text = app::SystemText(textId);
    std::u16string shownCaption;
    if (caption != nullptr)
        shownCaption = *caption;
    else
        shownCaption = title_ != nullptr ? std::u16string(title_) : GetProductTitle();
    // The editor asks from inside its own dialog mode.
    const bool enterDialogMode = dialogBoxMode == 0;
    if (enterDialogMode) EnableDialogBox(true);
    const int answer = AskDisguiseQuestion(owner != nullptr ? owner : mainWindow, text, shownCaption);
    // Left only if this call entered it, so a question asked from within a dialog does not end the
    // outer dialog's mode.
    if (enterDialogMode) EnableDialogBox(false);
    return answer == IDNO ? 1 : 0;
}

int disguise_t::ConfirmReturn(HWND owner, const std::u16string* caption, int)
{
    return Ask(kReturnQuestion, owner, caption);
}

int disguise_t::ConfirmQuit(HWND owner, const std::u16string* caption, int)
{
    return Ask(kQuitQuestion, owner, caption);
}

bool disguise_t::Draw()
{
    app::CallIf(app::ShellServices().graphics.clear_target, kOpaqueBlack);
    return true;
}

disguise_t* CurrentDisguise() { return Registry().current.get(); }
disguise_t* PendingDisguise() { return Registry().pending; }

// A current disguise counts even if the setting now says none, so it can still be ended.
bool IsDisguiseAvailable() { return CurrentDisguise() != nullptr || KindForScreenMode() != disguise_kind_t::none; }

// Returns false while the editor runs, when the player declines to return, or when no disguise is
// chosen. For the editor kind the result is that of RunMemoEditorDisguise.
bool ToggleDisguise()
{
    if (detail::EditorRunning()) return false;
    if (disguise_t* current = CurrentDisguise()) {
        if (current->ConfirmReturn(nullptr, nullptr, 0) != 0) return false;
        EndDisguise();
        return true;
    }
    switch (KindForScreenMode()) {
    case disguise_kind_t::none: return false;
    case disguise_kind_t::editor: return RunMemoEditorDisguise(!windowedMode);
    case disguise_kind_t::tray:
        // If the tray disguise does not start, control leaves the switch and the black screen
        // takes its place.
        if (StartTrayDisguise()) return true;
        break;
    case disguise_kind_t::black: break;
    }
    detail::MakeCurrent(std::make_unique<black_screen_t>());
    // The game stands still under a disguise: draw the black frame now.
    win::InvalidateRect(mainWindow);
    return true;
}

void EndDisguise()
{
    // Moved out of the registry first, so CurrentDisguise is already null while the destructor
    // restores the window and sound. Without a current disguise only the repaint is requested.
    std::unique_ptr<disguise_t> ending = std::move(Registry().current);
    ending.reset();
    win::InvalidateRect(mainWindow);
}

namespace detail {

void MakeCurrent(std::unique_ptr<disguise_t> disguise)
{
    Registry().current = std::move(disguise);
    Registry().pending = nullptr;
}

void SetPending(disguise_t* disguise) { Registry().pending = disguise; }
void SetEditorRunning(bool running) { Registry().editorRunning = running; }
bool EditorRunning() { return Registry().editorRunning; }

}  // namespace detail

}  // namespace rothmel::disguise
