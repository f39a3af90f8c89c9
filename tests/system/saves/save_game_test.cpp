/*
 * Runs saving and loading end to end on files in a test folder, with a small Lua story as the
 * running game. StartStory brings a scene to its second page, with a save point stored at its
 * first step; tests then save, change the variables and game data, load, and compare what came
 * back. Refusals are tested the other way round: the state is copied before the call and has to
 * match after it. The tests at the end turn to the global data file, whose script chunk is updated
 * for one variable or for all registered names.
 */
#include "system/saves/save_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/recording_device.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "script/scene/message_record.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"
#include "system/saves/global_data.h"
#include "system/saves/save_services.h"
#include "system/saves/saves_fixture.h"
#include "system/saves/snapshot_picture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/sibling_import.h"

namespace rothmel::saves::test {
namespace {

namespace fs = std::filesystem;

constexpr int save_enable_flag = 1;

// The game data serialised as one block, so a test can tell with a single comparison that nothing
// in it changed.
std::vector<std::uint8_t> StoreBytes()
{
    std::vector<std::uint8_t> bytes;
    WriteGameDataSections(bytes);
    return bytes;
}

class SaveGameTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        saves_ = fs::path(folder_) / "save";
        fs::create_directories(saves_);
        auto directory = std::make_unique<slot_directory_t>(saves_.u16string(), storage_);
        // The raw pointer is taken before the directory is moved into the program's hands. It
        // stays good until TearDown calls UseSlotDirectory(nullptr), so tests can reach the
        // directory in use without owning it.
        directory_ = directory.get();
        UseSlotDirectory(std::move(directory));
        saved_menus_ = app::ShellServices().menus;
        InstallSaveServices(app::ShellServices().menus);
        // No device draws here: a slot's picture is the small bitmap.
        app::ShellServices().menus.save_slot_thumbnail = [](int slot, D3DTexture*, bool, const std::u16string& caption) {
            return Slots().WriteSnapshot(slot, SmallBitmap(), caption, 0);
        };
        // The save points are shared by the whole program; clearing them keeps one test's point
        // from being saved by the next.
        RegularSavePoint() = {};
        InterruptSavePoint() = {};
        debugLogEnabled = 1;
        StoreSystemFlag(save_enable_flag, 1);
    }
    void TearDown() override
    {
        ResetSceneLayer();
        StoreSystemFlag(save_enable_flag, 0);
        app::ShellServices().menus = saved_menus_;
        UseSlotDirectory(nullptr);
        ScriptTest::TearDown();
    }

    // A scene that stores its save point at its first step, then shows a page a step.
    void StartStory()
    {
        WriteScript("story", "function _story_jump_(label) end\n"
                             "function _story_exist_(label) return label == 'top' end\n"
                             "function load_init() loaded = (loaded or 0) + 1 end\n"
                             "function _story_loop_(label)\n"
                             "  step = (step or 0) + 1\n"
                             "  if step == 1 then _save('In the cave', '') return nil end\n"
                             "  if step <= 4 then _text('Page ' .. step .. '.') _page(step, 0) return nil end\n"
                             "  return nil\n"
                             "end\n");
        Start();
        ResetSceneLayer();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
        // Set before the scene runs, since its first step stores the save point: a save made from
        // it holds Gold 7 and 42 in value 3.
        SetVar("Gold", 7);
        set_ivalue(3, 42);
        ASSERT_TRUE(RunScript()) << TakeLog();
        StepSceneFast();
        RecordChoice(1, 20);
        StepSceneFast();
        // Step 1 only saves and steps 2 to 4 show a page each, so the second page is the one
        // reading "Page 3.".
        ASSERT_EQ(SceneState.page_counter, 2);
    }

    rothmel::test::recording_device_t device_;
    fs::path saves_;
    test_storage_t storage_;
    slot_directory_t* directory_ = nullptr;
    app::menu_services_t saved_menus_;
};

