// Disguise screens: at the disguise key the game hides behind a black screen, a memo editor or
// an icon in the notification area, silenced (master volume off, music paused) and with another
// window icon and, for some kinds, another title; ending the disguise gives all of that back.
// At most one disguise exists; the main window consults it for its messages, its close
// requests, its show commands and its drawing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/win_types.h"
#include "platform/win/window_system.h"

namespace rothmel::disguise {

// The kinds of the settings "WindowDisguiseType" and "FullScreenDisguiseType"; any other
// nonzero value gives the black screen.
enum class disguise_kind_t { none = 0, black = 1, editor = 2, tray = 3 };
disguise_kind_t DisguiseKindOf(std::int32_t setting);
// The kind set for the screen mode the game runs in.
disguise_kind_t KindForScreenMode();

// Texts of the questions and the editor.
inline constexpr std::uint32_t kReturnQuestion = 136;
inline constexpr std::uint32_t kQuitQuestion = 137;

class disguise_t {
public:
    // title null: the main window keeps its title. iconId 0: the default disguise icon.
    disguise_t(const char16_t* title, int iconId);
    virtual ~disguise_t();
    disguise_t(const disguise_t&) = delete;
    disguise_t& operator=(const disguise_t&) = delete;

    virtual bool CanAsk() const { return true; }
    // 1 when the player answers No, else 0. Owner null: the main window; caption and icon
    // unset: the disguise's title (else the program title) and its icon.
    virtual int ConfirmReturn(HWND owner, const std::u16string* caption, int iconId);
    virtual int ConfirmQuit(HWND owner, const std::u16string* caption, int iconId);
    virtual int AdjustShowCommand(int show) { return show; }
    virtual void OnWindowRefit() {}
    // Clears the frame to opaque black; true: present it.
    virtual bool Draw();
    // 0 swallows the main window's message, 1 passes it on.
    virtual LRESULT OnWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }

    const char16_t* title() const { return title_; }

protected:
    // The question's dialog has no icon of its own: the icon ids of the callers go unused.
    int Ask(std::uint32_t textId, HWND owner, const std::u16string* caption);

private:
    std::int32_t savedMasterVolume_ = 0;
    std::int32_t savedMusicCap_ = 10000;
    const char16_t* title_ = nullptr;
    HWND titleWindow_ = nullptr;
    std::u16string previousTitle_;
    HWND iconWindow_ = nullptr;
    std::shared_ptr<const win::window_icon_t> previousIcon_;
};

// The black screen: the game window stays, its title empty, and shows black.
class black_screen_t final : public disguise_t {
public:
    black_screen_t() : disguise_t(u"", 0) {}
};

// The current disguise, or null; the one under construction while it is made.
disguise_t* CurrentDisguise();
disguise_t* PendingDisguise();

// A disguise is current, or the screen mode's kind is not none.
bool IsDisguiseAvailable();
// Starts the screen mode's disguise, or asks to end the current one and ends it; true when one
// started (the editor: when it ran, as it runs to its end inside this call) or ended. While the
// editor runs nothing from outside ends it: false.
bool ToggleDisguise();
// Ends the current disguise at once (its objects freed, everything given back).
void EndDisguise();

namespace detail {
// Makes the disguise current (the editor's loop and the tray's construction use these).
void MakeCurrent(std::unique_ptr<disguise_t> disguise);
void SetPending(disguise_t* disguise);
// Set while the editor's own loop runs: the toggle then leaves the disguise alone.
void SetEditorRunning(bool running);
bool EditorRunning();
}  // namespace detail

}  // namespace rothmel::disguise
