// The key configuration in the camp on a fake input owner and a save folder of the test's own:
// the command lists, binding a key pressed while the reception waits (saved at once), keys that
// cannot be bound, clearing and resetting.
#include "camp/menus/key_config_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "battle/keys/key_bindings.h"
#include "battle/text/battle_message.h"
#include "camp/menus/config_menu.h"
#include "camp_fixture.h"
#include "input/input_devices.h"
#include "platform/fs.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

// The same value is the key under which the constructor registers the options opener and the row
// open_keys decides on in the command menu, so both must change together.
constexpr std::int32_t kKeysOptionsCommand = 69;
constexpr std::int32_t kKeyConfiguration = 63;

// Holds process-wide state for one test: an environment variable, the file name tables, the input
// device pointer, the key bindings and the pad flag. The destructor puts these back, so a test
// that changes further globals must restore them itself.
class key_config_fixture : public camp_fixture {
protected:
    key_config_fixture()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/key_config_menu_test_XXXXXX";
        folder_ = ::mkdtemp(pattern);
        // The key file goes to the test's own save folder.
        if (const char* home = std::getenv("XDG_DATA_HOME")) old_home_ = home;
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        // Runs after the variable is set, just as the destructor runs it again after the variable
        // is put back; keep that order.
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        // A borrowed pointer: devices_ keeps ownership, and the destructor clears the global
        // before that member is destroyed.
        diApplication = devices_.get();
        // The tests count on the defaults, such as '1' in the first slot and space in entry 7.
        battle::default_key_bindings(battle::key_bindings_instance());
        camp::ListOpeners()[kKeysOptionsCommand] = [](camp::command_menu_t& parent) { return camp::open_config_menu(parent); };
    }
    ~key_config_fixture() override
    {
        // The player closes the menus one by one, and the camp ends with the last.
        for (int open_menus = 0; open_menus < 8; ++open_menus) {
            // The shared pointer keeps the menu alive through its own cancel and the step that
            // follows.
            const auto top = top_menu();
            if (!top) break;
            core::frame_t frame = input_frame();
            top->cancel(frame);
            if (!step_camp()) break;
        }
        padAvailable = false;
        diApplication = nullptr;
        battle::default_key_bindings(battle::key_bindings_instance());
        std::filesystem::remove_all(folder_);
        // An empty optional means the variable was not set at all, which differs from set but
        // empty, so it is removed again.
        if (old_home_)
            ::setenv("XDG_DATA_HOME", old_home_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    }

    // The script's camp, its options and the key configuration.
    std::shared_ptr<camp::menu_node_t> open_keys()
    {
        if (open(camp::make_shared_camp_t(0)) == nullptr) return nullptr;
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(kKeysOptionsCommand), frame);
        frame = input_frame();
        top_menu()->on_decide(any::CAny(kKeyConfiguration), frame);
        // Without a pad this is already the keyboard's command list; with one it is the device
        // menu, and the test must choose a device first.
        return top_menu();
    }
    // The reception node of a command; the camp owns it, so a test holds it weakly.
    std::weak_ptr<camp::kc_reception_node_t> choose(std::int32_t command)
    {
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(command), frame);
        step_camp();
        // If something other than a reception is in front, the cast gives null and the weak
        // pointer is empty, which waiting() reports as false.
        return std::dynamic_pointer_cast<camp::kc_reception_node_t>(top_menu());
    }
    // True only while the node is alive, still has its menu and is the one in front; a closed node
    // may fail on any of the three.
    static bool waiting(const std::weak_ptr<camp::kc_reception_node_t>& reception)
    {
        const auto node = reception.lock();
        return node != nullptr && node->menu != nullptr && node == top_menu();
    }
    // One frame with these keys down (and those of the frame before as the previous state).
    void frame_with(std::initializer_list<std::uint32_t> keys)
    {
        // The copy must come before the fill, or the previous state would be lost. A press
        // followed by an empty call therefore reads as down, then released.
        std::copy(std::begin(devices_->keys), std::end(devices_->keys), std::begin(devices_->prev_keys));
        std::fill(std::begin(devices_->keys), std::end(devices_->keys), 0);
        for (const std::uint32_t k : keys)
            devices_->keys[k] = 0x80;
        core::frame_t frame = input_frame();
        // Input goes straight to the reception without a camp step; with another menu in front
        // only the key state moves on.
        if (auto node = std::dynamic_pointer_cast<camp::kc_reception_node_t>(top_menu())) node->take_input(frame);
    }
    static std::int32_t command_rows(camp::menu_node_t& menu)
    {
        std::int32_t count = 0;
        for (std::int32_t row = 0; row < menu.menu->grid().GetRowCount(); ++row) {
            const any::CAny* value = menu.menu->value_at(row);
            // Rows with no value or an empty one count as 0, so headings and blanks are left out;
            // a negative value would still count.
            const std::int32_t v = value != nullptr && value->kind() != any::CAny::kNone ? value->ReadInt() : 0;
            count += v != 0 && v != camp::kResetRow;
        }
        return count;
    }

    std::string folder_;
    std::optional<std::string> old_home_;
    std::unique_ptr<DIApplication> devices_ = std::make_unique<DIApplication>();
};