TEST_F(SaveGameTest, SavedSlotLoadsBackToItsPage)
{
    StartStory();
    // Slots count from 0 and file names from 1: slot 5 is save006.dat, while the tag in its
    // picture holds 5.
    ASSERT_EQ(SaveGameData(save_command_first + 5, 0), save_ok);
    EXPECT_TRUE(fs::exists(saves_ / "save006.dat"));
    const auto tag = CheckSnapshotTag(FileBytes((saves_ / "save006.bmp").u16string()), 5);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(directory_->Record(5).exists);
    EXPECT_EQ(std::u16string(directory_->Record(5).header.caption), u"In the cave");
    const auto variables = Script::GetData(ScriptVariables);
    const auto store = StoreBytes();
    const auto choices = SceneState.recorded_choices;

    // Both are changed first, or the comparisons after the load would hold even if it restored
    // nothing.
    SetVar("Gold", 1);
    set_ivalue(3, 5);
    ASSERT_EQ(LoadGameData(false, load_command_first + 5, false), save_ok);

    EXPECT_EQ(Script::GetData(ScriptVariables), variables);
    EXPECT_EQ(StoreBytes(), store);
    EXPECT_EQ(Eval("return loaded"), "1");
    // The save point dates from before the first page, so the load has to run the scene on to the
    // page it was saved at.
    EXPECT_EQ(SceneState.page_counter, 2);
    EXPECT_EQ(SceneState.recorded_choices, choices);
    EXPECT_EQ(GetSceneTextState().current.lines, std::vector<std::u16string>{u"Page 3."});
}

// A header's script name that leaves the script folder is not run: the scene resumes in the
// script that ran at the top, at the stored label.
TEST_F(SaveGameTest, AScriptNameOutsideTheScriptFolderResumesTheTopScript)
{
    StartStory();
    ASSERT_EQ(SaveGameData(save_command_first + 5, 0), save_ok);
    save_point_t point;
    // A valid save is read, given a bad script name and written back, so the name is the only
    // thing wrong with it: one climbs out with "..", the other is absolute.
    ASSERT_TRUE(ReadSaveFile(directory_->SlotFileName(5), 932, point));
    for (const char* name : {"../story", "/tmp/story"}) {
        SCOPED_TRACE(name);
        set_save_text(point.header.script, name);
        ASSERT_TRUE(WriteSaveFile(directory_->SlotFileName(5), point));
        TakeLog();
        // Cleared in each round, so that the 1 below proves this load ran load_init and not the
        // one before.
        Eval("loaded = nil return 'cleared'");
        ASSERT_EQ(LoadGameData(false, load_command_first + 5, false), save_ok);
        EXPECT_NE(TakeLog().find("script name leaves the script folder"), std::string::npos);
        EXPECT_EQ(Eval("return loaded"), "1") << "load_init of the top script";
        EXPECT_EQ(SceneState.page_counter, 2);
    }
}

TEST_F(SaveGameTest, ADamagedSaveLeavesTheRunningGameAlone)
{
    StartStory();
    // A copy of a good save point with one byte changed: the file itself can be written and read,
    // and it is the check of its data that refuses it.
    save_point_t broken = RegularSavePoint();
    broken.data[0] = 'X';
    ASSERT_TRUE(WriteSaveFile(directory_->SlotFileName(8), broken));
    SetVar("Gold", 3);
    const auto store = StoreBytes();
    const auto point = RegularSavePoint().data;
    EXPECT_EQ(LoadGameData(false, load_command_first + 8, false), save_data_invalid);
    EXPECT_EQ(GetVar("Gold"), 3);
    EXPECT_EQ(StoreBytes(), store);
    EXPECT_EQ(RegularSavePoint().data, point);
    ASSERT_NE(GetStackScriptName(0), nullptr) << "the scene still runs";
    EXPECT_NE(TakeLog().find("LoadScriptData"), std::string::npos);
    // Nothing was written to slot 9; 111 lies past the last slot, 110; and a load command is no
    // command for saving.
    EXPECT_EQ(LoadGameData(false, load_command_first + 9, false), save_unreadable);
    EXPECT_EQ(LoadGameData(false, load_command_first + 111, false), save_invalid_slot);
    EXPECT_EQ(SaveGameData(load_command_first, 1), save_invalid_slot);
}

