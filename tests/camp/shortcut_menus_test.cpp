// The shortcut slots in the camp: the slot keys on a fake keyboard and pad, the register menu and
// its viewer over the camp, and the shortcut list's rows for each kind of slot.
#include "camp/menus/shortcut_list.h"
#include "camp/menus/shortcut_menus.h"
#include "camp/unit_figure.h"

#include <set>

#include "battle/keys/key_bindings.h"
#include "battle/text/battle_text_fixture.h"
#include "camp/camp_io.h"
#include "camp/menus/belongings_menu.h"
#include "camp/menus/storage_menus.h"
#include "camp_fixture.h"
#include "input/input_devices.h"
#include "ui/widgets.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::test::shortcut_tests {
namespace {

using key_t = camp::shortcut_key_t;

// Drives the shortcut slots from key press to stored slot, using fake input devices, small data
// tables and a battle interface whose answers each test sets. A slot key is read from the devices
// and turned into a slot index; over a list row it opens a register menu for that row's key, and
// in the shortcut list it chooses the slot's row. Slots, the bag and the active member live in the
// shared game store, so a test fills them before it opens a camp. Since one camp runs at a time,
// tests that open several end each one before the next.
constexpr std::int32_t kCut = 0x10000020;     // in the main character's mastery
constexpr std::int32_t kBlaze = 0x10000021;   // not in it
constexpr std::int32_t kSwing = 0x10000022;   // a basic attack
constexpr std::int32_t kMend = 0x14000001;    // repos
constexpr std::int32_t kVex = 0x12000001;     // devil skill
constexpr std::int32_t kHerb = 0x101;         // a stack that is only appraised here
constexpr std::int32_t kBlade = 0x02000010;   // a weapon (kind 8)
constexpr std::int32_t kMail = 0x02000011;    // armour the main character cannot wear
constexpr std::int32_t kNowhere = 0x02000099; // no record
constexpr std::int32_t kFox = 0x01000010;

// The record is blank except for its id, so each test skill differs from the others just in the
// fields set afterwards.
info::skillinf_t shortcut_skill(std::int32_t id)
{
    auto record = blank<info::skillinf_t>();
    record.id = id;
    return record;
}

// A battle's interface that lists the skills and devil skills the test gives and can use all.
class shortcut_battle_io_t final : public camp::camp_io_t {
public:
    bool is_battle() const override { return true; }
    // Member 11 has skills of its own.
    void get_master_list(std::vector<entry_element_t>& out) override { out = entries(get_ivalue(0) == 11 ? other_skills : skills); }
    void get_devil_list(skill_entries_t& out) override { out = entries(devils); }
    bool can_use_skill(skill_t record) override { return record != nullptr; }
    bool can_use_devil(skill_t record) override { return record != nullptr; }
    bool can_call_companion(std::int32_t) override { return true; }
    // A carried stack takes the first action on it when actions are allowed.
    std::int32_t item_skill_usability(std::int32_t index) override { return actions ? 0 : camp_io_t::item_skill_usability(index); }
    bool item_action_allowed(std::int32_t, std::int32_t) override { return actions; }
    // Only variant 0 passes, which leaves the first action as the one a stack can take.
    bool item_action_test(std::int32_t, std::int32_t variant) override { return actions && variant == 0; }
    preview_t action_preview(skill_t skill, skill_t own) override
    {
        // Remembers the pair for the test and returns a holder that is not null, so the caller has
        // a page to keep.
        previewed.emplace_back(skill, own);
        return {std::make_shared<int>(0), false};
    }