TEST_F(key_config_fixture, WithoutAPadTheKeyboardListOpensAtOnce)
{
    const auto list = open_keys();
    auto* targets = dynamic_cast<camp::kc_targets_menu_t*>(list.get());
    ASSERT_NE(nullptr, targets);
    EXPECT_EQ(camp::kKeyboardDevice, targets->device);
    EXPECT_EQ(32, command_rows(*list));
}

TEST_F(key_config_fixture, WithAPadTheDeviceComesFirstAndThePadListsFourteenCommands)
{
    // Must be set before the menus open, because the device choice is made on opening.
    padAvailable = true;
    const auto devices = open_keys();
    ASSERT_NE(nullptr, dynamic_cast<camp::key_config_menu_t*>(devices.get()));
    core::frame_t frame = input_frame();
    devices->on_decide(any::CAny(camp::kPadDevice), frame);
    auto* targets = dynamic_cast<camp::kc_targets_menu_t*>(top_menu().get());
    ASSERT_NE(nullptr, targets);
    EXPECT_EQ(14, command_rows(*top_menu()));
}

TEST_F(key_config_fixture, APressedKeyIsBoundShownAndSaved)
{
    const auto list = open_keys();
    const auto reception = choose(2);
    ASSERT_TRUE(waiting(reception));
    frame_with({'K'});
    EXPECT_FALSE(waiting(reception)) << "the node closed";
    // Command 2 is entry 1 and command 3 is entry 2, yet command 7 is entry 7, so the index cannot
    // be had by subtracting one.
    EXPECT_EQ('K', battle::key_bindings_instance().entries[1].binding.key);
    EXPECT_EQ(sounds.back(), u"se001");
    // The list comes back in front in one frame and rebuilds itself in the next.
    step_camp();
    step_camp();
    // The list rebuilt itself with the new key in the command's right cell.
    bool shown = false;
    for (std::int32_t row = 0; row < list->menu->grid().GetRowCount(); ++row)
        if (const auto* second = list->menu->grid().GetItem({1, row}))
            shown = shown || second->text.rfind(battle::input_key_text('K') + u" ", 0) == 0;
    EXPECT_TRUE(shown);
    // A separate table filled from the file, so the check cannot pass on the bindings in memory.
    battle::key_bindings reloaded;
    ASSERT_TRUE(battle::load_key_bindings(reloaded)) << "saved at once";
    EXPECT_EQ('K', reloaded.entries[1].binding.key);
}

TEST_F(key_config_fixture, KeysThatCannotBeBoundShowTheirNameAndKeepWaiting)
{
    open_keys();
    const auto reception = choose(100);
    frame_with({0x70});
    ASSERT_EQ(1u, notices.size());
    EXPECT_NE(std::u16string::npos, notices[0].find(battle::input_key_text(0x70)));
    EXPECT_EQ(sounds.back(), u"se003");
    // Lets go of the first key so that the space after it is a fresh press.
    frame_with({});
    frame_with({0x20});
    frame_with({});
    EXPECT_EQ(2u, notices.size()) << "space is refused for a shortcut";
    EXPECT_TRUE(waiting(reception)) << "still waiting";
    EXPECT_EQ('1', battle::key_bindings_instance().slots[0].binding.key);
}

TEST_F(key_config_fixture, TheSpaceThatChoseTheCommandDoesNotBindItself)
{
    open_keys();
    // Space is already down when the reception opens, so the next frame sees it held in both
    // states and not newly pressed.
    devices_->keys[0x20] = 0x80;
    const auto reception = choose(7);
    // Space is this entry's default, so without another key here the last check would pass even if
    // nothing were bound.
    battle::key_bindings_instance().entries[7].binding.key = 'Z';
    frame_with({0x20});
    frame_with({});
    EXPECT_TRUE(waiting(reception)) << "the first release only ends the hold";
    frame_with({0x20});
    frame_with({});
    EXPECT_EQ(0x20, battle::key_bindings_instance().entries[7].binding.key);
}

TEST_F(key_config_fixture, ClearingAndEscapeEndTheReception)
{
    open_keys();
    auto reception = choose(3);
    ASSERT_TRUE(waiting(reception));
    core::frame_t frame = input_frame();
    reception.lock()->on_decide(any::CAny(std::int32_t{66}), frame);
    EXPECT_EQ(0, battle::key_bindings_instance().entries[2].binding.key);
    EXPECT_FALSE(waiting(reception));
    step_camp();
    step_camp();

    reception = choose(3);
    ASSERT_TRUE(waiting(reception));
    sounds.clear();
    frame = input_frame();
    // The negative value is the grey form of the clear command, as the binding was emptied above.
    reception.lock()->on_decide(any::CAny(std::int32_t{-66}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"}) << "nothing to clear";
    frame_with({0x1B});
    frame_with({});
    EXPECT_FALSE(waiting(reception)) << "escape let go";
}

TEST_F(key_config_fixture, ResettingTheKeyboardAsksAndLeavesThePad)
{
    const auto list = open_keys();
    auto& table = battle::key_bindings_instance();
    table.entries[7].binding = {'M', 10, 0};
    core::frame_t frame = input_frame();
    list->on_decide(any::CAny(camp::kResetRow), frame);
    ASSERT_EQ(1u, answers.size());
    // The reset waits for the player's answer; this calls the stored callback with yes.
    answers[0](true);
    EXPECT_EQ(0x20, table.entries[7].binding.key);
    EXPECT_EQ(10, table.entries[7].binding.pad);
    EXPECT_EQ(1u, notices.size());
}

}  // namespace