// The import of a sibling title's saves goes through the program's own load: a save that loads
// brings its game data and variables while the scene stays; a damaged one or a slot out of
// range is refused with its reason, and nothing of the running game changes.
TEST_F(SaveGameTest, TheImportLoadsSiblingSavesThroughTheSaveLayer)
{
    StartStory();
    const auto sibling = [](int slot) { return CreateSaveFileName(2, Slots().save_number_base + slot); };
    set_import_source(u"pellurn_3", u"Pellurn", -1, 0);
    fs::create_directories(fs::path(sibling(4)).parent_path());
    ASSERT_TRUE(WriteSaveFile(sibling(4), RegularSavePoint()));
    save_point_t broken = RegularSavePoint();
    broken.data[0] = 'X';
    ASSERT_TRUE(WriteSaveFile(sibling(5), broken));
    install_import_loader(LoadSiblingSave);
    // Unlike the 7 and 42 in the sibling save, so both a refusal and an import show in the values.
    SetVar("Gold", 3);
    set_ivalue(3, 5);
    const auto store = StoreBytes();

    const struct {
        std::int32_t slot;
        const char* reason;
    } refused[] = {{5, "its data are damaged"}, {6, "the file does not read"}, {111, "no such slot"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.slot);
        set_import_source(u"pellurn_3", u"Pellurn", c.slot, 0x1);
        TakeLog();
        EXPECT_EQ(apply_import_data(), 0);
        EXPECT_NE(TakeLog().find("slot " + std::to_string(c.slot) + " is refused: " + c.reason), std::string::npos);
        EXPECT_EQ(GetVar("Gold"), 3);
        EXPECT_EQ(StoreBytes(), store);
    }

    set_import_source(u"pellurn_3", u"Pellurn", 4, 0x1);
    EXPECT_EQ(apply_import_data(), 1);
    EXPECT_EQ(GetVar("Gold"), 7);
    EXPECT_NE(StoreBytes(), store);
    EXPECT_NE(GetStackScriptName(0), nullptr) << "the scene stays";
    // The loader and the source are program-wide and not reset by this fixture's TearDown, so the
    // test clears them itself.
    install_import_loader(nullptr);
    set_import_source(std::nullopt, std::nullopt, -1, 0);
}

TEST_F(SaveGameTest, AnOccupiedNormalSlotIsKeptWithoutOverwrite)
{
    StartStory();
    ASSERT_EQ(SaveGameData(save_command_first + 5, 0), save_ok);
    const auto before = FileBytes(directory_->SlotFileName(5));
    SetVar("Gold", 9);
    // Gives the next save other contents than the file has, so an overwrite would show in its
    // bytes.
    StoreSavePoint(u"Later", "", false, 0, 0);
    EXPECT_EQ(SaveGameData(save_command_first + 5, 0), save_slot_occupied);
    EXPECT_EQ(FileBytes(directory_->SlotFileName(5)), before);
    EXPECT_EQ(SaveGameData(save_command_first + 5, 1), save_ok);
    EXPECT_NE(FileBytes(directory_->SlotFileName(5)), before);

    // A file the directory cannot read a save from is kept the same way.
    std::ofstream(fs::path(directory_->SlotFileName(6)), std::ios::binary) << "a save of some later version";
    // The file was made behind the directory's back; the refresh lets its records take it in.
    directory_->RefreshSlotRecords(true);
    const auto unreadable = FileBytes(directory_->SlotFileName(6));
    EXPECT_EQ(SaveGameData(save_command_first + 6, 0), save_slot_occupied);
    EXPECT_EQ(FileBytes(directory_->SlotFileName(6)), unreadable);
}

TEST_F(SaveGameTest, ALoadedInterruptSaveIsParkedUntilTheRepair)
{
    StartStory();
    ASSERT_EQ(StoreSavePoint(u"Suspended", "", true, 1, 1), save_ok);
    ASSERT_TRUE(directory_->Record(interrupt_slot).exists);
    // An interrupt save is good for one load: slot 110's save111.dat is moved aside to
    // save311.dat, and RepairParkedSaves brings it back.
    ASSERT_EQ(LoadGameData(false, load_command_first + interrupt_slot, false), save_ok);
    EXPECT_FALSE(fs::exists(saves_ / "save111.dat"));
    EXPECT_TRUE(fs::exists(saves_ / "save311.dat"));
    EXPECT_FALSE(directory_->Record(interrupt_slot).exists);
    directory_->RepairParkedSaves();
    EXPECT_TRUE(directory_->Record(interrupt_slot).exists);
}

TEST_F(SaveGameTest, AFailedParkingCopyKeepsTheInterruptSave)
{
    StartStory();
    ASSERT_EQ(StoreSavePoint(u"Suspended", "", true, 1, 1), save_ok);
    // Counting from zero again makes the very next copy fail, which is the one that parks the
    // save. Loading still succeeds, and the original stays, as removing it without a copy would
    // lose it.
    storage_.copies = 0;
    storage_.fail_copy_at = 1;
    ASSERT_EQ(LoadGameData(false, load_command_first + interrupt_slot, false), save_ok);
    EXPECT_TRUE(fs::exists(saves_ / "save111.dat"));
}