    // Lists get pointers to the elements of these vectors, so a vector must not be changed while a
    // list built from it is open.
    std::vector<masterinf_entry_t> skills;
    std::vector<masterinf_entry_t> other_skills;
    std::vector<masterinf_entry_t> devils;
    bool actions = false;
    std::vector<std::pair<skill_t, skill_t>> previewed;

private:
    static std::vector<entry_element_t> entries(const std::vector<masterinf_entry_t>& from)
    {
        std::vector<entry_element_t> out;
        // The loop variable must be a reference: the address stored is that of the vector's
        // element, and a copy's address would dangle after the pass.
        for (const masterinf_entry_t& entry : from) out.push_back({&entry, 0, true});
        return out;
    }
};

class Shortcuts : public camp_fixture {
protected:
    Shortcuts()
    {
        // The input code reads this global. The devices already exist here because member
        // initialisers run before the constructor's body.
        diApplication = devices.get();
        devices->xinput_pad = std::make_unique<xinput_pad_t>();
        battle::default_key_bindings(battle::key_bindings_instance());
        auto swing = shortcut_skill(kSwing);
        // Together with the id, this field is what sets the record apart from kCut's. Rows of this
        // skill are expected to stand for kBasicAttackSkill rather than for their own id.
        swing.flags_84 = 0x80;
        auto mend = shortcut_skill(kMend);
        mend.flags_82 = 0x20;
        folder.write("btSkill", fld1_of(std::vector{shortcut_skill(kCut), shortcut_skill(kBlaze), swing,
                                                     shortcut_skill(camp::kSummonSkill), shortcut_skill(kVex), mend}));
        auto main_character = blank<info::unitinf_t>();
        main_character.id = camp::kShortcutUnit;
        // The main character has 0x01 and the mail below 0x02. The two share no bit, and the
        // register menu is expected to refuse the mail.
        main_character.stack_limit = 0x01;
        auto mail = item_record(kMail, 7);
        mail.stack_limit = 0x02;
        folder.write("btUnit", fld1_of(std::vector{main_character, item_record(kHerb, 6), item_record(kBlade, 8), mail}));
        auto mastery = blank<info::masterinf_t>();
        mastery.id = camp::kShortcutUnit;
        // The skill sits in the fourth entry with blank ones before it, so a search that stopped
        // at the first empty entry would miss it.
        mastery.entries[3].id = kCut;
        folder.write("btMaster", fld1_of(std::vector{mastery}));
        folder.write("btText", battle::test::text_document(R"json({
            "0": {"43": "Close", "50": "Shortcuts", "78": "Set for %s", "79": "Clear for %s", "106": "(none)",
                  "196": "Shortcuts"},
            "1": {"10": "Ribane", "268435488": "Cut", "268435489": "Blaze", "268435490": "Swing", "16777232": "Fox",
                  "257": "Herb", "33554448": "Blade", "33554449": "Mail"}})json"));
        ResetGameData();
        set_ivalue(0, camp::kShortcutUnit);
        camp::InstallShortcutMenus();
    }
    ~Shortcuts() override
    {
        // A test may end with its camp still running. The camp goes first, while the game data,
        // the devices and the interface it was opened with still exist.
        if (auto* body = process::CampProcess().body) delete body;
        camp::ShortcutListOpener() = nullptr;
        // One test gives a slot its own pad button in the shared bindings, so the defaults are
        // restored for whatever runs next.
        battle::default_key_bindings(battle::key_bindings_instance());
        ResetGameData();
        // The devices are destroyed right after this body, and the global must not keep pointing
        // at them.
        diApplication = nullptr;
    }

    // Sets the last and the current keyboard state in full, clearing what an earlier call left. A
    // key listed just in the second set is newly pressed; one listed in both is still held. 0x80
    // is the bit DirectInput sets for a key that is down.
    void keys(std::initializer_list<std::uint32_t> before, std::initializer_list<std::uint32_t> now)
    {
        std::fill(std::begin(devices->prev_keys), std::end(devices->prev_keys), 0);
        std::fill(std::begin(devices->keys), std::end(devices->keys), 0);
        for (const std::uint32_t k : before) devices->prev_keys[k] = 0x80;
        for (const std::uint32_t k : now) devices->keys[k] = 0x80;
    }
    void pad(std::initializer_list<std::int32_t> before, std::initializer_list<std::int32_t> now, std::uint32_t modifiers)
    {
        devices->prev_pad = {};
        devices->pad = {};
        for (const std::int32_t b : before) devices->prev_pad.state.rgbButtons[b] = 0x80;
        for (const std::int32_t b : now) devices->pad.state.rgbButtons[b] = 0x80;
        // The modifiers sit in the upper half of the flags: 1 is the first, 2 the second and 3
        // both together.
        devices->xinput_pad->flags = modifiers << 16;
    }

    static std::vector<std::u16string> names(camp::itemlike_menu_t& list)
    {
        std::vector<std::u16string> out;
        // Walks the widget's rows until value_at returns null and skips those without data, so an
        // index in the result counts data rows, not widget rows.
        for (std::int32_t row = 0; const any::CAny* value = list.menu->value_at(row); ++row)
            if (const camp::data_row_t* data = camp::data_row_of(*value)) out.push_back(data->first->name());
        return out;
    }
    static std::vector<bool> enabled(camp::itemlike_menu_t& list)
    {
        std::vector<bool> out;
        // The same walk as in names(), so the two results can be compared index by index.
        for (std::int32_t row = 0; const any::CAny* value = list.menu->value_at(row); ++row)
            if (const camp::data_row_t* data = camp::data_row_of(*value)) out.push_back(data->second);
        return out;
    }
    static const camp::itemlike_data_t& row(camp::itemlike_menu_t& list, std::size_t n)
    {
        // Counts data rows only: seen++ is reached after the null check. With a heading at widget
        // row 0, n = 0 would still give the first data row.
        std::size_t seen = 0;
        for (std::int32_t at = 0; const any::CAny* value = list.menu->value_at(at); ++at)
            if (const camp::data_row_t* data = camp::data_row_of(*value); data != nullptr && seen++ == n) return *data->first;
        // The function returns a reference and has nothing to refer to here; the exception fails
        // the test at once.
        throw std::out_of_range("no such row");
    }

