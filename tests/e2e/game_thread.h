// The demo's thread played by the player's input, step by step (keys, clicks and the drawn
// picture): the launcher, the title, the opening, the entrance's shop and camp, the caves down to
// the warden, saves and loads. Shared by the whole-game suite and the soak's loop; the steps fail
// the running test with the log when the game does not follow.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace e2e {

// The entrance offers its choice again each time it takes the keys.
inline constexpr const char* kEntranceOffered = "[demo] start: offers the entrance's facilities";
// The guide's lines at the entrance: once after the opening, where the party's things are; back
// from the warden's fall, the homecoming with the lantern lit.
inline constexpr const char* kGuideTellsOfTheGear = "[demo] start: the guide says (gear)";
inline constexpr const char* kHomecoming = "[demo] start: the guide says (homecoming)";

// The quick slot's file, the first panel of the save and load screens.
std::filesystem::path QuickSlotFile(const game_home_t& home);

// The launcher shown as to a player (ROTHMEL_TEST_LAUNCHER empty): its page, then Start opens the
// game window, whose id is returned; empty when none opened.
std::string StartFromTheLauncher(const game_home_t& home);
// New Game, then the opening to its lantern, until the entrance offers its choice.
void PlayTheOpening(const game_home_t& home, const std::string& window);
// The shop's Buy: one sword from the purse.
void BuyTheSword(const game_home_t& home, const std::string& window);
// Storage's Withdraw takes the shield into the bag, the camp's Belongings equip it (the unit the
// camp equips for has no record that lets it wear the demo's sword).
void WearTheShield(const game_home_t& home, const std::string& window);
// "Into the caves" from the entrance's choice.
void GoIntoTheCaves(const game_home_t& home, const std::string& window);
// The caves' line when the warden has fallen and left its rewards.
inline constexpr const char* kWardenFell = "[demo] caves: the warden's fall leaves its rewards";

// On the warden's floor of the test route: the hero turns to the warden beside him and strikes
// until the warden falls.
void StrikeDownTheWarden(const game_home_t& home, const std::string& window);
// After the warden's fall: the hero steps onto its reward, which is picked up, then walks out by
// the test route's stairs, which end the visit, back at the entrance's choice. The battle log's
// pick-up line; empty when a step failed (the test fails with the log).
std::string TakeTheWardensRewardAndLeave(const game_home_t& home, const std::string& window);
// The camp's Belongings opened from the choice: the picture of the list and the purse, taken once
// it stood still; the camp is left again. An empty picture when a menu did not open.
rothmel::image::image_t PictureOfTheBelongings(const game_home_t& home, const std::string& window);
// The camp's Save: the save screen opened over the entrance, the pointer on its first panel.
bool OpenTheSaveScreenFromTheCamp(const game_home_t& home, const std::string& window);
// Return on the first panel of an open save screen until the quick slot's file is new, then the
// "saved" box and the screen closed.
bool SaveOnTheFirstPanel(const game_home_t& home, const std::string& window);
// F6 over a floor: true once the scene is dimmed beneath the system menu, the pointer put aside.
bool OpenSystemMenuOverTheFloor(const std::string& window);
// Escape until the floor shows undimmed again (`floor` its mean brightness with nothing open):
// what a screen left open closes. On the floor itself no key is pressed, as Escape would open the
// camp there, and F6 over the dimmed camp then never dims the scene any further.
bool ShowTheFloorAgain(const std::string& window, double floor);
// The title's Load, the first panel and yes to the question, until `loaded` holds.
void LoadFromTheTitle(const game_home_t& home, const std::string& window, const std::function<bool()>& loaded);

// The text after the prefix on the last line holding it; empty when none does.
std::string LastAfter(const game_home_t& home, const std::string& prefix);
// Nothing logged an error or a warning (but for the hooks still empty, which say so once), a
// missing file or a failed call.
void ExpectNoProblemLogged(const game_home_t& home);
// The resident memory's peak of a running process in KiB (VmHWM); none when it cannot be read.
std::optional<long> PeakResidentKib(pid_t pid);

}  // namespace e2e
