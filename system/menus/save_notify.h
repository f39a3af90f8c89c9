// Saving and loading a slot at the player's request: the questions before a save is overwritten
// or the game replaced, the script hooks around them, the outcome message and the completion
// callback; the questions before returning to the title and quitting.
#pragma once
#include <functional>

namespace rothmel::sysmenu {

// -1 the player declined; 0 success; else the failure code of saving or loading.
using saveload_result_t = int;
using saveload_callback_t = std::function<void(saveload_result_t)>;

struct load_and_notify_t {
    int language_code = 0;
    bool inherit = false;
};

// command 0: derived from the slot. ask < 0 never asks; notify < 0 shows no success box.
void SaveAndNotify(int slot, int command, bool owner, int ask, int notify, bool reserved, saveload_callback_t callback);
void LoadAndNotify(int slot, int command, bool owner, int ask, int notify, bool reserved, saveload_callback_t callback,
                   load_and_notify_t options);
// A save or load item of the window menu; true when it started a load.
bool HandleSaveLoadCommand(int command, int ask, int notify);
void AskRestart();
void AskQuit();

}  // namespace rothmel::sysmenu
