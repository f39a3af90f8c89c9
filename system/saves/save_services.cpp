/*
 * Fills the shell's menu service table with callbacks and adds the script registration function to
 * the script engine's hooks. The callbacks pass straight on to the save functions and to the
 * shared slot directory behind Slots(), and save results are reduced to a bool or a log line. Slot
 * questions are answered from the directory's records, so those callbacks refresh the records
 * first.
 */
#include "system/saves/save_services.h"

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "platform/byte_order.h"
#include "app/main_menu.h"
#include "script/host/script_engine.h"
#include "script/scene/scene_state.h"
#include "system/saves/global_data.h"
#include "system/saves/save_game.h"
#include "system/saves/window_menu_slots.h"

namespace rothmel::saves {

namespace {

// Indexes passed to GetSystemFlag, not flag values: 0 asks about loading, 1 about saving.
constexpr int load_enable_flag = 0;
constexpr int save_enable_flag = 1;

std::vector<std::uint8_t> StoredHeader()
{
    // A save point without pieces yields an empty vector, so callers must check the size before
    // reading header fields.
    const save_point_t& point = RegularSavePoint();
    if (point.pieces.empty())
        return {};
    std::vector<std::uint8_t> image = BuildSaveImage(save_point_t{point.header, {}, {}, {}});
    image.resize(save_header_size);
    // The first word becomes the length from the point's own header, whatever BuildSaveImage
    // stored for an image built without pieces.
    platform::StoreU32(image.data(), point.header.length);
    return image;
}

// Until the system menus ask their questions, a save overwrites and a load runs at once.
void SaveLoadCommand(int command, int, int)
{
    // Only membership in the save commands decides: a number that is not among them is run as a
    // load.
    const bool saving = SaveCommandSlots().contains(command);
    const int result = saving ? SaveGameData(command, 1) : LoadGameData(false, command, false);
    if (result != save_ok)
        DebugPrintf("saveload: %s of command %d failed with %d", saving ? "save" : "load", command, result);
}

}  // namespace

void InstallSaveServices(app::menu_services_t& menus)
{
    GetScriptEngineHooks().script_api_groups.push_back(RegisterSaveScriptFunctions);
    menus.store_save_point = [](const std::u16string& title, const std::string& label, bool write_now) {
        StoreSavePoint(title, label, write_now, 0, 0);
    };
    menus.refresh_save_point_data = [] { StoreSavePoint(std::nullopt, {}, false, 1, 0); };
    menus.save_point_header = StoredHeader;
    menus.save_load_command = SaveLoadCommand;
    menus.quick_save_exists = [] {
        // Without force this reads the folder only the first time; later calls answer from the
        // records in memory.
        Slots().RefreshSlotRecords(false);
        return Slots().Record(0).exists;
    };
    menus.prepare_save_slots = [] {
        // The repair comes first so that the first reading of the folder already finds saves put
        // back from their parked copies.
        Slots().RepairParkedSaves();
        Slots().RefreshSlotRecords(false);
    };
    menus.save_slot_thumbnail = [](int slot, D3DTexture* texture, bool mosaic, const std::u16string& caption) {
        return SaveSnapshot(slot, texture, caption, mosaic ? 1u : 0u) == save_ok;
    };
    menus.delete_slot_thumbnail = [](int slot) { Slots().DeleteSnapshot(slot); };
    menus.update_save_menus = [] { UpdateSaveMenus(ActiveMenuTable()); };
    // The scene's switches: "LoadEnable" and "SaveEnable".
    menus.loading_allowed = [] { return GetSystemFlag(load_enable_flag) != 0; };
    menus.saving_allowed = [] { return GetSystemFlag(save_enable_flag) != 0; };
}

}  // namespace rothmel::saves
