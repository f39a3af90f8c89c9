// The slot items of the window menu's File popup: each shows when its slot was saved and its
// caption, items of empty slots say so and are disabled, and the newest save of the normal slots
// and of the auto slots is the default item, drawn bold.
#pragma once

struct menu_t;

namespace rothmel::saves {

class slot_directory_t;

// Refreshes every slot item of a menu (the last one passed in when given none).
void UpdateSaveMenus(menu_t* menu);
// Text and state of the load and save items of one slot.
void UpdateSlotMenuItem(menu_t& menu, const slot_directory_t& slots, int slot, bool newest);

}  // namespace rothmel::saves
