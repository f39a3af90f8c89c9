// Saving and loading game data: a save point (header, script variables, game data document) is
// stored first and written to a slot later, to the slot the player picks, the next auto slot or
// the interrupt slot. Loading checks the whole save before it touches the running game, then
// restores variables and game data and resumes the scene at its label, replaying to its page.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/saves/slot_directory.h"
#include "zentlib/store/save_file.h"

class D3DTexture;

namespace rothmel::saves {

// Slot s is saved by command 40400 + s and loaded by 40200 + s.
inline constexpr int save_command_first = 40400;
inline constexpr int load_command_first = 40200;
// Identifier to slot; both maps cover slots 0 to 110.
const std::map<int, int>& SaveCommandSlots();
const std::map<int, int>& LoadCommandSlots();

enum save_result_t : int {
    save_ok = 0,
    save_unreadable = 1,       // load: the file could not be read
    save_write_failed = 2,     // save: the slot could not be written
    save_data_invalid = 3,     // the script data or the game data could not be built or restored
    save_invalid_slot = 4,     // the identifier or the slot is not valid
    save_slot_occupied = 5,    // a normal slot holds a save and overwrite was 0
};

// The regular save point (normal and auto saves) and the interrupt one (slot 110).
save_point_t& RegularSavePoint();
save_point_t& InterruptSavePoint();

// The game's slot directory; start-up points it at the save folder, tests at theirs.
slot_directory_t& Slots();
void UseSlotDirectory(std::unique_ptr<slot_directory_t> directory);

// caption: nothing keeps header and chunk; "*..." or empty keeps the caption. label: empty takes
// the top script's. which: 0 regular, 1 interrupt.
int StoreSavePoint(const std::optional<std::u16string>& caption, std::string_view label, bool write, int overwrite,
                   int which);
int SaveGameData(int command, int overwrite);
int LoadGameData(bool import, int command, bool keep_scene);
// The trial load of a sibling title's slot, which touches nothing of the running game: true when
// the save reads, its data checks and it holds no battle in progress. Writes no log.
bool CheckSiblingSlot(int slot);
// The import's load of a sibling title's save: slot s (0 to 110) is load number 40200 + s, any
// other slot number 0; the scene stays. False when it does not load, logged with the reason; a
// refused save changes nothing of the running game.
bool LoadSiblingSave(std::int32_t slot);
void CopySavePoint(save_point_t& destination, const save_point_t& source);

// The texture captured for a slot, saved as its picture: 0, or 2 when there is no texture or it
// cannot be written (the picture file is then deleted).
int SaveSnapshot(int slot, D3DTexture* texture, std::u16string_view caption, std::uint32_t flags);

}  // namespace rothmel::saves