    // The shortcut facility's list over the battle, as the battle opens it.
    std::shared_ptr<camp::itemlike_menu_t> open_shortcut_list(std::int32_t slot = -1)
    {
        // The slot goes to the facility, which puts the cursor on that slot's row; the default -1
        // names no slot.
        if (open(std::make_shared<camp::shortcut_t>(slot), io) == nullptr) return nullptr;
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(top_menu());
    }

    // A register menu for the slot over the script's camp (or the battle's).
    std::shared_ptr<camp::register_shortcut_menu_t> open_register(std::int32_t slot, key_t key, bool battle = false)
    {
        // Mode 1 goes with the test's battle interface and mode 0 with a plain camp_io_t, so that
        // camp and interface agree on whether there is a battle.
        if (open(camp::make_shared_camp_t(battle ? 1 : 0), battle ? io : std::make_shared<camp::camp_io_t>()) == nullptr)
            return nullptr;
        return camp::open_register_menu(*camp::running_camp(), {top_menu()}, slot, key, {});
    }

    // A list with the plug-in over the battle's camp (or the script's), in front, its cursor on
    // the row.
    template <class Plugin>
    std::shared_ptr<camp::itemlike_menu_t> open_list_in_front(std::int32_t row, bool battle = true)
    {
        if (open(camp::make_shared_camp_t(battle ? 1 : 0), battle ? io : std::make_shared<camp::camp_io_t>()) == nullptr)
            return nullptr;
        auto list = camp::make_list(*top_menu(), std::make_unique<Plugin>(*camp::running_camp()));
        if (!list) return nullptr;
        // The cursor is placed before the refresh, so the widgets settle with the list in front
        // and the wanted row selected.
        list->menu->grid().SetCursor({0, row}, true);
        menu2::CWidgets::Instance().Refresh();
        return list;
    }
    // The slot key pressed in a pass of the camp's input; whether the pass went on.
    bool press_slot_key(camp::itemlike_menu_t& list, std::uint32_t key)
    {
        keys({}, {key});
        // Pad buttons can name a slot too, so the pad is cleared to leave the key as the sole
        // input.
        pad({}, {}, 0);
        core::frame_t frame = input_frame();
        camp::take_slot_key(list, frame);
        // False means that the key was taken and ended the input pass, even if it opened nothing.
        return frame.input_enabled;
    }

    // The widget pads a row's text with its separator on both sides.
    static std::u16string trimmed(const std::u16string& text)
    {
        const std::size_t first = text.find_first_not_of(u' ');
        const std::size_t last = text.find_last_not_of(u' ');
        return first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
    }
    // Returns a row's text without padding together with its colour, which is how these tests tell
    // a grey row from one that can be chosen.
    static std::pair<std::u16string, std::uint32_t> menu_row(camp::menu_node_t& menu, std::int32_t row)
    {
        const menu2::CMenu2Item* item = menu.menu->grid().GetItem({0, row});
        return {trimmed(item->text), item->first_colour};
    }

