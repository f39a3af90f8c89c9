/*
 * Holds the fixed tables of names that settle in which order the interface's functions reach Lua's
 * global table. A view of one run has the form RegisterNamedFunctions takes: it looks up each name
 * in the set gathered from the registrars, stores the function it finds and removes it from the
 * set. So the position in an array is the position in the registration, and the text must equal a
 * registrar's name exactly. The tables hold no functions themselves, and a name that no registrar
 * offers is passed over without a message.
 */
#include "script/script_api_names.h"

namespace {

// Script variables, the message window, layers, Rig2D and stands, sound, flow and system.
const char* const kSceneNames[] = {
    "GetVar", "GetVarF", "_GetVarB1st", "_GetVarB2nd", "SetVar", "SetVarF", "_SetVarB", "HasVar",
    "EraseVar", "InitGlobalVar", "GetGlobalVar", "SetGlobalVar", "HasGlobalVar",
    "_AddMemoryVerName", "_RedefinitionMemoryVar", "_include", "_text", "_font", "_frame", "_name",
    "_page", "_setbgcolor", "_effect", "_r2d_layer", "_r2d_motion", "_r2d_motion_memo",
    "_r2d_express", "_r2d_speed", "_r2d_lipsync", "_layer", "_skip", "_wait", "_strict_wait",
    "_patch", "_preload_animepage", "_apply_animepage", "_setanime", "_playanime", "_sprite",
    "_rename", "_block_thumbnail", "_trans", "_r2d_stand", "_r2d_eyes", "_r2d_touch", "_r2d_free",
    "_stand_touch", "_stand_free", "_stand", "_capture", "_clear", "_priority", "_haslink",
    "_clearlink", "_setlink", "_startlink", "_face", "_playmusic", "_stopmusic", "_playsound",
    "_stopsound", "_fadesound", "_volume", "_getregistry", "_setregistry", "_random", "_frandom",
    "_clearlot", "_setlot", "_totallot", "_getlot", "_playvoice", "_stopvoice", "_getvoicetime",
    "_is_onceplayvoice", "_getvoicevolume", "_fadevoice", "_backvoice", "_stopbackvoice", "_select",
    "_param", "_branch", "_save", "_saved_label", "_abort_save_point", "_curtain", "_playmovie",
    "_waitmovie", "_stopmovie", "_is_exist_label", "_is_exist", "_request_snapshot_for_save",
    "_snapshot_for_save", "_ClientWidth", "_ClientHeight", "_ClientWidthBase", "_ClientHeightBase",
    "_VisualWidth", "_VisualHeight", "_GetVersion", "_GetLoginParam", "_IsEffectSkip",
    "_IsHSceneSkip", "_IsFullScreen", "_ResetSystemFlag", "_SetSystemFlag", "_GetSystemFlag",
    "_SetMemory", "_InitVar", "_QuitGame", "_FromStartScript", "_SaveMenu", "_LoadMenu",
    "_ImportMenu", "_ExportMenu", "_SetImportSource", "_ApplyImportData", "_ResetImportData",
    "_IsAvailableImport", "_IsAvailableExport", "_SaveGameFile", "_LoadGameFile", "_LoadGameData",
    "_OpenConfig", "_ChangeScreen", "_RecordLog", "_Message", "_SetEnterCursor",
    "_GetTextFontSizeBase", "_GetTextHeightBase", "_GetTextFontSize", "_GetTextHeight",
    "_SetTextDrawTime", "_SetTextDrawPoint", "_SetTextColumn", "_GetTextColumn", "_GetMsgLength",
    "_SetMenuPos", "_SetMenuColor", "_SetMenuDefaultFrame", "_SetCancelLabel", "_GetCancelLabel",
    "_IsCancelInput", "_DispDebugMsg", "GetTimer",
};

// User icon, title and gallery, particle view and staff roll, build and online queries.
const char* const kTitleNames[] = {
    "_LoadUserIcon", "_ReleaseUserIcon", "_GetUserIconPath", "_GetUserIconInfo",
    "LoadTitleScranbleData", "LoadTitleNameData", "LoadTitleBalloonData", "LoadTitlePageData",
    "LoadTitleFlagData", "ExitTitle", "InitTitle", "_ExecTitle", "CaptureTitle", "InitMouse",
    "ActiveMouse", "BeginAddTitleItem", "EndAddTitleItem", "_AddTitleItem", "CaptureVisual",
    "_CallVisual", "_MeMenu", "_MeCall", "GetSave99Flag", "SetSave99Flag", "CheckFlag",
    "SetFullCompFlag", "CheckFullCompFlag", "SetTitleMode", "SetTitlePageMax", "SetTitlePage",
    "BackTitlePage", "NextTitlePage", "GetTitleMode", "GetTitlePage", "InterruptSkip",
    "_SceneIsActive", "_SceneIsVisible", "_SceneSetActive", "_SceneSetVisible", "_SceneRelease",
    "_SceneExec", "_SceneSetInfo", "_SceneSetArea", "_SceneSetCamera", "_SceneSetFov",
    "_BeginStaffroll", "IsDebug", "IsLeague", "IsStreaming", "IsLogin", "_RequestGameServer",
    "_EncodeBase64", "_UrlEncode", "_ShowWebSite", "_QueryName", "CheckUpdate",
    "set_btlskipmode_id", "get_btlskipmode_id", "get_btlskipmode_text", "IsSkipBattle",
    "IsSkipTrain", "IsEntryRanking", "_IsSteam", "_GetDaskovel", "_GetPellurn", "_GetQuendari",
    "_GetVastrimel", "_GetBrenmora",
};

// The effect test scene.
const char* const kEffectTestNames[] = {
    "EFFTEST_SetEnable", "EFFTEST_Release", "EFFTEST_Capture", "EFFTEST_Begin", "EFFTEST_Create",
    "_EFFTEST_AddObject",
};

// Game variables, players and valets, youkon and shortcuts, items, and the battle.
const char* const kGameNames[] = {
    "BTL_SalvageImported", "BTL_ApplyImported", "BTL_ResetCannotImportItems", "DAT_GetSigned",
    "DAT_GetUnsigned", "DAT_SetSigned", "DAT_SetUnsigned", "DAT_GetReal", "DAT_SetReal",
    "DAT_GetString", "DAT_SetString", "DAT_IsMazeLike", "DAT_GetMazeRank", "DAT_ToName",
    "_DAT_GetEquipName", "_BTL_ResetStatus", "BTL_ResetItem", "BTL_ResetGameData",
    "BTL_TestLatestValetLevel", "_BTL_TestStatus", "_BTL_TestStatus2", "_BTL_TestPoint",
    "BTL_IsExistPlayer", "BTL_EnterPlayer", "BTL_LeavePlayer", "BTL_GetActivePlayer",
    "_BTL_SetActivePlayer", "BTL_NextActivePlayer", "BTL_PrevActivePlayer", "BTL_IsPlayerAlive",
    "BTL_IsBossAlive", "BTL_GetPlayerLevel", "BTL_GetPlayerBestLevel", "BTL_GetPlayerExp",
    "BTL_SetPlayerLevel", "BTL_SetPlayerExp", "_BTL_SetBogy", "_BTL_IsValetAlive",
    "BTL_IsValetExist", "BTL_IsValetActive", "BTL_GetValetLevel", "BTL_GetValetMinLevel",
    "_BTL_GetValetMaxLevel", "BTL_GetValetExp", "BTL_GetRemainExp", "BTL_GetTenderExp",
    "BTL_GetValetCount", "BTL_SetValetActive", "BTL_SetValetLevel", "BTL_SetValetExp",
    "BTL_AddValetExp", "BTL_BuildUpValet", "BTL_EraseValet", "BTL_ResetActiveValets",
    "BTL_NormalizeSpoofer", "BTL_OnChangeMP", "BTL_OnInitializedFloor", "BTL_GetYoukon",
    "BTL_GetYoukonLimit", "BTL_SetYoukon", "BTL_AddYoukon", "_BTL_GetValetYoukon",
    "_BTL_GetValetYoukonLimit", "BTL_SetValetYoukon", "BTL_AddValetYoukon",
    "BTL_ComputeSetYoukonCost", "BTL_ComputeAddYoukonCost", "BTL_GetValetYourikiLimit",
    "BTL_GetValetYouriki", "BTL_SetValetYouriki", "BTL_AddValetYouriki", "_BTL_IsActiveYouriki",
    "BTL_CheckYouriki", "BTL_ActivateYouriki", "BTL_InactivateYouriki", "BTL_GetValetYourikiRank",
    "BTL_GetValetYourikiRankLimit", "BTL_GetValetYourikiRankSkill", "BTL_SetValetYourikiRank",
    "BTL_AddValetYourikiRank", "_BTL_SetShortcut", "BTL_IsDemoMode", "DAT_HasSelectItem",
    "DAT_UnselectItem", "DAT_GetSelectItemID", "DAT_GetSelectItemGroup", "DAT_GetSelectItemIndex",
    "_DAT_GetSelectItemShortName", "_DAT_GetSelectItemLongName", "_DAT_GetSelectItemStaticFlags",
    "DAT_GetSelectItemFlags", "DAT_GetSelectItemType", "_DAT_GetSelectItemStackInit",
    "_DAT_GetSelectItemStackLimit", "DAT_GetSelectItemStack", "DAT_GetSelectItemRot",
    "DAT_GetSelectItemLevel", "DAT_GetSelectItemOwner", "_DAT_GetSelectItemAppendsLimit",
    "DAT_GetSelectItemAppends", "DAT_SetSelectItemStack", "DAT_SetSelectItemRot",
    "DAT_SetSelectItemLevel", "DAT_SetSelectItemFlags", "DAT_SetSelectEquopmentAutoLF",
    "DAT_EraseItemDungeon", "DAT_LostItem", "_DAT_MakeItem", "DAT_GetItemLimit",
    "DAT_GetStorageLimit", "DAT_SetItemLimit", "DAT_SetStorageLimit", "_DAT_GetItemCount",
    "DAT_GetStorageCount", "DAT_GetDeliveryCount", "DAT_SelectItem", "DAT_SelectStorage",
    "DAT_SelectDelivery", "DAT_HasItem", "DAT_HasStorage", "DAT_HasDelivery", "DAT_FindItem",
    "DAT_FindStorage", "DAT_FindDelivery", "DAT_CanEraseItem", "DAT_EraseItem", "DAT_EraseItem2",
    "DAT_CanEquip", "DAT_Equip", "DAT_CanUnequip", "DAT_Unequip", "DAT_CanAddItem",
    "DAT_CanAddStorage", "DAT_CanAddDelivery", "DAT_AddItem", "DAT_AddStorage", "DAT_AddDelivery",
    "DAT_CanAllStorage", "DAT_AllStorage", "BTL_IsSacrifice", "BTL_GetReminiscence",
    "_BTL_CarryReminiscence", "_BTL_DropReminiscence", "_BTL_ClearReminiscence", "_BTL_InitFloor",
    "_BTL_GetStageID", "_BTL_NextFloor", "_BTL_GetFloorName", "_BTL_GetFloorNameEx",
    "BTL_GetDropInfName", "BTL_FindEntryFloorSerial", "BTL_FindBossFloorSerial", "_BTL_GetTerrain",
    "_BTL_GetFloorNo", "_BTL_GetFloorLevel", "BTL_IsAccelHungry", "BTL_IsSnowFloor",
    "BTL_IsRainFloor", "BTL_GetDeadTime", "_BTL_Initialize", "BTL_Initialized", "BTL_HasRestore",
    "BTL_RestoreData", "_BTL_LoadStratum", "_BTL_LoadRawStratum", "BTL_GetRoomSizeX",
    "BTL_GetRoomSizeZ", "_Btl_GetOppositeDir", "BTL_IsStayEnemy", "_BTL_SetPlayer",
    "BTL_GetPlayerX", "BTL_GetPlayerZ", "BTL_GetPlayerDir", "_BTL_AddAnyUnit", "_BTL_AddSelectItem",
    "_BTL_CarryEnemy", "_BTL_AddInitialEnemy", "_BTL_AddInitialRescueEnemy",
    "_BTL_ZakoKotodamaCanceller", "_BTL_ZakoYoukonCanceller", "_BTL_ZakoYourikiCanceller",
    "_BTL_BossGrabCanceller", "BTL_ReserveZako", "BTL_ReserveMutant", "BTL_AddInitialStop",
    "_BTL_AddInitialTrap", "BTL_AddInitialItem", "BTL_IsFinishAsSoonAsPossible",
    "BTL_FinishAsSoonAsPossible", "BTL_DisableSave", "_BTL_AddRewardItem", "_BTL_AddRescuedItem",
    "_BTL_PopupKotodama", "_BTL_PopupYoukon", "_BTL_LookPlayer", "_BTL_LookBoss", "BTL_PreLoad",
    "BTL_GetEnemyCount", "BTL_GetCurseRate", "BTL_SetCurseRate", "BTL_GetMutantRate",
    "BTL_SetMutantRate", "BTL_GetMutantLevel", "BTL_SetMutantLevel", "BTL_GetDebugCameraAtX",
    "BTL_GetDebugCameraAtY", "BTL_GetDebugCameraAtZ", "BTL_SetDebugCameraAt", "_BTL_AutoPreload",
    "BTL_AutoKbHit", "BTL_AutoChHit", "_BTL_AutoWait", "BTL_AutoTurn", "_BTL_AutoWalk",
    "_BTL_AutoSkill", "_BTL_AutoItem", "BTL_IsVisible", "BTL_SetVisible", "BTL_IsActive",
    "_BTL_SetActive", "_BTL_Run", "BTL_GetLatestResult", "BTL_GetLatestValue", "BTL_GetLatestFlags",
    "BTL_SetLatestResult", "BTL_SetLatestValue", "BTL_SetLatestFlags", "_BTL_ReserveWinEvent",
    "_BTL_Release", "BTL_IsOperationGuide", "_BTL_SetOperationGuide", "_BTL_GetInputKeyText",
    "BTL_AddedSummons", "BTL_IsStopTheWorld", "_BTL_StoreMusicNo", "BTL_RequestRescue",
    "BTL_GetRescueID", "BTL_RescueIDtoEnemyRace", "BTL_CanRescue", "BTL_SucceedRescue",
    "BTL_IsSucceedRescue", "BTL_CollectRescue", "RequestGameServer",
};

// Checks at compile time that the four tables together have as many entries as the header states.
// It mainly guards against a lost comma, because C++ joins neighbouring string literals: without
// the comma after "EFFTEST_Begin" the table would hold one entry "EFFTEST_BeginEFFTEST_Create", 5
// names instead of 6, and the sum would be 461 instead of 462. Adding or removing a name needs the
// same change to kScriptApiFunctionCount. Only the total is compared, so a misspelt name, two
// names in the wrong order, or a name moved from one run to another still compiles.
static_assert(std::size(kSceneNames) + std::size(kTitleNames) + std::size(kEffectTestNames) +
                  std::size(kGameNames) ==
              kScriptApiFunctionCount);

}  // namespace

