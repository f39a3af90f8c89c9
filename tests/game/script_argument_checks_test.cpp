// Every function of the script interface checks its arguments before it does anything: a value
// of the wrong kind, a missing argument and one argument too many each raise the standard
// message naming the function, the position, what was found and what was expected.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_services_once.h"
#include "script/script_api.h"
#include "script/script_api_names.h"

namespace {

// A function's declared arguments, one letter each: n a number kind, s a string or text, b a
// boolean; a capital letter is an optional trailing argument.
struct Declared {
    // The global name the function is registered under. Call looks it up by this name, and the
    // expected error text quotes it exactly.
    const char* name;
    // The length is the largest number of arguments, and a letter's index plus one is the position
    // named in the error. A capital makes an argument optional only when no small letter follows
    // it: "nnB" needs two arguments, and so does "SnB", although its first letter is a capital.
    std::string_view kinds;
};

// Holds one row for each name in the interface's lists, so a function added there needs a row here
// with its kinds in order. An empty string means the function takes nothing; the one argument
// check left for it is that an extra argument fails.
const Declared kDeclared[] = {
    {"GetVar", "s"}, {"GetVarF", "s"}, {"_GetVarB1st", "s"}, {"_GetVarB2nd", "s"}, {"SetVar", "sn"},
    {"SetVarF", "sn"}, {"_SetVarB", "snn"}, {"HasVar", "s"}, {"EraseVar", "s"}, {"InitGlobalVar", ""},
    {"GetGlobalVar", "s"}, {"SetGlobalVar", "sn"}, {"HasGlobalVar", "s"}, {"_AddMemoryVerName", "s"},
    {"_RedefinitionMemoryVar", "s"}, {"_include", "s"}, {"_text", "s"}, {"_font", "nnbbbsnnn"},
    {"_frame", "SSB"}, {"_name", "S"}, {"_page", "nnB"}, {"_setbgcolor", "nnn"}, {"_effect", "nnnnnnnsnn"},
    {"_r2d_layer", "ssn"}, {"_r2d_motion", "ssn"}, {"_r2d_motion_memo", "ss"}, {"_r2d_express", "ss"},
    {"_r2d_speed", "ns"}, {"_r2d_lipsync", "bs"}, {"_layer", "ssnnnnnnn"}, {"_skip", "n"}, {"_wait", "SnB"},
    {"_strict_wait", "nB"}, {"_patch", "ssnn"}, {"_preload_animepage", "ssnn"}, {"_apply_animepage", "nS"},
    {"_setanime", "ssS"}, {"_playanime", "sS"}, {"_sprite", "ssnnSB"}, {"_rename", "ss"},
    {"_block_thumbnail", "sb"}, {"_trans", "ssn"}, {"_r2d_stand", "snnnS"}, {"_r2d_eyes", "BS"},
    {"_r2d_touch", "ssSS"}, {"_r2d_free", "nsss"}, {"_stand_touch", "ssnnnn"}, {"_stand_free", "ssn"},
    {"_stand", "snnnS"}, {"_capture", "ssnnn"}, {"_clear", "S"}, {"_priority", "sn"}, {"_haslink", "s"},
    {"_clearlink", ""}, {"_setlink", "snSSSSS"}, {"_startlink", "bsS"}, {"_face", "S"},
    {"_playmusic", "nnn"}, {"_stopmusic", ""}, {"_playsound", "ssnn"}, {"_stopsound", "S"},
    {"_fadesound", "snn"}, {"_volume", "nn"}, {"_getregistry", "s"}, {"_setregistry", "sn"},
    {"_random", "nn"}, {"_frandom", "nn"}, {"_clearlot", ""}, {"_setlot", "nn"}, {"_totallot", ""},
    {"_getlot", ""}, {"_playvoice", "sB"}, {"_stopvoice", ""}, {"_getvoicetime", "s"},
    {"_is_onceplayvoice", "s"}, {"_getvoicevolume", "s"}, {"_fadevoice", "nn"},
    {"_backvoice", "nbbSNSNSNSNSNSNSNSNSNSN"}, {"_stopbackvoice", "n"}, {"_select", "nBnSSSSSSSSSSSSSSSS"},
    {"_param", "snS"}, {"_branch", "nssssssssssssssss"}, {"_save", "ssB"}, {"_saved_label", ""},
    {"_abort_save_point", ""}, {"_curtain", "bn"}, {"_playmovie", "s"}, {"_waitmovie", ""},
    {"_stopmovie", ""}, {"_is_exist_label", "ss"}, {"_is_exist", "sn"}, {"_request_snapshot_for_save", "B"},
    {"_snapshot_for_save", "B"}, {"_ClientWidth", ""}, {"_ClientHeight", ""}, {"_ClientWidthBase", ""},
    {"_ClientHeightBase", ""}, {"_VisualWidth", ""}, {"_VisualHeight", ""}, {"_GetVersion", ""},
    {"_GetLoginParam", "S"}, {"_IsEffectSkip", ""}, {"_IsHSceneSkip", ""}, {"_IsFullScreen", ""},
    {"_ResetSystemFlag", "N"}, {"_SetSystemFlag", "nB"}, {"_GetSystemFlag", "N"}, {"_SetMemory", "S"},
    {"_InitVar", "B"}, {"_QuitGame", "B"}, {"_FromStartScript", ""}, {"_SaveMenu", "B"}, {"_LoadMenu", ""},
    {"_ImportMenu", "N"}, {"_ExportMenu", ""}, {"_SetImportSource", "ssnn"}, {"_ApplyImportData", ""},
    {"_ResetImportData", ""}, {"_IsAvailableImport", ""}, {"_IsAvailableExport", ""},
    {"_SaveGameFile", "nn"}, {"_LoadGameFile", "nn"}, {"_LoadGameData", "n"}, {"_OpenConfig", ""},
    {"_ChangeScreen", ""}, {"_RecordLog", "SSSS"}, {"_Message", "sBN"}, {"_SetEnterCursor", "bbb"},
    {"_GetTextFontSizeBase", ""}, {"_GetTextHeightBase", ""}, {"_GetTextFontSize", ""},
    {"_GetTextHeight", ""}, {"_SetTextDrawTime", "n"}, {"_SetTextDrawPoint", "nn"}, {"_SetTextColumn", "n"},
    {"_GetTextColumn", ""}, {"_GetMsgLength", "sb"}, {"_SetMenuPos", "nn"}, {"_SetMenuColor", "nnnn"},
    {"_SetMenuDefaultFrame", "s"}, {"_SetCancelLabel", "S"}, {"_GetCancelLabel", ""}, {"_IsCancelInput", ""},
    {"_DispDebugMsg", "S"}, {"GetTimer", ""}, {"_LoadUserIcon", "snnn"}, {"_ReleaseUserIcon", ""},
    {"_GetUserIconPath", ""}, {"_GetUserIconInfo", ""}, {"LoadTitleScranbleData", "S"},
    {"LoadTitleNameData", "S"}, {"LoadTitleBalloonData", "S"}, {"LoadTitlePageData", "S"},
    {"LoadTitleFlagData", "n"}, {"ExitTitle", ""}, {"InitTitle", ""}, {"_ExecTitle", ""},
    {"CaptureTitle", ""}, {"InitMouse", ""}, {"ActiveMouse", ""}, {"BeginAddTitleItem", ""},
    {"EndAddTitleItem", ""}, {"_AddTitleItem", "sns"}, {"CaptureVisual", "n"}, {"_CallVisual", "nsss"},
    {"_MeMenu", "nSSSSSSSS"}, {"_MeCall", "ns"}, {"GetSave99Flag", "n"}, {"SetSave99Flag", "nn"},
    {"CheckFlag", "s"}, {"SetFullCompFlag", "b"}, {"CheckFullCompFlag", ""}, {"SetTitleMode", "n"},
    {"SetTitlePageMax", "n"}, {"SetTitlePage", "n"}, {"BackTitlePage", ""}, {"NextTitlePage", ""},
    {"GetTitleMode", ""}, {"GetTitlePage", ""}, {"InterruptSkip", ""}, {"_SceneIsActive", ""},
    {"_SceneIsVisible", ""}, {"_SceneSetActive", "b"}, {"_SceneSetVisible", "b"}, {"_SceneRelease", ""},
    {"_SceneExec", "b"}, {"_SceneSetInfo", "nnnnS"}, {"_SceneSetArea", "nnn"}, {"_SceneSetCamera", "nnnn"},
    {"_SceneSetFov", "n"}, {"_BeginStaffroll", "sb"}, {"IsDebug", ""}, {"IsLeague", ""}, {"IsStreaming", ""},
    {"IsLogin", ""}, {"_RequestGameServer", "ss"}, {"_EncodeBase64", "sb"}, {"_UrlEncode", "s"},
    {"_ShowWebSite", "ns"}, {"_QueryName", "n"}, {"CheckUpdate", ""}, {"set_btlskipmode_id", "n"},
    {"get_btlskipmode_id", ""}, {"get_btlskipmode_text", "n"}, {"IsSkipBattle", ""}, {"IsSkipTrain", ""},
    {"IsEntryRanking", ""}, {"_IsSteam", ""}, {"_GetDaskovel", ""}, {"_GetPellurn", ""},
    {"_GetQuendari", ""}, {"_GetVastrimel", ""}, {"_GetBrenmora", ""}, {"EFFTEST_SetEnable", "b"},
    {"EFFTEST_Release", ""}, {"EFFTEST_Capture", ""}, {"EFFTEST_Begin", ""}, {"EFFTEST_Create", "ss"},
    {"_EFFTEST_AddObject", "snnnnnnnnn"}, {"BTL_SalvageImported", ""}, {"BTL_ApplyImported", ""},
    {"BTL_ResetCannotImportItems", ""}, {"DAT_GetSigned", "n"}, {"DAT_GetUnsigned", "n"},
    {"DAT_SetSigned", "nn"}, {"DAT_SetUnsigned", "nn"}, {"DAT_GetReal", "n"}, {"DAT_SetReal", "nn"},
    {"DAT_GetString", "n"}, {"DAT_SetString", "ns"}, {"DAT_IsMazeLike", ""}, {"DAT_GetMazeRank", ""},
    {"DAT_ToName", "n"}, {"_DAT_GetEquipName", "nnbb"}, {"_BTL_ResetStatus", "b"}, {"BTL_ResetItem", ""},
    {"BTL_ResetGameData", ""}, {"BTL_TestLatestValetLevel", "n"}, {"_BTL_TestStatus", "nnnnnnnnn"},
    {"_BTL_TestStatus2", "nnnnnnnnn"}, {"_BTL_TestPoint", "nnnn"}, {"BTL_IsExistPlayer", "n"},
    {"BTL_EnterPlayer", "n"}, {"BTL_LeavePlayer", "n"}, {"BTL_GetActivePlayer", ""},
    {"_BTL_SetActivePlayer", "n"}, {"BTL_NextActivePlayer", ""}, {"BTL_PrevActivePlayer", ""},
    {"BTL_IsPlayerAlive", ""}, {"BTL_IsBossAlive", ""}, {"BTL_GetPlayerLevel", ""},
    {"BTL_GetPlayerBestLevel", ""}, {"BTL_GetPlayerExp", ""}, {"BTL_SetPlayerLevel", "n"},
    {"BTL_SetPlayerExp", "n"}, {"_BTL_SetBogy", "n"}, {"_BTL_IsValetAlive", "n"}, {"BTL_IsValetExist", "n"},
    {"BTL_IsValetActive", "n"}, {"BTL_GetValetLevel", "n"}, {"BTL_GetValetMinLevel", "n"},
    {"_BTL_GetValetMaxLevel", "n"}, {"BTL_GetValetExp", "n"}, {"BTL_GetRemainExp", "n"},
    {"BTL_GetTenderExp", "n"}, {"BTL_GetValetCount", ""}, {"BTL_SetValetActive", "nB"},
    {"BTL_SetValetLevel", "nn"}, {"BTL_SetValetExp", "nn"}, {"BTL_AddValetExp", "nn"},
    {"BTL_BuildUpValet", "nn"}, {"BTL_EraseValet", "n"}, {"BTL_ResetActiveValets", ""},
    {"BTL_NormalizeSpoofer", ""}, {"BTL_OnChangeMP", "n"}, {"BTL_OnInitializedFloor", ""},
    {"BTL_GetYoukon", ""}, {"BTL_GetYoukonLimit", ""}, {"BTL_SetYoukon", "n"}, {"BTL_AddYoukon", "n"},
    {"_BTL_GetValetYoukon", "nn"}, {"_BTL_GetValetYoukonLimit", "nn"}, {"BTL_SetValetYoukon", "nnn"},
    {"BTL_AddValetYoukon", "nnn"}, {"BTL_ComputeSetYoukonCost", "nnn"}, {"BTL_ComputeAddYoukonCost", "nnn"},
    {"BTL_GetValetYourikiLimit", ""}, {"BTL_GetValetYouriki", "n"}, {"BTL_SetValetYouriki", "nn"},
    {"BTL_AddValetYouriki", "nn"}, {"_BTL_IsActiveYouriki", "n"}, {"BTL_CheckYouriki", ""},
    {"BTL_ActivateYouriki", ""}, {"BTL_InactivateYouriki", ""}, {"BTL_GetValetYourikiRank", "n"},
    {"BTL_GetValetYourikiRankLimit", "n"}, {"BTL_GetValetYourikiRankSkill", "nn"},
    {"BTL_SetValetYourikiRank", "nn"}, {"BTL_AddValetYourikiRank", "nn"}, {"_BTL_SetShortcut", "nnnn"},
    {"BTL_IsDemoMode", ""}, {"DAT_HasSelectItem", ""}, {"DAT_UnselectItem", ""}, {"DAT_GetSelectItemID", ""},
    {"DAT_GetSelectItemGroup", ""}, {"DAT_GetSelectItemIndex", ""}, {"_DAT_GetSelectItemShortName", ""},
    {"_DAT_GetSelectItemLongName", ""}, {"_DAT_GetSelectItemStaticFlags", "n"},
    {"DAT_GetSelectItemFlags", ""}, {"DAT_GetSelectItemType", ""}, {"_DAT_GetSelectItemStackInit", "n"},
    {"_DAT_GetSelectItemStackLimit", "n"}, {"DAT_GetSelectItemStack", ""}, {"DAT_GetSelectItemRot", ""},
    {"DAT_GetSelectItemLevel", ""}, {"DAT_GetSelectItemOwner", ""}, {"_DAT_GetSelectItemAppendsLimit", "n"},
    {"DAT_GetSelectItemAppends", ""}, {"DAT_SetSelectItemStack", "n"}, {"DAT_SetSelectItemRot", "n"},
    {"DAT_SetSelectItemLevel", "n"}, {"DAT_SetSelectItemFlags", "n"}, {"DAT_SetSelectEquopmentAutoLF", "n"},
    {"DAT_EraseItemDungeon", ""}, {"DAT_LostItem", "b"}, {"_DAT_MakeItem", "nnnn"}, {"DAT_GetItemLimit", ""},
    {"DAT_GetStorageLimit", ""}, {"DAT_SetItemLimit", "n"}, {"DAT_SetStorageLimit", "n"},
    {"_DAT_GetItemCount", "n"}, {"DAT_GetStorageCount", ""}, {"DAT_GetDeliveryCount", ""},
    {"DAT_SelectItem", "n"}, {"DAT_SelectStorage", "n"}, {"DAT_SelectDelivery", "n"}, {"DAT_HasItem", "n"},
    {"DAT_HasStorage", "n"}, {"DAT_HasDelivery", "n"}, {"DAT_FindItem", ""}, {"DAT_FindStorage", ""},
    {"DAT_FindDelivery", ""}, {"DAT_CanEraseItem", ""}, {"DAT_EraseItem", ""}, {"DAT_EraseItem2", "nn"},
    {"DAT_CanEquip", "n"}, {"DAT_Equip", "n"}, {"DAT_CanUnequip", ""}, {"DAT_Unequip", ""},
    {"DAT_CanAddItem", ""}, {"DAT_CanAddStorage", ""}, {"DAT_CanAddDelivery", ""}, {"DAT_AddItem", ""},
    {"DAT_AddStorage", ""}, {"DAT_AddDelivery", ""}, {"DAT_CanAllStorage", "n"}, {"DAT_AllStorage", "n"},
    {"BTL_IsSacrifice", ""}, {"BTL_GetReminiscence", "n"}, {"_BTL_CarryReminiscence", "nB"},
    {"_BTL_DropReminiscence", "nB"}, {"_BTL_ClearReminiscence", "B"}, {"_BTL_InitFloor", "nnnB"},
    {"_BTL_GetStageID", "n"}, {"_BTL_NextFloor", "BBBB"}, {"_BTL_GetFloorName", "n"},
    {"_BTL_GetFloorNameEx", "n"}, {"BTL_GetDropInfName", ""}, {"BTL_FindEntryFloorSerial", "n"},
    {"BTL_FindBossFloorSerial", "n"}, {"_BTL_GetTerrain", "n"}, {"_BTL_GetFloorNo", "n"},
    {"_BTL_GetFloorLevel", "n"}, {"BTL_IsAccelHungry", ""}, {"BTL_IsSnowFloor", ""}, {"BTL_IsRainFloor", ""},
    {"BTL_GetDeadTime", ""}, {"_BTL_Initialize", "B"}, {"BTL_Initialized", ""}, {"BTL_HasRestore", ""},
    {"BTL_RestoreData", ""}, {"_BTL_LoadStratum", "B"}, {"_BTL_LoadRawStratum", "nSB"},
    {"BTL_GetRoomSizeX", ""}, {"BTL_GetRoomSizeZ", ""}, {"_Btl_GetOppositeDir", "nnn"},
    {"BTL_IsStayEnemy", ""}, {"_BTL_SetPlayer", "nnn"}, {"BTL_GetPlayerX", ""}, {"BTL_GetPlayerZ", ""},
    {"BTL_GetPlayerDir", ""}, {"_BTL_AddAnyUnit", "nnnnnnNN"}, {"_BTL_AddSelectItem", "nn"},
    {"_BTL_CarryEnemy", "n"}, {"_BTL_AddInitialEnemy", "nn"}, {"_BTL_AddInitialRescueEnemy", "n"},
    {"_BTL_ZakoKotodamaCanceller", ""}, {"_BTL_ZakoYoukonCanceller", ""}, {"_BTL_ZakoYourikiCanceller", ""},
    {"_BTL_BossGrabCanceller", ""}, {"BTL_ReserveZako", ""}, {"BTL_ReserveMutant", ""},
    {"BTL_AddInitialStop", ""}, {"_BTL_AddInitialTrap", "bn"}, {"BTL_AddInitialItem", ""},
    {"BTL_IsFinishAsSoonAsPossible", ""}, {"BTL_FinishAsSoonAsPossible", ""}, {"BTL_DisableSave", ""},
    {"_BTL_AddRewardItem", "nnnnnB"}, {"_BTL_AddRescuedItem", "nnn"}, {"_BTL_PopupKotodama", "nnB"},
    {"_BTL_PopupYoukon", "nB"}, {"_BTL_LookPlayer", "n"}, {"_BTL_LookBoss", "nnnnnnnnnn"},
    {"BTL_PreLoad", "n"}, {"BTL_GetEnemyCount", ""}, {"BTL_GetCurseRate", ""}, {"BTL_SetCurseRate", "n"},
    {"BTL_GetMutantRate", ""}, {"BTL_SetMutantRate", "n"}, {"BTL_GetMutantLevel", ""},
    {"BTL_SetMutantLevel", "n"}, {"BTL_GetDebugCameraAtX", ""}, {"BTL_GetDebugCameraAtY", ""},
    {"BTL_GetDebugCameraAtZ", ""}, {"BTL_SetDebugCameraAt", "nnn"}, {"_BTL_AutoPreload", "n"},
    {"BTL_AutoKbHit", "n"}, {"BTL_AutoChHit", "S"}, {"_BTL_AutoWait", "nB"}, {"BTL_AutoTurn", "n"},
    {"_BTL_AutoWalk", "n"}, {"_BTL_AutoSkill", "nn"}, {"_BTL_AutoItem", "nn"}, {"BTL_IsVisible", ""},
    {"BTL_SetVisible", "B"}, {"BTL_IsActive", ""}, {"_BTL_SetActive", "BB"}, {"_BTL_Run", ""},
    {"BTL_GetLatestResult", ""}, {"BTL_GetLatestValue", ""}, {"BTL_GetLatestFlags", ""},
    {"BTL_SetLatestResult", "n"}, {"BTL_SetLatestValue", "n"}, {"BTL_SetLatestFlags", "n"},
    {"_BTL_ReserveWinEvent", ""}, {"_BTL_Release", ""}, {"BTL_IsOperationGuide", ""},
    {"_BTL_SetOperationGuide", "bn"}, {"_BTL_GetInputKeyText", "nnbb"}, {"BTL_AddedSummons", ""},
    {"BTL_IsStopTheWorld", ""}, {"_BTL_StoreMusicNo", "n"}, {"BTL_RequestRescue", "n"},
    {"BTL_GetRescueID", ""}, {"BTL_RescueIDtoEnemyRace", "n"}, {"BTL_CanRescue", ""},
    {"BTL_SucceedRescue", "n"}, {"BTL_IsSucceedRescue", ""}, {"BTL_CollectRescue", ""},
    {"RequestGameServer", "SS"},
};

// The program's own functions outside the interface's list that check their arguments the same way.
const Declared kDeclaredOutsideTheList[] = {
    {"_BTL_SetTrapDestination", "ns"}, {"BTL_AddValet", "n"}, {"BTL_GetCannotImportItems", ""},
};

// The test-only functions, registered only while their switch is set.
const Declared kDeclaredTestOnly[] = {
    {"_GetTestStage", ""},        {"_BTL_LayTestRoute", "nnn"}, {"_BTL_LayTestBoss", "n"},
    {"_BTL_LayTestWalker", "n"}, {"_BTL_LayTestFaint", ""},
};
// SetUp sets each of these while the functions are registered, and TearDown puts back what was
// there before.
const char* const kTestSwitches[] = {"ROTHMEL_TEST_STAGE", "ROTHMEL_TEST_CAVES_ROUTE"};

// The program's own functions that read their arguments with defaults and raise no argument error.
const std::set<std::string> kReadWithDefaults = {
    "BTL_GetBuildUpCost",           "BTL_GetValets",
    "BTL_GetZakoLevel",             "BTL_ResetDisableZako",
    "BTL_TryAddValetYourikiRank",   "BTL_TrySetValetYourikiRank",
    "_BTL_GetDungeonReminiscences", "_BTL_GetReminiscenceNumbers",
    "_DAT_Camp",
};

// Joins the three tables so that the argument tests treat all rows alike. The functions in
// kReadWithDefaults stay out, because they raise no argument error that could be compared.
std::vector<Declared> AllDeclared()
{
    // Copying a row copies only a pointer and a view into string literals, so the copies stay
    // valid however long the list lives.
    std::vector<Declared> all(std::begin(kDeclared), std::end(kDeclared));
    all.insert(all.end(), std::begin(kDeclaredOutsideTheList), std::end(kDeclaredOutsideTheList));
    all.insert(all.end(), std::begin(kDeclaredTestOnly), std::end(kDeclaredTestOnly));
    return all;
}

bool Optional(char kind) { return kind >= 'A' && kind <= 'Z'; }

// Gives the word the error message uses for a kind; optional and required arguments share the same
// word.
const char* ExpectedWord(char kind)
{
    // Setting the bit 0x20 turns an ASCII capital into its small letter and leaves a small letter
    // as it is: 'N' is 0x4E and becomes 0x6E, which is 'n'.
    switch (kind | 0x20) {
    case 'n': return "number";
    case 's': return "string";
    case 'b': return "boolean";
    }
    // No letter used in the tables gets here. The same word stands in the message for an argument
    // that is absent or not allowed.
    return "[no object]";
}

// Pushes one value of the right kind so that the check moves on to the next position. The tests
// follow these values with a wrong, missing or extra argument, so a function that checks first
// never acts on them.
void PushAcceptable(lua_State* L, char kind)
{
    switch (kind | 0x20) {
    case 'n': lua_pushnumber(L, 0); break;
    case 's': lua_pushstring(L, "a"); break;
    default: lua_pushboolean(L, 0); break;
    }
}

// Gives each test a new Lua state with the script interface registered in it, together with the
// helpers that make a faulty call and spell the message it should raise.
class ScriptArgumentChecks : public testing::Test
{
protected:
    // The services belong to the whole program and are installed once, while the Lua state is made
    // anew for each test.
    static void SetUpTestSuite() { InstallGameServicesOnce(); }