    data_folder_t folder;
    battle::test::battle_text_scope_t texts;
    std::unique_ptr<DIApplication> devices = std::make_unique<DIApplication>();
    std::shared_ptr<shortcut_battle_io_t> io = std::make_shared<shortcut_battle_io_t>();
};

TEST_F(Shortcuts, SlotKeysComeFromTheBindingsThenFromThePadWithAModifier)
{
    // The binding stores the button's number plus one: 8 means button 7.
    battle::key_bindings_instance().slots[4].binding.pad = 8;  // pad button 7
    struct case_t {
        const char* name;
        std::initializer_list<std::uint32_t> keys_before, keys_now;
        std::initializer_list<std::int32_t> pad_before, pad_now;
        std::uint32_t modifiers;
        std::int32_t slot;
    };
    // Under the first modifier, button 2 gives slot 2 and button 5 slot 4; under the second,
    // buttons 0 and 4 give slots 5 and 9. A slot's own pad button counts without a modifier only,
    // while the number keys work either way. Held input and both modifiers together give -1.
    const case_t cases[] = {
        {"nothing", {}, {}, {}, {}, 0, -1},
        {"the 3 key", {}, {'3'}, {}, {}, 0, 2},
        {"the 0 key is the tenth slot", {}, {'0'}, {}, {}, 0, 9},
        {"a key still held", {'3'}, {'3'}, {}, {}, 0, -1},
        {"the slot's own pad button", {}, {}, {}, {7}, 0, 4},
        {"its pad button under a modifier", {}, {}, {}, {7}, 1, -1},
        {"keys count under a modifier", {}, {'7'}, {}, {}, 1, 6},
        {"first modifier, button 2", {}, {}, {}, {2}, 1, 2},
        {"first modifier, button 5", {}, {}, {}, {5}, 1, 4},
        {"second modifier, button 0", {}, {}, {}, {0}, 2, 5},
        {"second modifier, button 4", {}, {}, {}, {4}, 2, 9},
        {"second modifier, a button still held", {}, {}, {0}, {0}, 2, -1},
        {"both modifiers", {}, {}, {}, {0}, 3, -1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        keys(c.keys_before, c.keys_now);
        pad(c.pad_before, c.pad_now, c.modifiers);
        EXPECT_EQ(camp::shortcut_key_pressed(), c.slot);
    }
}

TEST_F(Shortcuts, SlotsKeepTheirKeysAndRefuseIndexesOutsideTen)
{
    EXPECT_TRUE(camp::store_shortcut(9, {kBlade, -3}));
    EXPECT_EQ(camp::shortcut_slot_key(9), key_t(kBlade, -3));
    EXPECT_FALSE(camp::store_shortcut(10, {kCut, 0}));
    EXPECT_FALSE(camp::store_shortcut(-1, {kCut, 0}));
    // Slot 0 is still empty, so the refused index -1 was not bent to a valid one.
    EXPECT_EQ(camp::shortcut_slot_key(0), key_t(0, 0));
}

TEST_F(Shortcuts, RegisterMenuOffersWhatTheKeyAllows)
{
    camp::store_shortcut(2, {kCut, 0});
    struct case_t {
        const char* name;
        key_t key;
        bool register_ok;
        bool clear_ok;
    };
    // A key the slot already holds can be cleared but not registered again. The whole pair is
    // compared: {kCut, 7} differs from the stored {kCut, 0}, so it may be registered and there is
    // nothing to clear.
    const case_t cases[] = {
        {"the key the slot holds", {kCut, 0}, false, true},
        {"no key", {0, 0}, false, false},
        {"a skill the mastery lists", {kCut, 7}, true, false},
        {"a skill the mastery does not list", {kBlaze, 0}, false, false},
        {"the basic attack", {camp::kBasicAttackSkill, 0}, true, false},
        {"a devil skill", {kVex, 0}, true, false},
        {"a weapon", {kBlade, 0}, true, false},
        {"armour the main character cannot wear", {kMail, 0}, false, false},
        {"an item without a record", {kNowhere, 0}, true, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto menu = open_register(2, c.key);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->register_ok, c.register_ok);
        EXPECT_EQ(menu->clear_ok, c.clear_ok);
        // Slot index 2 is shown as 3. The expected name comes from the same text lookup, and
        // trimming covers keys that have no name.
        EXPECT_EQ(menu_row(*menu, 0).first, trimmed(u"3 " + camp::CampText(1, c.key.first)));
        EXPECT_EQ(menu_row(*menu, 1), std::make_pair(std::u16string(u"Set for Ribane"),
                                                     c.register_ok ? camp::kRowColour : camp::kGreyRowColour));
        EXPECT_EQ(menu_row(*menu, 2).second, c.clear_ok ? camp::kRowColour : camp::kGreyRowColour);
        // Ends this case's camp so that the next case opens its own.
        delete process::CampProcess().body;
    }
}

TEST_F(Shortcuts, RegisteringPutsTheKeyInTheSlotAndClearingEmptiesIt)
{
    auto menu = open_register(9, {kCut, 0});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu_row(*menu, 0).first, u"0 Cut") << "the tenth slot reads 0";
    core::frame_t frame = input_frame();
    // Row 2 clears the slot. The slot is still empty, so the row is grey and choosing it just
    // plays the refusal sound.
    menu->on_decide(*menu->menu->value_at(2), frame);
    EXPECT_EQ(sounds.back(), u"se003") << "a grey row changes nothing";
    EXPECT_EQ(camp::shortcut_slot_key(9), key_t(0, 0));
    menu->on_decide(*menu->menu->value_at(1), frame);
    EXPECT_EQ(sounds.back(), u"se001");
    EXPECT_EQ(camp::shortcut_slot_key(9), key_t(kCut, 0));
    // The menu closes during the camp's next step, not within on_decide. The test's pointer keeps
    // the node alive, so its missing widget can be checked.
    step_camp();
    EXPECT_EQ(menu->menu, nullptr) << "the menu leaves after registering";
    delete process::CampProcess().body;

    // The stored slot outlives the camp it was registered in. A new menu for the same key
    // therefore finds it there, and this time the clear row works.
    menu = open_register(9, {kCut, 0});
    ASSERT_NE(menu, nullptr);
    frame = input_frame();
    menu->on_decide(*menu->menu->value_at(2), frame);
    EXPECT_EQ(camp::shortcut_slot_key(9), key_t(0, 0));
    EXPECT_EQ(sounds.back(), u"se001");
}

TEST_F(Shortcuts, ViewerListsTheOtherSlotsAndPreviewsTheEditedOne)
{
    camp::store_shortcut(0, {kCut, 0});
    camp::store_shortcut(4, {kBlade, 0});
    const auto menu = open_register(4, {kHerb, 0});
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->viewer, nullptr);
    const std::vector<std::u16string> lines = menu->viewer->shown_lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], u"Shortcuts");
    EXPECT_EQ(lines[1], u"1 Cut");
    EXPECT_EQ(lines[2], u"2 (none)");
    EXPECT_EQ(lines[10], u"0 (none)");
    {
        // The preview lasts as long as the returned holder, hence the inner block: when kept goes
        // out of scope, the edited slot's line is blank again.
        const auto kept = menu->viewer->preview(camp::register_shortcut_menu_t::kRegister);
        EXPECT_EQ(menu->viewer->shown_lines()[5], u"5 Herb");
    }
    EXPECT_EQ(menu->viewer->shown_lines()[5], u"") << "the preview leaves with its holder";
    // A row value other than kRegister or the clear row previews what the slot holds now, here the
    // blade stored above.
    const auto kept = menu->viewer->preview(0);
    EXPECT_EQ(menu->viewer->shown_lines()[5], u"5 Blade");
}

