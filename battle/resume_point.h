// The battle's save points. A game saved from the menus writes the last save point, not the live
// game: BTL_Initialized makes the floor's save point (the script running the battle and its
// label, so that a load enters that script), and after each player turn the driver refreshes its
// data once the player has control again, so a save comes back as the player last stood.
#pragma once

namespace rothmel::battle {

class system_t;

// A player turn ran: the driver stores the resume point when it next has control.
void mark_resume_point_due();
// Stores the resume point when one is due and the battle allows saving; clears the due mark.
void store_due_resume_point();
// Stores the resume point now, due or not, when the battle allows saving (a camp command changed
// the game); clears the due mark.
void store_resume_point_now();
// Logs where the active player stands and its HP, after the reason ("resume point stored"), then
// each other unit's race, cell and HP.
void log_player_standing(system_t& system, const char* reason);
// BTL_Initialized's save point: header, script variables and data, when the battle allows saving.
void store_initialized_save_point();

}  // namespace rothmel::battle
