/*
 * Runs saving, loading, restarting and quitting as a question followed by an action. SaveAndNotify
 * and LoadAndNotify pack the request into a function object, which either goes to a yes/no box as
 * its callback or is called at once with IDYES, so both routes share the same code. That object
 * does the work, reports the result to the caller's callback and then plays the failure sound or
 * calls the script hook and shows the outcome box. Restart and quit follow the same pattern with
 * lambdas. Nothing is returned from the question itself, so code that depends on the outcome
 * belongs in the callbacks.
 */
#include "system/menus/save_notify.h"

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/window_procedure.h"
#include "base/message_table.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_voice.h"
#include "system/menus/expected_format.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_sounds.h"
#include "system/menus/menu_texts.h"
#include "system/menus/messagebox.h"
#include "system/menus/slot_panel.h"
#include "system/saves/save_game.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::uint32_t kOverwriteQuestion = 1;
constexpr std::uint32_t kSavedText = 2;
constexpr std::uint32_t kSaveFailedText = 3;
constexpr std::uint32_t kLoadQuestion = 31;
constexpr std::uint32_t kLoadedText = 32;
constexpr std::uint32_t kLoadFailedText = 33;
constexpr std::uint32_t kInheritQuestion = 60;
constexpr std::uint32_t kRestartQuestion = 7;
constexpr std::uint32_t kQuitQuestion = 8;
constexpr std::uint16_t kLoadFailedCommand = 41036;
constexpr UINT kQuitAfterDelayMessage = 1036;
constexpr UINT kQuitRequestMessage = 1034;

// Guards the record lookup and the command derivation, since callers may pass a slot outside the
// table.
bool SlotInRange(int slot) { return slot >= 0 && slot < saves::slot_count; }

// The record of a slot of the own folder; an empty one outside the slots.
saves::slot_record_t RecordOf(int slot)
{
    if (!SlotInRange(slot)) return {};
    // Refreshed before reading, so the question describes the slot as it is now.
    saves::Slots().RefreshSlotRecords(false);
    return saves::Slots().Record(slot);
}

// The callback is moved into the box, which keeps it until the answer; anything it captures must
// stay valid after the caller has returned.
void Box(bool owner, const std::u16string& text, const std::u16string& caption, UINT type, box_callback_t callback)
{
    PushToplevelMenu(std::make_shared<messagebox_t>(owner, text, caption, type, std::move(callback)));
}

// Has just an OK button; `after` runs once the box is answered and may be empty.
void ShowOutcome(bool owner, std::uint32_t text, std::uint32_t caption, box_callback_t after = {})
{
    Box(owner, SaveLoadText(text), SystemText(caption), MB_OK, std::move(after));
}

// Holds the whole request by value because it may wait in a question box long after SaveAndNotify
// has returned.
struct save_process_t {
    int slot;
    int command;
    bool owner;
    int notify;
    saveload_callback_t callback;

    void operator()(int answer) const
    {
        // Any answer but Yes counts as declining, and the callback still hears of it as -1.
        if (answer != IDYES) {
            if (callback) callback(-1);
            PlayMenuSound("se002");
            return;
        }
        const int id = command != 0 ? command : saves::save_command_first + slot;
        const int result = saves::SaveGameData(id, 1);
        // The caller learns the result before an outcome box is pushed, on success and on failure
        // alike.
        if (callback) callback(result);
        if (result != 0) {
            PlayMenuSound("se003");
            ShowOutcome(owner, kSaveFailedText, kWarningCaption);
            return;
        }
        CallSystemVoiceHook("post_save", "se001");
        if (notify >= 0) ShowOutcome(owner, kSavedText, kInformationCaption);
    }
};

// The loading counterpart of save_process_t, also held by value until the answer. `inherit` is
// handed on to LoadGameData.
struct load_process_t {
    bool inherit;
    int slot;
    int command;
    bool owner;
    int notify;
    saveload_callback_t callback;

    void operator()(int answer) const
    {
        if (answer != IDYES) {
            if (callback) callback(-1);
            PlayMenuSound("se002");
            return;
        }
        const int id = command != 0 ? command : saves::load_command_first + slot;
        const int result = saves::LoadGameData(inherit, id, false);
        // Done for save_data_invalid as well as for success, and before the callback, so the
        // callback already finds the caller marked as closed.
        if (result == saves::save_ok || result == saves::save_data_invalid) SetCallerClosed();
        if (callback) callback(result);
        if (result != 0) {
            PlayMenuSound("se003");
            ShowOutcome(owner, kLoadFailedText, kWarningCaption, [](int) {
                // The command is posted from the box's callback, so it follows the player's
                // acknowledgement of the failure. Posting queues it for the main window instead of
                // running it inside the callback.
                win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(kLoadFailedCommand, 0), 0);
            });
            return;
        }
        CallSystemVoiceHook("post_load", nullptr);
        if (notify > 0) ShowOutcome(owner, kLoadedText, kInformationCaption);
    }
};

int SaveCommandOf(int slot) { return SlotInRange(slot) ? saves::save_command_first + slot : 0; }
int LoadCommandOf(int slot) { return SlotInRange(slot) ? saves::load_command_first + slot : 0; }

}  // namespace