TEST_F(SaveGameTest, AutoSavesRotateAndAFailedWriteKeepsTheRecord)
{
    StartStory();
    ASSERT_EQ(StoreSavePoint(u"First", "", true, 0, 0), save_ok);
    EXPECT_TRUE(directory_->Record(100).exists);
    EXPECT_TRUE(fs::exists(saves_ / "save980.dat")) << "the newest auto save is the global data";
    EXPECT_EQ(::SaveSnapshot().pendingSlots, std::vector<int>{100});
    // From here writes fail: slot 101 gets no record, yet the rotation has moved on to it.
    storage_.fail_writes = true;
    EXPECT_EQ(StoreSavePoint(u"Second", "", true, 0, 0), save_write_failed);
    EXPECT_FALSE(directory_->Record(101).exists);
    EXPECT_EQ(directory_->current_auto_slot, 101) << "the rotation still moves";
    ::SaveSnapshot().pendingSlots.clear();
}

TEST_F(SaveGameTest, TheHeaderOfAStoredPointNamesItsScriptAndLabel)
{
    EXPECT_TRUE(app::ShellServices().menus.save_point_header().empty());
    StartStory();
    const auto header = app::ShellServices().menus.save_point_header();
    ASSERT_EQ(header.size(), save_header_size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 16)), "brenmora_2");
    // The header keeps its texts at fixed offsets, each ended by a zero byte, with the script's
    // name at 208 and the label at 240; a change of layout fails here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 208)), "story");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 240)), "top");
}

// The battle's save points: "*" takes the running script, its label and the variables but keeps
// the caption; a resume point takes only the game data as they are now.
TEST_F(SaveGameTest, TheBattlesSavePointsKeepTheCaptionAndAResumePointOnlyTakesTheGameData)
{
    StartStory();
    SetVar("Gold", 11);
    app::ShellServices().menus.store_save_point(u"*", "", false);
    EXPECT_EQ(std::u16string(RegularSavePoint().header.caption), u"In the cave");
    EXPECT_EQ(std::string(RegularSavePoint().header.script), "story");
    EXPECT_EQ(std::string(RegularSavePoint().header.label), "top");

    // The refresh takes in 77 but not 12: the variables stay as the "*" point stored them, with
    // Gold at 11.
    SetVar("Gold", 12);
    set_ivalue(3, 77);
    app::ShellServices().menus.refresh_save_point_data();
    ASSERT_EQ(SaveGameData(save_command_first + 4, 0), save_ok);
    SetVar("Gold", 1);
    set_ivalue(3, 1);
    ASSERT_EQ(LoadGameData(false, load_command_first + 4, false), save_ok);
    EXPECT_EQ(GetVar("Gold"), 11) << "the variables of the save point";
    EXPECT_EQ(get_ivalue(3), 77) << "the game data of the resume point";
    EXPECT_EQ(std::u16string(directory_->Record(4).header.caption), u"In the cave");
}

// A save killed while it writes leaves a slot that loads: the new file is written aside and
// renamed over the slot only once it is whole.
TEST_F(SaveGameTest, ASaveKilledWhileItWritesLeavesTheSlotLoadable)
{
    StartStory();
    ASSERT_EQ(SaveGameData(save_command_first + 5, 0), save_ok);
    // The two whole states the slot may hold are kept for comparison: the data of the first save
    // and those of the big one.
    const std::vector<std::uint8_t> first = RegularSavePoint().data;
    // A save big enough that a kill lands while its bytes are written.
    for (int i = 0; i < 20000; ++i)
        SetVar(("Pad" + std::to_string(i)).c_str(), i);
    StoreSavePoint(u"Bigger", "", false, 0, 0);
    const std::vector<std::uint8_t> second = RegularSavePoint().data;
    // Microseconds before the kill, from none to 30 ms, to catch the writer at different points of
    // its work.
    for (const int delay : {0, 300, 2000, 8000, 30000}) {
        SCOPED_TRACE(delay);
        // The save is killed in a child process, so the test itself lives on to look at the file;
        // it waits for the child's end first, so nobody is still writing.
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child leaves this loop only by the kill, so it can't run on into the rest of the
            // test.
            for (;;)
                SaveGameData(save_command_first + 5, 1);
        }
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        save_point_t point;
        ASSERT_TRUE(ReadSaveFile(directory_->SlotFileName(5), 932, point));
        // Either state is fine, as the kill may come before or after a rename; anything else would
        // be a half-written save.
        EXPECT_TRUE(point.data == first || point.data == second);
        EXPECT_EQ(LoadGameData(false, load_command_first + 5, false), save_ok);
    }
}

