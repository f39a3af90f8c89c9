/*
 * Registers a test stage, chosen by the value "menus", that shows a list menu and logs what it
 * reports. Deciding a list row stacks a grid menu of three columns and four rows in a new
 * priority, and cancelling a grid drops it from the holder. The holder, stage_menus_t, owns the
 * list and the grids and is itself kept by the stage's lifetime holds. The list's callback reaches
 * it through a weak pointer, the grids' callbacks through this.
 */
#include "ui/menus_stage.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "ui/list_menu.h"

namespace rothmel::ui {
namespace {

struct demo_row_t {
    const char16_t* icon;  // a cell of the demo icon sheet
    const char16_t* text;
    const char16_t* help;
};

constexpr demo_row_t kRows[] = {
    {u"{00}", u"Lantern", u"Lights the caves/for a while"},  {u"{01}", u"Rope", u"Forty feet of hemp"},
    {u"{02}", u"Healing herb", u"Restores a little health"}, {u"{03}", u"Torch", u"Burns bright, burns short"},
    {u"{04}", u"Map of the caves", u"Shows the first floor"}, {u"{05}", u"Bread", u"Keeps hunger away"},
    {u"{06}", u"Flint", u"Strikes sparks"},                   {u"{07}", u"Chalk", u"Marks the walls/as you go"},
};

// Cuts each UTF-16 unit to one char, which keeps the ASCII texts of this stage intact but is no
// general conversion.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Text values are shown as they are, and any other value is read as an integer.
std::string ValueText(const any::CAny* value)
{
    if (value == nullptr) return "(none)";
    if (const std::u16string* text = value->String()) return Narrow(*text);
    return std::to_string(value->ReadInt());
}

// Pointer shape over the active parts of the stage's menus: the step sets the menu shape itself.
void ClaimPointer(menu2::CMenu2& menu)
{
    menu.on_take_over = [](bool) { return false; };
}

struct stage_menus_t {
    std::shared_ptr<widget::menu::menu_t> list;
    std::shared_ptr<widget::menu::repeat_storage_t> pages;
    // An entry stays until its grid is cancelled, so several grids can be stacked at once.
    std::vector<std::shared_ptr<menu2::CMenu2>> grids;

    void StackGrid(const std::u16string& from)
    {
        // Beside the list's lower right, so both groups show where they do not overlap.
        auto grid = menu2::CMenu2::Create({700, 380}, {360, 4 * 40});
        grid->SetColumnCount(3);
        // Four rows of 40 fill the height of 160 given to Create.
        grid->SetCellSize(0, 40);
        for (int column = 0; column < 3; ++column) {
            grid->SetCurrentColumn(column);
            for (int row = 0; row < 4; ++row) {
                // Column 1, row 2 gives the name "B3" and, below, the value 1 * 4 + 2 = 6.
                const std::u16string name{static_cast<char16_t>(u'A' + column), static_cast<char16_t>(u'1' + row)};
                menu2::CMenu2Item item(menu2::CMenu2Item::kCentre | menu2::CMenu2Item::kShrinkX, name,
                                       any::CAny(std::int32_t{column * 4 + row}));
                item.help = from + u", cell " + name;
                grid->AppendItem(std::move(item));
            }
        }
        grid->SetCurrentColumn(-1);
        ClaimPointer(*grid);
        menu2::CWidgets::Instance().NewPriority(grid.get());
        grid->first_filter = [](menu2::CMenu2&, menu2::Input_ID action, bool repeat, bool, bool) {
            if (!repeat) DebugPrintf("menus stage: input %d", static_cast<int>(action));
            return menu2::None;
        };
        grid->on_select = [this](menu2::CMenu2& self, bool decided, const menu2::GridT* cell, bool byMouse) {
            DebugPrintf("menus stage: grid %s %d,%d%s", decided ? "decided" : "cancelled", cell ? cell->column : -1,
                        cell ? cell->row : -1, byMouse ? " by mouse" : "");
            // A decision is only logged and the grid stays; a cancel goes on to drop the holder's
            // reference.
            if (decided) return;
            std::erase_if(grids, [&](const auto& held) { return held.get() == &self; });
        };
        grids.push_back(std::move(grid));
    }
};

void BuildMenusStage(core::core_t& stage)
{
    auto menus = std::make_shared<stage_menus_t>();
    // Six of the eight rows show at once, so the list has something to scroll.
    auto list = std::make_shared<widget::menu::menu_t>(0, 22, false, D3DXVECTOR2(NAN, NAN), 360.0f, 6, 0, 0);
    list->set_icon_sheet(u"menuicons");
    // The shown text carries the icon code, as in "{01} Rope", while the value is the bare "Rope",
    // which is what the log and the grids' help texts use.
    for (const demo_row_t& row : kRows) list->add_item(std::u16string(row.icon) + u" " + row.text, any::CAny(std::u16string(row.text)));
    // The loop ends when GetItem returns null after the last row. The index stays inside kRows
    // because the list holds exactly one row for each entry, in the same order.
    for (std::int32_t index = 0; menu2::CMenu2Item* item = list->grid().GetItem({0, index}); ++index)
        item->help = kRows[index].help;
    list->add_close_button(any::CAny(std::u16string(u"close")));
    // The pointer passed here is still empty; the storage that comes back is handed to the second
    // button, so both page buttons are given the same one.
    menus->pages = list->add_page_button(false, any::CAny(std::u16string(u"page left")), menus->pages);
    list->add_page_button(true, any::CAny(std::u16string(u"page right")), menus->pages);
    ClaimPointer(list->grid());
    // The holder owns the list and the list owns its callback, so a shared pointer captured there
    // would form a cycle and neither would be freed.
    std::weak_ptr<stage_menus_t> weak = menus;
    list->on_decide = [weak](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool byMouse) {
        DebugPrintf("menus stage: decided %s%s", ValueText(value).c_str(), byMouse ? " by mouse" : "");
        if (const auto held = weak.lock(); held && value != nullptr && value->String()) held->StackGrid(*value->String());
        return true;
    };
    list->on_cancel = [](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool byMouse) {
        DebugPrintf("menus stage: cancelled %s%s", ValueText(value).c_str(), byMouse ? " by mouse" : "");
        return true;
    };
    // Each key the list takes is logged, so a driver can tell a key the list took from one it missed.
    list->input_filter = [](core::frame_t&, menu2::CMenu2&, menu2::Input_ID& action, bool& repeat, bool&) {
        if (!repeat) DebugPrintf("menus stage: input %d", static_cast<int>(action));
        return true;
    };
    list->activate();
    stage.draw_nodes.add(std::shared_ptr<draw::node_t>(list));
    stage.inputters.add(std::shared_ptr<inputter::node_t>(list));
    // The move comes after the last use of the local pointer, which is empty from here on.
    menus->list = std::move(list);
    // Once this function returns, this reference keeps the holder alive, and with it the weak
    // pointer in on_decide usable.
    stage.lifetime_holds.push_back(menus);
}

}  // namespace

void RegisterMenusStage()
{
    test_stage::AddStageContent({[](std::string_view value) { return value == "menus"; },
                                 [](std::string_view, core::core_t& stage) { BuildMenusStage(stage); }});
}

}  // namespace rothmel::ui