TEST_F(Shortcuts, AnotherSlotKeyMovesTheRegistrationToThatSlot)
{
    const auto menu = open_register(2, {kCut, 0});
    ASSERT_NE(menu, nullptr);
    keys({}, {'6'});
    pad({}, {}, 0);
    sounds.clear();
    menu2::CWidgets::Instance().Refresh();
    // The menu looks for slot keys while its grid advances, so one frame is run by hand instead of
    // calling the key handler.
    menu->menu->grid().Advance(1.0 / 60.0);
    const auto moved = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(top_menu());
    ASSERT_NE(moved, nullptr);
    // The key '6' is slot index 5. A new register menu takes over with the same skill, and its
    // viewer leaves out the new slot instead of the old one.
    EXPECT_EQ(moved->slot_index, 5);
    EXPECT_EQ(moved->key, key_t(kCut, 0));
    EXPECT_EQ(moved->viewer->skip_slot, 5);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
}

TEST_F(Shortcuts, ListShowsTenEmptySlotsUnlessTheMainCharacterIsActive)
{
    camp::store_shortcut(0, {kCut, 0});
    // Member 11 is not the main character the slots belong to, so even slot 0, which holds a
    // skill, must read as empty.
    set_ivalue(0, 11);
    const auto list = open_shortcut_list();
    ASSERT_NE(list, nullptr);
    const std::vector<std::u16string> expected = {u"1 {00}(none)", u"2 {00}(none)", u"3 {00}(none)", u"4 {00}(none)",
                                                  u"5 {00}(none)", u"6 {00}(none)", u"7 {00}(none)", u"8 {00}(none)",
                                                  u"9 {00}(none)", u"0 {00}(none)"};
    EXPECT_EQ(names(*list), expected);
    EXPECT_EQ(list->plugin->caption(), u"Shortcuts");
}