// Adds a global data file to the save tests. The helpers read it back from disk each time, so the
// tests see what was stored and not what is in memory.
class GlobalDataTest : public SaveGameTest {
protected:
    // The global data file with its script chunk holding "Lamp" = 1.
    void WriteGlobalData(std::vector<std::uint8_t> chunk = {})
    {
        if (chunk.empty()) {
            ScriptVariableMap stored;
            WriteVariableInt(stored, "Lamp", 1);
            chunk = Script::GetData(stored);
        }
        save_point_t point;
        point.data = chunk;
        ASSERT_TRUE(WriteSaveFile(directory_->GlobalDataFileName(), point));
    }
    std::vector<std::uint8_t> StoredChunk()
    {
        save_point_t point;
        EXPECT_TRUE(ReadSaveFile(directory_->GlobalDataFileName(), 932, point));
        return point.data;
    }
    ScriptVariableMap StoredVariables()
    {
        const auto chunk = StoredChunk();
        ScriptVariableMap stored;
        EXPECT_TRUE(Script::SetData(stored, chunk.data(), chunk.size()));
        return stored;
    }
};

TEST_F(GlobalDataTest, ANewNameGrowsTheChunkByItsEntry)
{
    WriteGlobalData();
    const std::size_t before = StoredChunk().size();
    _AddMemoryVerName("Lamp");
    _AddMemoryVerName("Gold");
    SetVar("Lamp", 5);
    SetVar("Gold", 40);
    ASSERT_TRUE(_RedefinitionMemoryVar(std::string("Gold")));
    // The entry is 13 bytes: the four letters of Gold, the byte that ends them and eight more.
    EXPECT_EQ(StoredChunk().size(), before + 4 + 1 + 8);
    EXPECT_EQ(ReadVariableInt(StoredVariables(), "Gold"), 40);
    EXPECT_EQ(ReadVariableInt(StoredVariables(), "Lamp"), 1) << "only the name given";
    // No name means all registered names, so Lamp now goes from 1 to 5.
    ASSERT_TRUE(_RedefinitionMemoryVar(std::nullopt));
    EXPECT_EQ(ReadVariableInt(StoredVariables(), "Lamp"), 5);
    const std::size_t all = StoredChunk().size();
    SetVar("Lamp", 6);
    ASSERT_TRUE(_RedefinitionMemoryVar(std::nullopt));
    EXPECT_EQ(StoredChunk().size(), all) << "names it holds are written in place";
    EXPECT_EQ(ReadVariableInt(StoredVariables(), "Lamp"), 6);
    EXPECT_FALSE(_RedefinitionMemoryVar(std::string()));
}

TEST_F(GlobalDataTest, AScriptCallWithAStarMeansEveryMemoryVariable)
{
    WriteGlobalData();
    _AddMemoryVerName("Lamp");
    SetVar("Lamp", 8);
    StartStory();
    // The script's "*" does what nullopt does in C++; StartStory is there to get the scripting
    // running for the call.
    EXPECT_EQ(Eval("_RedefinitionMemoryVar('*') return 'done'"), "done");
    EXPECT_EQ(ReadVariableInt(StoredVariables(), "Lamp"), 8);
}

TEST_F(GlobalDataTest, ADamagedOrMissingFileIsRefused)
{
    // Comes before the first WriteGlobalData, while there is no file yet.
    EXPECT_FALSE(_RedefinitionMemoryVar(std::nullopt)) << "no file";
    ScriptVariableMap stored;
    WriteVariableInt(stored, "Lamp", 1);
    const auto good = Script::GetData(stored);
    struct damage_t {
        const char* name;
        std::vector<std::uint8_t> chunk;
    };
    auto past_end = good;
    past_end[8] = static_cast<std::uint8_t>(good.size() - 4);  // the value runs past the chunk
    // Only sixteen bytes are kept and byte 8 is set to 16, which points right at where the chunk
    // ends.
    auto no_terminator = std::vector<std::uint8_t>(good.begin(), good.begin() + 16);
    no_terminator[8] = 16;  // the name has no end inside the chunk
    auto wrong_tag = good;
    wrong_tag[0] = 'X';
    for (const damage_t& damage : {damage_t{"value past the end", past_end}, damage_t{"name without end", no_terminator},
                                   damage_t{"not a script chunk", wrong_tag}}) {
        SCOPED_TRACE(damage.name);
        WriteGlobalData(damage.chunk);
        // A refusal must leave the file as it was byte for byte, so the chunk has to be checked
        // before anything is written.
        const auto before = FileBytes(directory_->GlobalDataFileName());
        EXPECT_FALSE(_RedefinitionMemoryVar(std::nullopt));
        EXPECT_EQ(FileBytes(directory_->GlobalDataFileName()), before);
    }
    EXPECT_NE(TakeLog().find("_RedefinitionMemoryVar"), std::string::npos);
}

}  // namespace
}  // namespace rothmel::saves::test
