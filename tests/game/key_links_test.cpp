// The HUD's key texts read the one key table through the links start-up installs: a key bound in
// the key configuration shows at once, and the command menu's key is followed by Escape.
#include "game/key_links.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/keys/key_bindings.h"
#include "camp/command_menu.h"
#include "presentation/hud/key_texts.h"

namespace {

using rothmel::battle::binding_code_name;
using rothmel::battle::key_bindings_instance;

constexpr std::int32_t kKeyboard = 1;
constexpr std::int32_t kPad = 2;
// The key texts' device kinds and the menu key's command.
constexpr std::int32_t kKeyboardKind = 2;
constexpr std::int32_t kPadKind = 3;
constexpr std::int32_t kMenuKeyText = 325;
constexpr std::int32_t kConfirmKeyText = 316;

class KeyLinks : public ::testing::Test {
protected:
    KeyLinks()
    {
        rothmel::battle::default_key_bindings(key_bindings_instance());
        InstallKeyLinks();
    }
    ~KeyLinks() override
    {
        rothmel::Interface::key_binding_services() = {};
        rothmel::camp::ListOpeners().clear();
        rothmel::battle::default_key_bindings(key_bindings_instance());
    }
};

std::u16string key_name(std::int32_t code) { return binding_code_name(kKeyboard, code); }

TEST_F(KeyLinks, TheMenuKeyIsShownWithEscapeOnTheKeyboardAlone)
{
    ASSERT_FALSE(key_name(0x20).empty());
    ASSERT_FALSE(key_name(0x1B).empty());
    EXPECT_EQ(rothmel::Interface::key_text(kMenuKeyText, kKeyboardKind, 0, false), key_name(0x20) + u" / " + key_name(0x1B));
    EXPECT_EQ(rothmel::Interface::key_text(kMenuKeyText, kKeyboardKind, 0, true), key_name(0x20)) << "the first key alone";
    EXPECT_EQ(rothmel::Interface::key_text(kMenuKeyText, kPadKind, 0, false), binding_code_name(kPad, 3)) << "pad button 2";
}

TEST_F(KeyLinks, AKeyBoundInTheTableShowsAtOnce)
{
    auto& table = key_bindings_instance();
    table.entries[7].binding.key = 'K';
    table.entries[1].binding.key = 'J';
    EXPECT_EQ(rothmel::Interface::key_text(kMenuKeyText, kKeyboardKind, 0, false), key_name('K') + u" / " + key_name(0x1B));
    EXPECT_EQ(rothmel::Interface::key_text(kConfirmKeyText, kKeyboardKind, 0, false), key_name('J'));
    table.entries[1].binding.key = 0;
    EXPECT_EQ(rothmel::Interface::key_text(kConfirmKeyText, kKeyboardKind, 0, false), u"-") << "nothing bound";
}

// The entries of the key table the battle's driver reads for what a guide row names.
TEST_F(KeyLinks, EachGuideRowNamesTheKeysTheBattleReadsForIt)
{
    struct row_t {
        std::int32_t text;
        std::vector<std::size_t> entries;
    };
    auto& table = key_bindings_instance();
    const auto names = [&](const std::vector<std::size_t>& entries) {
        std::u16string text;
        for (const std::size_t entry : entries)
            text += (text.empty() ? u"" : u" / ") + key_name(table.entries[entry].binding.key);
        return text;
    };
    // Attack (confirm), turn to a foe (facing), diagonal steps, fast-forward, radar, battle log.
    for (const row_t& row : {row_t{316, {1}}, row_t{319, {5}}, row_t{321, {4}}, row_t{322, {0}}, row_t{326, {8, 9}},
                             row_t{327, {10, 11}}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(rothmel::Interface::key_text(row.text, kKeyboardKind, 0, false), names(row.entries));
    }
    EXPECT_EQ(rothmel::Interface::key_text(318, kKeyboardKind, 0, false), names({2}) + u" + " + names({1}))
        << "waiting a turn is the act key with the confirm key";

    table.entries[4].binding.key = 'D';
    EXPECT_EQ(rothmel::Interface::key_text(321, kKeyboardKind, 0, false), key_name('D')) << "a key rebound shows at once";
}

}  // namespace
