// The story scene's program-wide switches and waits, and the 27 numbered system flags that
// scripts set, reset and read by number or by name.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win/win_types.h"

struct SceneStateRecord
{
    bool auto_mode = false;       // system flag 3
    bool skip_mode = false;       // system flag 23
    bool skipping = false;        // system flag 14; recomputed each update
    bool input_disabled = false;  // system flag 8
    bool skip_disabled = false;   // system flag 4
    bool click_wait = false;      // the page waits for the player
    bool page_pending = false;    // restores click wait when the player ends auto mode
    std::uint32_t auto_countdown = 0;        // milliseconds
    std::uint32_t auto_countdown_start = 0;  // 0 when none runs
    double page_wait_override = 0.0;         // seconds; 0 when none
    double strict_wait_deadline = 0.0;       // on the GetElapsedSeconds clock; 0 when none
    std::int32_t strict_wait_state = 0;      // 1 running, -1 cut short, 0 none
    double curtain_wait = 0.0;               // seconds
    std::int32_t modal_count = 0;            // link motions and link choices holding the script
    double input_pause = 0.0;                // seconds
    std::int32_t wheel_position = 0;
    double wheel_repeat_timer = 0.0;
    float window_fade_timer = 0.0f;
    bool input_lock = false;
    bool stick_latch = false;
    bool advance_again = false;
    std::int32_t pad_repeat_code = 0;
    double pad_repeat_timer = 0.0;
    bool pad_first_press = true;
    std::int32_t wheel_remainder = 0;  // kept within -119..119
    bool replaying = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> recorded_choices;
    std::int32_t page_counter = 0;
    bool restart_requested = false;  // the scene restarts from "start" after its update
    std::int32_t text_draw_x = 0x7FFFFFFF;  // the page text's origin; 0x7FFFFFFF: not set
    std::int32_t text_draw_y = 0x7FFFFFFF;
};

extern SceneStateRecord SceneState;

// Back to the start values (a game started, loaded or restarted).
void ResetSceneState();

inline constexpr int kSystemFlagCount = 27;
// Flags that keep their value when scripts reset the flags.
inline constexpr std::int32_t kSystemFlagUnchanged = -1;

struct SystemFlagInfo
{
    const char* name;                 // as the save-state dump prints it; null for none
    std::int32_t default_after_reset;  // or kSystemFlagUnchanged
    bool scripts_may_set;             // false: only its owner changes it
};

// A top-level menu (the system menu, a save or load screen, their boxes) is open over the scene.
bool TopLevelMenuOpen();

// The flag's name and default; null for a number outside 0..26.
const SystemFlagInfo* GetSystemFlagInfo(int number);
// The number of the flag with that name, or -1.
int FindSystemFlag(const char* name);

// Flag 26, "DebugMsgFlag": the debug log switch. Scripts' debug messages and the commands'
// error reports are written only while it is set.
inline constexpr int kDebugMsgFlag = 26;

// Each flag is held where its owner keeps it: the scene state (3, 4, 8, 14, 22, 23), the
// settings (9 "AdvEffectEnable", 10 "MovieSkip", 15 "MsgSkipLowCancel"), the debug log switch
// (26) and, for the rest, this record.
// The flag's value; 0 for a number outside 0..26. Flag 22 is 1 while the strict-wait state is -1.
std::int32_t GetSystemFlag(int number);
// Stores the value where the flag's owner keeps it; flag 22 is derived and takes nothing. The
// effects a script's setting has (skip mode, the backlog ...) belong to the caller.
void StoreSystemFlag(int number, std::int32_t value);
// The flag back to its default after a reset; flags without one keep their value, and
// flag 22 ends a cut-short strict wait (state 0).
void ResetSystemFlag(int number);