TEST_F(Shortcuts, ListShowsEachSlotAsItsKindOfRow)
{
    // kBlaze is missing here and devils stays empty, so the slots holding kBlaze and kVex are
    // shown but disabled.
    io->skills = {{kCut, 0, 0, 0.0f}, {kSwing, 0, 0, 0.0f}, {camp::kSummonSkill, 0, 0, 0.0f}};
    // Indexing the section creates the fox's record, and that alone makes it a companion.
    dvalet_section_for_update()[kFox];
    camp::store_shortcut(0, {camp::kBasicAttackSkill, 0});
    camp::store_shortcut(1, {kMend, 0});
    camp::store_shortcut(2, {camp::kSummonSkill, kFox});
    camp::store_shortcut(3, {camp::kSummonSkill, 0x01000077});  // a companion that left
    camp::store_shortcut(4, {kVex, 0});
    // The second half of a weapon's key is its plus, which is why this row reads "Blade +2" even
    // though no blade is carried.
    camp::store_shortcut(5, {kBlade, 2});
    camp::store_shortcut(6, {kNowhere, 0});
    camp::store_shortcut(7, {kBlaze, 0});
    const auto list = open_shortcut_list(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names(*list), (std::vector<std::u16string>{u"1 {00}Swing", u"2 {00}", u"3 {00}Fox", u"4 {00}",
                                                          u"5 {00}", u"6 {00}Blade +2", u"7 {00}(none)", u"8 {00}Blaze",
                                                          u"9 {00}(none)", u"0 {00}(none)"}));
    EXPECT_EQ(enabled(*list), (std::vector<bool>{true, false, true, true, false, false, false, false, false, false}))
        << "the repos slot waits for a companion, the devil skill is not listed, the blade is not carried";
    EXPECT_EQ(row(*list, 0).key(), key_t(camp::kBasicAttackSkill, 0));
    EXPECT_EQ(row(*list, 2).key(), key_t(camp::kSummonSkill, kFox));
    EXPECT_EQ(row(*list, 3).key(), key_t(camp::kSummonSkill, 0)) << "a summon of a companion gone is the plain skill";
    // The cursor is read after one camp step with the list open.
    step_camp();
    EXPECT_EQ(list->menu->grid().GetCursor().row, 2) << "the facility's slot";
}

TEST_F(Shortcuts, ACarriedWeaponSlotEquipsItAndClosesTheCamp)
{
    item_t blade = make_item_ref(kBlade, 2);
    // The plus must equal the second half of the slot's key: the slot means a blade of +2, not
    // just any blade.
    blade.words[1] = 2;
    list_container(list_t::items).view_for_update().records.push_back(blade);
    list_container(list_t::items).view_for_update().limit = 10;
    camp::store_shortcut(5, {kBlade, 2});
    const auto list = open_shortcut_list();
    ASSERT_NE(list, nullptr);
    // Casting to a reference throws if the row is of another kind, so the test stops here instead
    // of reading the wrong type.
    const auto& have = dynamic_cast<const camp::shortcuts_menu_t::have_data_t&>(row(*list, 5));
    EXPECT_EQ(have.use_state(), camp::shortcuts_menu_t::have_data_t::equip);
    EXPECT_EQ(have.name(), u"6 {00}Blade +2");
    core::frame_t frame = input_frame();
    sounds.clear();
    EXPECT_EQ(have.choose(*list, frame), camp::result_close_all);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    // Equipping leaves the blade in the bag and names the main character as its owner.
    EXPECT_EQ(list_container(list_t::items).view().records.front().owner(), camp::kShortcutUnit);
}

// A slot key over a row of the bag's list opens the register menu for the row's item; the
// storage's list takes no slot keys.
TEST_F(Shortcuts, ASlotKeyOverABelongingsRowOpensItsRegisterMenu)
{
    item_t blade = make_item_ref(kBlade, 2);
    blade.words[1] = 1;
    list_container(list_t::items).view_for_update().records.push_back(blade);
    list_container(list_t::items).view_for_update().limit = 10;
    list_container(list_t::strage).view_for_update().records.push_back(make_item_ref(kHerb, 2));
    ASSERT_NE(open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>()), nullptr);
    const auto command = top_menu();
    const auto press_slot_key_over_data_row = [&](camp::itemlike_menu_t& list) {
        // The cursor ends on the last data row. Bag and storage hold one item each, so that is the
        // item under test.
        for (std::int32_t at = 0; const any::CAny* value = list.menu->value_at(at); ++at)
            if (camp::data_row_of(*value) != nullptr) list.menu->grid().SetCursor({0, at}, true);
        keys({}, {'4'});
        pad({}, {}, 0);
        sounds.clear();
        menu2::CWidgets::Instance().Refresh();
        core::frame_t frame = input_frame();
        camp::take_slot_key(list, frame);
    };

    const auto bag = camp::make_list(*command, std::make_unique<camp::belongings_menu_t::plugin_t>(*camp::running_camp(), 34));
    ASSERT_NE(bag, nullptr);
    press_slot_key_over_data_row(*bag);
    const auto registering = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(top_menu());
    ASSERT_NE(registering, nullptr);
    EXPECT_EQ(registering->slot_index, 3);
    // The row's key carries the blade's plus of 1, not merely its id.
    EXPECT_EQ(registering->key, key_t(kBlade, 1));
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
    registering->close_all();
    // The bag's camp has to finish before the storage list is opened in a new one; the limit keeps
    // a camp that does not end from hanging the test.
    for (int frame = 0; frame < 600 && step_camp(); ++frame) {}

    ASSERT_NE(open(camp::make_shared_camp_t(0), std::make_shared<camp::camp_io_t>()), nullptr);
    const auto withdraw = camp::make_list(*top_menu(), camp::make_withdraw_plugin(*camp::running_camp()));
    ASSERT_NE(withdraw, nullptr);
    press_slot_key_over_data_row(*withdraw);
    EXPECT_EQ(top_menu(), withdraw) << "no register menu";
    // The key is passed over silently, without even the refusal sound.
    EXPECT_EQ(sounds, std::vector<std::u16string>{});
}