    void SetUp() override
    {
        L_ = luaL_newstate();
        ASSERT_NE(L_, nullptr);
        // The test-only functions are checked too, so they are registered with their switches.
        for (const char* name : kTestSwitches) {
            const char* value = std::getenv(name);
            // The value is copied into a string before setenv runs, because the pointer from
            // getenv need not stay valid once the environment changes. A switch that was not set
            // is kept as nullopt, which TearDown must tell apart from one set to an empty text.
            savedSwitches_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            setenv(name, "", 1);
        }
        // Comes after the switches are set, since the test-only functions are registered only
        // then. The returned names are kept for the comparison with the tables.
        registered_ = RegisterScriptInterface(L_, ScriptApiRegistrars()).names;
    }
    void TearDown() override
    {
        // Puts each switch back as it was found, so that tests running later in the same program
        // see the environment they were started with.
        for (const auto& [name, value] : savedSwitches_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        // Closing the state frees every value in it. Nothing kept by the fixture points into it,
        // as the registered names are strings of their own.
        lua_close(L_);
    }

    // Calls the function with acceptable values for the first `acceptable` declared arguments,
    // then a table when `withTable` is set; answers the error raised, or "no error".
    std::string Call(const Declared& function, std::size_t acceptable, bool withTable)
    {
        // The function goes on the stack first and its arguments follow in order, which is the
        // layout lua_pcall needs. A name that is not registered gives nil, and calling nil fails
        // with Lua's own message, which does not match the expected one.
        lua_getglobal(L_, function.name);
        for (std::size_t i = 0; i < acceptable; ++i)
            PushAcceptable(L_, function.kinds[i]);
        // Lua converts between numbers and numeric text, but it turns a table into neither, so a
        // table is wrong for each of the declared kinds.
        if (withTable)
            lua_newtable(L_);
        // Must equal the number of values pushed above the function, because lua_pcall finds the
        // function by counting down from the top. Two acceptable values and a table make 3.
        const int arguments = static_cast<int>(acceptable) + (withTable ? 1 : 0);
        // No results are asked for, so a successful call leaves the stack as it was before. A
        // failed one leaves exactly one error value, which is popped below.
        if (lua_pcall(L_, arguments, 0, 0) == 0)
            return "no error";
        // lua_tostring gives null when the error value is neither a string nor a number, and a
        // std::string must not be built from null. The text is copied before the pop, because the
        // pointer is only good while the value is on the stack.
        std::string message = lua_tostring(L_, -1) != nullptr ? lua_tostring(L_, -1) : "(not a text)";
        lua_pop(L_, 1);
        return message;
    }

    // Spells the complete error text, line break and spaces included, since the tests compare it
    // for equality. Positions count from 1: a table given as the second argument of SetVar reads
    // "argument #2 is 'table'; 'number' expected."
    static std::string Message(const Declared& function, std::size_t position, const char* found, const char* word)
    {
        return std::string("error in function '") + function.name + "'.\n     argument #" + std::to_string(position) +
               " is '" + found + "'; '" + word + "' expected.\n";
    }

    lua_State* L_ = nullptr;
    std::vector<std::string> registered_;
    // The names point at the literals in kTestSwitches, so only the old values need storage of
    // their own.
    std::vector<std::pair<const char*, std::optional<std::string>>> savedSwitches_;
};

TEST_F(ScriptArgumentChecks, TheTableNamesEveryListedFunctionOnce)
{
    std::set<std::string> declared;
    // insert reports false for a name already in the set, which is how a repeated row is found.
    for (const Declared& function : kDeclared)
        EXPECT_TRUE(declared.insert(function.name).second) << function.name;
    std::size_t listed = 0;
    // The loop shows that each listed name has a row. The two counts after it cover the other
    // direction by size: an extra row makes declared larger than the constant, and a name dropped
    // from a list makes listed smaller.
    for (ScriptApiRun run : {ScriptApiRun::Scene, ScriptApiRun::Title, ScriptApiRun::EffectTest, ScriptApiRun::Game})
        for (const char* name : ScriptApiNames(run)) {
            EXPECT_EQ(declared.count(name), 1u) << name;
            ++listed;
        }
    EXPECT_EQ(listed, kScriptApiFunctionCount);
    EXPECT_EQ(declared.size(), kScriptApiFunctionCount);
}

// Every function registration hands out is a row of the tables or one that takes defaults, and
// every row names a function that is registered.
TEST_F(ScriptArgumentChecks, EveryRegisteredFunctionIsCheckedOrTakesDefaults)
{
    // Names must be unique across all three tables, not just within one, so a function moved
    // between them has to be taken out of its old place.
    std::set<std::string> declared;
    for (const Declared& function : AllDeclared())
        EXPECT_TRUE(declared.insert(function.name).second) << function.name;
    // A set allows lookup by name in the loops below, and a name handed out twice is looked at
    // once.
    const std::set<std::string> registered(registered_.begin(), registered_.end());
    // The sum is 1 only when the name is in exactly one of the two places. A sum of 0 is a
    // registered function nobody has described yet, and 2 is one that is described as checked and
    // also as reading defaults.
    for (const std::string& name : registered)
        EXPECT_TRUE(declared.count(name) + kReadWithDefaults.count(name) == 1) << name;
    // Looks the other way, for a row left behind after its function was removed or renamed. The
    // rows of the test-only functions pass because SetUp set their switches.
    for (const std::string& name : declared)
        EXPECT_EQ(registered.count(name), 1u) << name << " is not registered";
    for (const std::string& name : kReadWithDefaults)
        EXPECT_EQ(registered.count(name), 1u) << name << " is not registered";
}

TEST_F(ScriptArgumentChecks, AWrongKindFailsAtItsPosition)
{
    // Puts a table at each position in turn, behind k good values. For "snn" and k = 2 the call
    // passes a text, a number and the table, and argument #3 must be the one reported. Arguments
    // after the table are left out, so a function that looked for missing ones first would name
    // the wrong position and fail here.
    for (const Declared& function : AllDeclared())
        for (std::size_t k = 0; k < function.kinds.size(); ++k)
            EXPECT_EQ(Call(function, k, true), Message(function, k + 1, "table", ExpectedWord(function.kinds[k])));
}

TEST_F(ScriptArgumentChecks, AMissingArgumentFailsAsNoObject)
{
    for (const Declared& function : AllDeclared()) {
        // Steps back over the capitals at the end and stops at the last small letter: "nnB" goes
        // from 3 to 2, and "SSB" goes to 0.
        std::size_t required = function.kinds.size();
        while (required > 0 && Optional(function.kinds[required - 1]))
            --required;
        // With nothing required, a call without arguments is a valid one; it would raise no
        // argument error and would run the function for real.
        if (required == 0)
            continue;
        // Gives all the required arguments but the last. For "nnB" that is one number, and the
        // error must say that argument #2 is absent and that a number was expected.
        EXPECT_EQ(Call(function, required - 1, false),
                  Message(function, required, "[no object]", ExpectedWord(function.kinds[required - 1])));
    }
}

TEST_F(ScriptArgumentChecks, AnArgumentTooManyFails)
{
    // The optional arguments are given too, so the table lands one past the end: position 3 for
    // "sn", position 1 for a function that takes nothing. The expected word is "[no object]",
    // because no kind is allowed there.
    for (const Declared& function : AllDeclared())
        EXPECT_EQ(Call(function, function.kinds.size(), true),
                  Message(function, function.kinds.size() + 1, "table", "[no object]"));
}

// Where two descriptions of a function differ (script/README.md), a call written to the one not
// followed fails with the argument error instead of being read another way.
TEST_F(ScriptArgumentChecks, CallsWrittenToTheRowNotFollowedFail)
{
    // Each chunk breaks the function's row in kDeclared. _BTL_SetOperationGuide is "bn" there, so
    // its third value is one too many, while _BTL_SetShortcut is "nnnn", so two values leave
    // argument #3 absent and three leave #4 absent.
    const struct {
        const char* chunk;
        // Only the part of the message with the position and the two words; it is searched for
        // inside the full text, so the line naming the function is not compared.
        const char* error;
    } cases[] = {
        {"_BTL_SetOperationGuide(true, 0.5, 0.25)", "argument #3 is 'number'; '[no object]' expected."},
        {"_BTL_SetShortcut(0x101, 3)", "argument #3 is '[no object]'; 'number' expected."},
        {"_BTL_SetShortcut(0x101, 0, 3)", "argument #4 is '[no object]'; 'number' expected."},
        {"_stand('a', 2, 0, 0, {})", "argument #5 is 'table'; 'string' expected."},
        {"_r2d_stand('a', 2, 0, 0, 'key', 1)", "argument #6 is 'number'; '[no object]' expected."},
    };
    for (const auto& c : cases) {
        // Compiles the chunk and leaves it on the stack as a function for the next call. A chunk
        // that does not compile ends the test here, so a syntax error is not taken for an argument
        // error.
        ASSERT_EQ(luaL_loadstring(L_, c.chunk), 0) << c.chunk;
        // Has to stop the test when the call succeeds: with no results asked for, there would be
        // no message on the stack for the next line to read.
        ASSERT_NE(lua_pcall(L_, 0, 0, 0), 0) << c.chunk;
        EXPECT_NE(std::string(lua_tostring(L_, -1)).find(c.error), std::string::npos) << lua_tostring(L_, -1);
        // Removes the message only after it has been compared and printed, and leaves the stack
        // level for the next case.
        lua_pop(L_, 1);
    }
}

}  // namespace
