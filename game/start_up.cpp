/*
 * Seeds the shared random engine, then runs the installers one after another in a fixed sequence.
 * Some are handed a member of the shell's services record to fill; the others take no argument or,
 * like the import loader, a single function. No installer's result is looked at here, so the
 * sequence runs through to its end. The link installers of the game folder mostly just store
 * function pointers and lambdas, whose work happens later, when a lower layer calls them.
 */
#include "game/start_up.h"

#include "app/device_services.h"
#include "battle/battle_script.h"
#include "battle/battle_start_up.h"
#include "battle/caves_stage.h"
#include "dungeon/floor_stage.h"
#include "effects/catalogue/catalogue_stage.h"
#include "effects/effect_services.h"
#include "effects/effect_stage.h"
#include "effects/element_stage.h"
#include "effects/marker_stage.h"
#include "effects/skill_stage.h"
#include "effects/special_stage.h"
#include "effects/weapon_stage.h"
#include "graphics/device/shell_graphics.h"
#include "battle/act/orders_stage.h"
#include "battle/ranges_stage.h"
#include "battle/duel_stage.h"
#include "battle/skills_stage.h"
#include "battle/kinds_stage.h"
#include "battle/units_stage.h"
#include "launcher/launcher_services.h"
#include "presentation/actors_stage.h"
#include "presentation/field/eff_test_process.h"
#include "presentation/field/eff_test_stage.h"
#include "presentation/hud/cockpit_setup.h"
#include "presentation/hud/operation_guide.h"
#include "presentation/hud_stage.h"
#include "presentation/interface/preload_script.h"
#include "presentation/puppet_stage.h"
#include "app/shell_services.h"
#include "base/random.h"
#include "game/battle_camp_links.h"
#include "game/battle_option_links.h"
#include "game/camp_links.h"
#include "game/decoration_links.h"
#include "game/key_links.h"
#include "game/puppet_links.h"
#include "game/store_hooks.h"
#include "framework/framework_services.h"
#include "framework/test_stage_field.h"
#include "rig2d/app/guide_stage.h"
#include "rig2d/app/rig2d_layer.h"
#include "script/scene/scene_hooks.h"
#include "script/scene/scene_replay.h"
#include "script/script_services.h"
#include "system/disguise/disguise_services.h"
#include "system/title/title_services.h"
#include "system/menus/system_menu_services.h"
#include "system/saves/save_game.h"
#include "system/saves/save_services.h"
#include "ui/menu_services.h"
#include "zentlib/store/sibling_import.h"

// No battle runs yet, so the store's battle state writer stays unset and saves carry no "battle"
// member.
void InstallGameServices()
{
    // The global engine gives 0 for ever from its all-zero state; scenes and effects draw from it
    // before any floor installs a stored state.
    SeedXorshift128(xorshift128State);
    // Held by reference, so that the installers fill the shell's own record; a copy would be lost
    // on return.
    rothmel::app::shell_services_t& services = rothmel::app::ShellServices();
    InstallGraphicsServices(services.graphics);
    InstallDeviceServices(services.devices);
    InstallScriptServices();
    InstallSceneReplayServices();
    InstallSceneHooks();
    InstallFrameworkServices(services.framework);
    InstallEffectServices();
    InstallPuppetLinks();
    InstallDecorationHooks();
    Rig2D::Facet::App::InstallRig2DServices(services.rig2d);
    rothmel::stratum::InstallFloorStage();
    Rig2D::Facet::App::InstallGuideStage();
    rothmel::test_stage::InstallFieldStage();
    InstallEffectStage();
    InstallElementStage();
    InstallSkillStage();
    InstallWeaponStage();
    InstallSpecialStage();
    InstallCatalogueStage();
    InstallMarkerStage();
    rothmel::puppet::InstallPuppetStage();
    rothmel::Interface::InstallActorsStage();
    rothmel::Interface::InstallCockpit();
    rothmel::Interface::InstallHudStage();
    rothmel::battle::act::InstallOrdersStage();
    rothmel::battle::InstallUnitsStage();
    rothmel::battle::InstallRangesStage();
    rothmel::battle::InstallSkillsStage();
    rothmel::battle::InstallKindsStage();
    rothmel::battle::InstallDuelStage();
    rothmel::battle::InstallCavesStage();
    rothmel::battle::InstallBattleScript();
    rothmel::battle::InstallBattleStoreLinks();
    rothmel::Interface::InstallPreloadScript();
    rothmel::Interface::InstallOperationGuide();
    senvaro::InstallEffectTestScript();
    senvaro::InstallEffTestStage();
    // Five installers from here on receive this same menus record: menus, saves, system menus,
    // disguise and title. Where two of them set the same field, the later one wins, so keep their
    // order when moving lines.
    rothmel::ui::InstallMenuServices(services.menus);
    rothmel::saves::InstallSaveServices(services.menus);
    // The store gets the sibling save's loader as a function, so it need not depend on the saves
    // area.
    rothmel::install_import_loader(rothmel::saves::LoadSiblingSave);
    rothmel::sysmenu::InstallSystemMenuServices(services.menus);
    // This also installs the camp's services, before the key links add the options opener, the
    // skill menus and the shortcut menus to the camp.
    InstallCampLinks();
    InstallKeyLinks();
    // This writes to the same camp links record as InstallCampLinks but sets a different field,
    // the save point request. That request looks up the menu services when it runs, so it sees
    // whatever is installed by then.
    InstallBattleCampLinks();
    InstallBattleOptionLinks();
    rothmel::disguise::InstallDisguiseServices(services.menus);
    InstallTitleServices(services.menus);
    rothmel::launcher::InstallLauncherServices(services.launcher);
    rothmel::battle::install_battle_start_up();
    // ResetGameData is only stored as a hook here; installing it resets nothing.
    InstallStoreHooks();
}