TEST_F(Shortcuts, ACarriedStackTheCampCannotUseIsGrey)
{
    item_t herb = make_item_ref(kHerb, 2);
    herb.stack.count = 3;
    list_container(list_t::items).view_for_update().records.push_back(herb);
    list_container(list_t::items).view_for_update().limit = 10;
    camp::store_shortcut(0, {kHerb, 0});
    // The interface's actions flag is still false, so the stack gets camp_io_t's own answer on
    // whether it can be used.
    const auto list = open_shortcut_list();
    ASSERT_NE(list, nullptr);
    const auto& have = dynamic_cast<const camp::shortcuts_menu_t::have_data_t&>(row(*list, 0));
    EXPECT_EQ(have.use_state(), camp::shortcuts_menu_t::have_data_t::unusable);
    EXPECT_FALSE(enabled(*list)[0]);
}

TEST_F(Shortcuts, ASlotKeyOnASkillRowOpensTheRegisterMenuForItsKey)
{
    io->skills = {{kCut, 0, 0, 0.0f}, {kSwing, 0, 0, 0.0f}};
    struct case_t {
        const char* name;
        std::int32_t row;
        std::uint32_t key;
        std::int32_t slot;
        key_t registered;
    };
    // The second row is kSwing, but the slot gets kBasicAttackSkill, a key that is looked up again
    // for whoever is listed when the shortcut list is built.
    const case_t cases[] = {
        {"a skill", 0, '3', 2, {kCut, 0}},
        {"a basic attack offers the unit's basic attack", 1, '0', 9, {camp::kBasicAttackSkill, 0}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = open_list_in_front<camp::skill_menu_t::plugin_t>(c.row);
        ASSERT_NE(list, nullptr);
        sounds.clear();
        EXPECT_FALSE(press_slot_key(*list, c.key)) << "the key ends the input pass";
        const auto menu = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(top_menu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->slot_index, c.slot);
        EXPECT_EQ(menu->key, c.registered);
        EXPECT_EQ(menu->lineage.size(), list->lineage.size() + 1) << "a child of the list";
        ASSERT_NE(menu->viewer, nullptr);
        EXPECT_EQ(menu->viewer->skip_slot, c.slot);
        EXPECT_EQ(list->store.row, c.row) << "the list comes back on its row";
        EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
        delete process::CampProcess().body;
    }
}

TEST_F(Shortcuts, ASlotKeyOffTheRowsOrInAListWithoutNumberKeysOpensNothing)
{
    auto list = open_list_in_front<camp::devil_menu_t::plugin_t>(0, false);  // the camp lists no devil skills
    ASSERT_NE(list, nullptr);
    sounds.clear();
    // The list has no data row under the cursor. The slot key is still taken and answered with the
    // refusal sound, whereas 'K' below is left for others.
    EXPECT_FALSE(press_slot_key(*list, '4'));
    EXPECT_EQ(top_menu(), list);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_TRUE(press_slot_key(*list, 'K')) << "not a slot key";
    delete process::CampProcess().body;

    // The summon list needs a companion to show a row; with one there, an ignored key is due to
    // the list and not to an empty cursor.
    dvalet_section_for_update()[kFox];
    list = open_list_in_front<camp::summon2_menu_t::plugin_t>(0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(press_slot_key(*list, '4')) << "the summon list leaves its keys alone";
    EXPECT_EQ(top_menu(), list);
}

TEST_F(Shortcuts, InTheShortcutListASlotKeyChoosesThatSlotsRow)
{
    item_t blade = make_item_ref(kBlade, 2);
    blade.words[1] = 2;
    list_container(list_t::items).view_for_update().records.push_back(blade);
    list_container(list_t::items).view_for_update().limit = 10;
    camp::store_shortcut(5, {kBlade, 2});
    const auto list = open_shortcut_list();
    ASSERT_NE(list, nullptr);
    menu2::CWidgets::Instance().Refresh();
    sounds.clear();
    // '6' names slot index 5, the row that holds the blade. Unlike in other lists, the key acts on
    // the row at once and opens no register menu.
    EXPECT_FALSE(press_slot_key(*list, '6'));
    EXPECT_EQ(list_container(list_t::items).view().records.front().owner(), camp::kShortcutUnit) << "slot 6 equips the blade";
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
}

TEST_F(Shortcuts, TheCampsInputPassTakesTheSlotKeysOfTheListInFront)
{
    io->skills = {{kCut, 0, 0, 0.0f}};
    const auto list = open_list_in_front<camp::skill_menu_t::plugin_t>(0);
    ASSERT_NE(list, nullptr);
    keys({}, {'5'});
    pad({}, {}, 0);
    // Here the camp's own step has to find the list in front and pass it the key; the tests above
    // call take_slot_key themselves.
    step_camp();
    const auto menu = std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(top_menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->slot_index, 4);
}

TEST_F(Shortcuts, ListsOfTheMembersSkillsAreBuiltAgainForTheMemberSwitchedTo)
{
    io->skills = {{kCut, 0, 0, 0.0f}};
    const auto list = open_list_in_front<camp::skill_menu_t::plugin_t>(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names(*list), std::vector<std::u16string>{u"Cut"});
    // Filled while the list is open, which is possible because no row points into this vector
    // until the switch below.
    io->other_skills = {{kBlaze, 0, 0, 0.0f}, {kSwing, 0, 0, 0.0f}};
    // The active member is stored before switch_player, because the interface picks its skill list
    // by this value when the rows are built again.
    set_ivalue(0, 11);
    camp::running_camp()->switch_player(11);
    EXPECT_EQ(names(*list), (std::vector<std::u16string>{u"Blaze", u"Swing"}));
    set_ivalue(0, camp::kShortcutUnit);
    camp::running_camp()->switch_player(camp::kShortcutUnit);
    EXPECT_EQ(names(*list), std::vector<std::u16string>{u"Cut"}) << "each member's list is kept";
}

TEST_F(Shortcuts, ACarriedPieceShowsThePreviewOfWhatChoosingItDoes)
{
    item_t herb = make_item_ref(kHerb, 2);
    herb.stack.count = 3;
    list_container(list_t::items).view_for_update().records.push_back(herb);
    list_container(list_t::items).view_for_update().limit = 10;
    camp::store_shortcut(0, {kHerb, 0});
    // Set before the list is opened, since the row's use state depends on it: usability 0 with
    // variant 0 allowed gives action_first.
    io->actions = true;
    const auto list = open_shortcut_list();
    ASSERT_NE(list, nullptr);
    const auto& have = dynamic_cast<const camp::shortcuts_menu_t::have_data_t&>(row(*list, 0));
    ASSERT_EQ(have.use_state(), camp::shortcuts_menu_t::have_data_t::action_first);
    // Drops previews that opening the list may already have asked for, so the count below covers
    // this one call.
    io->previewed.clear();
    camp::menu_node_t::holders_t holders;
    have.show_description(holders);
    ASSERT_EQ(io->previewed.size(), 1u);
    ASSERT_NE(io->previewed[0].first, nullptr);
    EXPECT_EQ(io->previewed[0].first->id, 0x10000020) << "the first action's skill";
    // The page returned by the interface is put into the caller's holders; letting go of them ends
    // the preview.
    EXPECT_EQ(holders.size(), 1u) << "the battle's page is held while the cursor stays";
}

TEST_F(Shortcuts, ASummonRowShowsTheCompanionsSheetAndFigure)
{
    dvalet_section_for_update()[kFox];
    const auto list = open_list_in_front<camp::summon2_menu_t::plugin_t>(0);
    ASSERT_NE(list, nullptr);
    camp::menu_node_t::holders_t holders;
    row(*list, 0).show_description(holders);
    ASSERT_NE(camp::running_camp()->balloon_viewer, nullptr);
    EXPECT_EQ(holders.size(), 1u) << "the companion's sheet in the balloon, its figure with it";
    // show_figure's result is kept only as a weak pointer, so the temporary owner is gone when the
    // statement ends. The figure can then be alive only if something else owns it, namely the
    // sheet kept in holders.
    const std::weak_ptr<void> figure = camp::show_figure(*camp::running_camp(), kFox);
    EXPECT_FALSE(figure.expired()) << "the sheet holds the companion's figure";
}

}  // namespace
}  // namespace rothmel::test::shortcut_tests