void SaveAndNotify(int slot, int command, bool owner, int ask, int notify, bool, saveload_callback_t callback)
{
    const save_process_t process{slot, command != 0 ? command : SaveCommandOf(slot), owner, notify, std::move(callback)};
    const saves::slot_record_t record = RecordOf(slot);
    // Asks just for an occupied slot below first_auto_slot; the slots from there up are
    // overwritten without a question. A free slot, or a negative ask, also goes straight to
    // saving.
    if (ask >= 0 && slot >= 0 && slot < saves::first_auto_slot && saves::SlotOccupied(record)) {
        CallSystemVoiceHook("pre_save", nullptr);
        PlayMenuSound("se001");
        // A slot can be occupied by a save that could not be read. It has no usable caption, so
        // the question shows the unreadable message in its place.
        const std::u16string old =
            record.exists ? CaptionOf(record.header) : SaveLoadText(saves::unreadable_slot_message);
        // The arguments fill the text in this order: caption of the new save, displayed slot
        // number, description of the old save. With a number base of 1, slot 4 is shown as 5.
        const std::u16string text = FillExpected(SaveLoadText(kOverwriteQuestion),
                                                 {CaptionOf(saves::RegularSavePoint().header),
                                                  slot + saves::Slots().save_number_base, old});
        // The box gets its own copy of process, so returning here leaves the pending save intact.
        Box(owner, text, GetProductTitle(), MB_YESNO, process);
        return;
    }
    CallSystemVoiceHook("pre_save_no_ask", nullptr);
    process(IDYES);
}

void LoadAndNotify(int slot, int command, bool owner, int ask, int notify, bool, saveload_callback_t callback,
                   load_and_notify_t options)
{
    const load_process_t process{options.inherit,
                                 slot,
                                 command != 0 ? command : LoadCommandOf(slot),
                                 owner,
                                 notify,
                                 std::move(callback)};
    // Slots from first_auto_slot up load without a question, whatever ask says.
    if (ask < 0 || slot >= saves::first_auto_slot) {
        CallSystemVoiceHook("pre_load_no_ask", nullptr);
        process(IDYES);
        return;
    }
    // When inheriting, no slot record is read, and the question below is filled with an empty
    // text.
    const saves::slot_record_t record = options.inherit ? saves::slot_record_t{} : RecordOf(slot);
    CallSystemVoiceHook("pre_load", nullptr);
    PlayMenuSound("se001");
    const std::u16string text = options.inherit
                                    ? FillExpected(SaveLoadText(kInheritQuestion), {std::u16string()})
                                    : FillExpected(SaveLoadText(kLoadQuestion),
                                                   {record.exists ? CaptionOf(record.header) : std::u16string()});
    Box(owner, text, GetProductTitle(), MB_YESNO, process);
}

// The tables map a window menu command to its slot, saves being looked up first. True means that a
// load was handed on: it is returned even if the question is still open or the player later
// declines. An unknown command gives the failure sound and false.
bool HandleSaveLoadCommand(int command, int ask, int notify)
{
    if (const auto save = saves::SaveCommandSlots().find(command); save != saves::SaveCommandSlots().end()) {
        SaveAndNotify(save->second, command, false, ask, notify, true, {});
        return false;
    }
    if (const auto load = saves::LoadCommandSlots().find(command); load != saves::LoadCommandSlots().end()) {
        LoadAndNotify(load->second, command, false, ask, notify, true, {}, {});
        return true;
    }
    PlayMenuSound("se003");
    return false;
}

void AskRestart()
{
    CallSystemVoiceHook("pre_restart", nullptr);
    PlayMenuSound("se001");
    // Declining leaves everything as it was. On Yes the caller is marked closed before the scene
    // restarts, and the hook comes last.
    Box(IsFlaggedMenuOpen(), SystemText(kRestartQuestion), GetProductTitle(), MB_YESNO, [](int answer) {
        if (answer != IDYES) return;
        SetCallerClosed();
        RestartScene();
        CallSystemVoiceHook("post_restart", "se001");
    });
}

void AskQuit()
{
    // A repeated request while the question is open is ignored, so quit boxes do not pile up.
    if (IsQuitQuestionOpen()) return;
    CallSystemVoiceHook("pre_quit", "se001");
    PushToplevelMenu(std::make_shared<end_messagebox_t>(
        IsFlaggedMenuOpen(), SystemText(kQuitQuestion), GetProductTitle(), MB_YESNO, [](int answer) {
            if (answer != IDYES) return;
            if (CallSystemVoiceHook("post_quit", "se001")) {
                // The voice time is scaled by 1000 for the message: 2.5 becomes 2500. This message
                // is posted just when the hook reports true, ahead of the quit request, which is
                // posted either way.
                const auto delay = static_cast<WPARAM>(GetVoiceTime({}) * 1000.0);
                win::PostMessage(mainWindow, kQuitAfterDelayMessage, delay, 1);
            }
            SetCallerClosed();
            win::PostMessage(mainWindow, kQuitRequestMessage, 0, 0);
        }));
}

}  // namespace rothmel::sysmenu
