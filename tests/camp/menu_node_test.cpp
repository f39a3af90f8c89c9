#include <gtest/gtest.h>

#include <cmath>

#include "camp_fixture.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

// A menu of one row that answers its row's value as the result.
class level_menu_t final : public camp::menu_node_t {
public:
    level_menu_t(const pre_shared::self_t<level_menu_t>& self, camp::system_t& system, const lineage_t& lineage, D3DXVECTOR2 at)
        : menu_node_t(self, system, lineage), at(std::isnan(at.x) ? default_submenu_position() : at)
    {
        open();
    }
    void open() override
    {
        open_menu_at(at, [](widget::menu::menu_t& widget) { widget.add_item(u"row", any::CAny(std::int32_t{0})); });
    }
    void on_decide(const any::CAny& value, core::frame_t& frame) override { handle_result(value.ReadInt(), frame); }
    D3DXVECTOR2 at;
};

std::shared_ptr<level_menu_t> open_below(camp::menu_node_t& parent)
{
    return make_pre_shared<level_menu_t>(*parent.system, parent.lineage, D3DXVECTOR2(NAN, NAN));
}

}  // namespace

// A submenu opens beside the nearest open menu of its lineage, 7 pixels into it, at y 133.
TEST_F(camp_fixture, ASubmenuOpensBesideItsParent)
{
    ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
    const auto parent = top_menu();
    ASSERT_NE(parent, nullptr);
    parent->menu->grid().SetPosition({300.0f, 133.0f});
    parent->menu->grid().SetViewSize({337.0f, 200.0f});
    const auto child = open_below(*parent);
    EXPECT_EQ(child->at.x, 630.0f);
    EXPECT_EQ(child->at.y, 133.0f);
    EXPECT_EQ(top_menu(), child);
}

// Cancelling buzzes "se002" and removes only that menu; the one beneath is on top of the focus
// stack again, each menu there once.
TEST_F(camp_fixture, CancelRemovesOnlyThatMenu)
{
    ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
    const auto command = top_menu();
    std::weak_ptr<camp::menu_node_t> child = open_below(*command);
    core::frame_t frame = input_frame();
    child.lock()->cancel(frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se002"});
    EXPECT_FALSE(frame.input_enabled);
    EXPECT_TRUE(child.expired());
    EXPECT_EQ(top_menu(), command);
    EXPECT_EQ(camp::node_t::live_count(), 1);
}

// Three levels below the command menu: 4 keeps the first level, 5 only the command menu, 6
// closes everything and ends the camp.
TEST_F(camp_fixture, ResultsCloseBackToTheirLevel)
{
    struct case_t {
        std::int32_t result;
        std::vector<bool> alive;  // command menu, first, second, third level
        bool camp_runs;
    };
    const std::vector<case_t> cases = {
        {4, {true, true, false, false}, true},
        {5, {true, false, false, false}, true},
        {6, {false, false, false, false}, false},
        {2, {true, true, true, false}, true},
        {-1, {true, true, true, true}, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.result);
        ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
        std::vector<std::weak_ptr<camp::menu_node_t>> levels{top_menu()};
        for (int level = 0; level < 3; ++level) levels.push_back(open_below(*levels.back().lock()));
        core::frame_t frame = input_frame();
        const bool handled = levels.back().lock()->handle_result(c.result, frame);
        EXPECT_EQ(handled, c.result >= 0);
        EXPECT_EQ(frame.input_enabled, !handled);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const auto node = levels[level].lock();
            EXPECT_EQ(node != nullptr && node->menu != nullptr, c.alive[level]) << "level " << level;
        }
        EXPECT_EQ(step_camp(), c.camp_runs);
        delete process::CampProcess().body;
    }
}

// Reopening keeps the cursor on its row.
TEST_F(camp_fixture, AReopenedMenuKeepsItsRow)
{
    ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
    const auto menu = top_menu();
    menu->menu->grid().SetCursor({0, 2}, false);
    menu->reopen();
    ASSERT_NE(menu->menu, nullptr);
    step_camp();
    EXPECT_EQ(menu->menu->grid().GetCursor().row, 2);
}
