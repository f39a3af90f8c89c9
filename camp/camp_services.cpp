/*
 * Connects the camp to the rest of the program at start-up. InstallCampServices queues the script
 * function, fills the sound and message box links, runs the installers of the menus and registers
 * the stage values that begin with "camp:". The camp's own code calls these services later through
 * CampLinks() and so needs no direct use of the sound or message box code.
 */
#include "camp/camp_services.h"

#include <string_view>

#include "camp/camp_io.h"
#include "camp/camp_links.h"
#include "camp/camp_script_api.h"
#include "camp/menus/belongings_menu.h"
#include "camp/menus/lower_menu.h"
#include "camp/menus/refine_menu.h"
#include "camp/menus/tool_lists.h"
#include "camp/menus/storage_menus.h"
#include "camp/menus/trade_menus.h"
#include "camp/menus/record_menu.h"
#include "camp/menus/valet_menus.h"
#include "framework/test_stage.h"
#include "framework/stage_hand_back.h"
#include "presentation/hud/message_boxes.h"
#include "script/bindings/store_api.h"
#include "script/host/script_engine.h"
#include "sound/sound_cache.h"

namespace rothmel::camp {
namespace {

// The colon belongs to the match: "camp:1" is taken, a bare "camp" is not.
constexpr std::string_view kStagePrefix = "camp:";

// The box comes back as a weak handle, and one that has already expired means that no box was
// made. The caller gets false then and can react, since on_close cannot be counted on.
bool show_notice(core::core_t& core, const std::u16string& text, std::function<void()> on_close)
{
    return !Interface::notice_msgbox_t::create(core, Interface::hud_string_t::from_std_wstring(text), std::move(on_close), 0.0f)
                .expired();
}

// Reports failure the same way as show_notice; the command menu buzzes on false.
bool ask(core::core_t& core, const std::u16string& question, const std::u16string& second, std::function<void(bool)> answer,
         bool default_yes)
{
    return !Interface::query_msgbox_t::create(core, Interface::hud_string_t::from_std_wstring(question),
                                              Interface::hud_string_t::from_std_wstring(second), std::move(answer), default_yes)
                .expired();
}

}  // namespace

// To be called once: the script group and the stage content are appended, so a second call would
// enter them twice.
void InstallCampServices()
{
    GetScriptEngineHooks().script_api_groups.push_back(RegisterCampFunctions);
    camp_links_t& links = CampLinks();
    links.play_sound = [](std::u16string_view name) { sound::play_system_se(name, 1.0f, 0.0f, nullptr); };
    links.show_notice = show_notice;
    links.ask = ask;
    // Each query builds a short-lived camp interface with no scene attached and reads the hit
    // points afresh, so the answer does not depend on an open camp.
    PlayerMaximumHpSource() = [] {
        data::io_t::hp_t hp;
        camp_io_t().get_hp(hp);
        return hp.maximum;
    };
    InstallTradeMenus();
    InstallBelongingsMenu();
    InstallStorageMenus();
    InstallRefineMenu();
    InstallToolLists();
    InstallValetMenus();
    InstallRecordMenu();
    InstallLowerMenu();
    // The start script opens the facility the value names; the stage only hands the screen back.
    // The entrance's picture covers the screen: the stage's ground would only be drawn under it.
    test_stage::stage_content_t content{[](std::string_view value) { return value.starts_with(kStagePrefix); },
                                        test_stage::HandStageBack};
    content.drawsGround = false;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::camp