// Gives a view straight onto the static table of the run, without copying. The arrays and their
// literals live as long as the program, so the span can be kept and nothing has to be freed. Its
// elements are zero-terminated strings, which RegisterNamedFunctions relies on when it hands them
// to lua_pushstring. The split into runs lets a caller register a class, constants or a variable
// between two of them; the order of the runs is therefore the caller's to keep, while the order
// inside a run is fixed here.
std::span<const char* const> ScriptApiNames(ScriptApiRun run)
{
    // The switch has no default on purpose of checking: when an enumerator is added to
    // ScriptApiRun, compilers that warn about unhandled enumerators can point here. A new run also
    // needs its own table and a further term in the sum asserted above.
    switch (run) {
    case ScriptApiRun::Scene:
        // The array turns into a span that carries its own length, so no count or end marker is
        // kept beside the table. A null entry as terminator would be wrong here: it would be
        // counted as a name and looked up like one.
        return kSceneNames;
    case ScriptApiRun::Title:
        // Names are compared character by character, a leading underscore included.
        // `_RequestGameServer` in this run and `RequestGameServer` at the end of the Game run are
        // thus two separate functions, each needing its own registration under precisely that
        // name.
        return kTitleNames;
    case ScriptApiRun::EffectTest:
        // The span has 6 elements. If no registrar offers these names, looking them up finds
        // nothing, and the run adds neither globals nor entries to the list of registered names,
        // so it can be requested in either case.
        return kEffectTestNames;
    case ScriptApiRun::Game:
        // Upper and lower case count as well: `_Btl_GetOppositeDir` is found only in this
        // spelling, although the names around it begin with `_BTL_`. Changing a spelling here
        // alone takes the function out of the listed order, since it then stays behind in the set.
        return kGameNames;
    }
    // Reached only with a value that is none of the enumerators, for instance one made by a cast.
    // The empty span makes a loop over the names do nothing, and without this return the function
    // would end without a value, which is undefined behaviour.
    return {};
}
