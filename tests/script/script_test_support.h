// A program folder of its own for each test, with script files written by the test, a fresh
// script system, and the debug log output captured.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lua.hpp>

#include "script/host/lua_host.h"

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The player's key assignments of the scene tests. The table is read once for the program's
    // run, so every test assigns the same keys.
    static constexpr std::size_t kCustomCancelAction = 5;
    static constexpr std::size_t kCustomSkipAction = 6;
    static constexpr std::int32_t kCustomCancelKey = 0x58;
    static constexpr std::int32_t kCustomSkipKey = 0x53;
    void AssignCustomKeys();
    // Virtual-key codes as the keyboard state holds them: Ctrl under the left key's code.
    static constexpr std::uint8_t kEnter = 0x0D;
    static constexpr std::uint8_t kDown = 0x28;
    static constexpr std::uint8_t kControl = 0xA2;
    // Writes script `name` ("script\NAME.scb") into the program folder.
    void WriteScript(const std::string& name, const std::string& text);
    std::u16string ScriptPath(const std::string& name) const;
    // Starts the script system; its Lua state.
    lua_State* Start();
    // Runs a chunk and returns its single result as text (the error text when it fails).
    std::string Eval(const std::string& chunk);
    // The debug log written since the capture began (or since the last call).
    std::string TakeLog();
    int SceneProcessCount() const;

    std::string folder_;
};

// A headless main window of 1280 x 720 in front, for input that counts only inside the window;
// the window system goes with it.
class HeadlessMainWindow
{
public:
    HeadlessMainWindow();
    ~HeadlessMainWindow();
    HeadlessMainWindow(const HeadlessMainWindow&) = delete;
    HeadlessMainWindow& operator=(const HeadlessMainWindow&) = delete;
};

// Sets the budget of each entry for one test.
class ScriptBudget
{
public:
    ScriptBudget(std::int64_t instructions, double cpuSeconds, std::size_t bytes = ScriptAllocationBudget)
    {
        ScriptInstructionBudget = instructions;
        ScriptCpuSecondsBudget = cpuSeconds;
        ScriptAllocationBudget = bytes;
    }
    ~ScriptBudget()
    {
        ScriptInstructionBudget = savedInstructions_;
        ScriptCpuSecondsBudget = savedCpuSeconds_;
        ScriptAllocationBudget = savedBytes_;
    }
    ScriptBudget(const ScriptBudget&) = delete;
    ScriptBudget& operator=(const ScriptBudget&) = delete;

private:
    std::int64_t savedInstructions_ = ScriptInstructionBudget;
    double savedCpuSeconds_ = ScriptCpuSecondsBudget;
    std::size_t savedBytes_ = ScriptAllocationBudget;
};
