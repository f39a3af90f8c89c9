// The page bar of the save and load screens: the label "Page", then one tab per page; the page
// shown is lit, a decided tab shows its page and a dragged panel held over a tab turns to it.
#include <algorithm>
#include <cmath>

#include "app/main_window.h"

#include "system/menus/expected_format.h"
#include "system/menus/menu_sounds.h"
#include "system/menus/menu_texts.h"
#include "system/menus/save_load_menu.h"

namespace rothmel::sysmenu {
namespace {

constexpr D3DCOLOR kLitTabColour = 0xFF7FF4FF;
constexpr D3DCOLOR kTabColour = 0xFFFFFFFF;
constexpr std::uint32_t kPageLabel = 28;
constexpr std::uint32_t kPageFormat = 23;
constexpr std::uint32_t kFirstPageName = 10;
constexpr std::uint32_t kAutoPageName = 29;
constexpr std::uint32_t kInterruptPageName = 30;
constexpr int kLabelColumn = 0;
// Room on each side of a tab's name, and the least margin a widened bar keeps to the screen's edge.
constexpr float kTabPadding = 12;
constexpr float kScreenMargin = 16;

std::u16string PageName(int page)
{
    if (page == kAutoPage) return SaveLoadText(kAutoPageName);
    if (page == kInterruptPage) return SaveLoadText(kInterruptPageName);
    return FillExpected(SaveLoadText(kPageFormat), {SaveLoadText(kFirstPageName + static_cast<std::uint32_t>(page))});
}

// The width of the widest name in the bar, in its font.
float WidestName(menu2::CMenu2& bar)
{
    float widest = 0;
    for (int column = 0; column < bar.ColumnCount(); ++column) {
        if (const menu2::CMenu2Item* item = bar.GetItem({column, 0})) widest = std::max(widest, bar.MeasureWidth(*item, true));
    }
    return widest;
}

// A name wider than its tab even so is narrowed to fit, never drawn over its neighbour.
menu2::CMenu2Item FittedTab(menu2::CMenu2Item item)
{
    item.SetFlags(item.flags | menu2::CMenu2Item::kShrinkX);
    return item;
}

}  // namespace

void save_load_menu_t::BuildPageBar()
{
    page_bar_ = menu2::CMenu2::Create({0, 0}, {menu2::AutoMarker(), menu2::AutoMarker()});
    page_bar_->SetFontSize(text_size_);
    page_bar_->SetColumnCount(page_count_ + 1);
    page_bar_->SetCurrentColumn(kLabelColumn);
    page_bar_->AppendItem(FittedTab(TextItem(SaveLoadText(kPageLabel), kLitTabColour)));
    for (int page = 0; page < page_count_; ++page) {
        page_bar_->SetCurrentColumn(page + 1);
        page_bar_->AppendItem(FittedTab(CommandItem(PageName(page), kTabColour, page)));
    }
    page_bar_->SetCurrentColumn(-1);
    page_bar_->on_select = [this](menu2::CMenu2& menu, bool decided, const menu2::GridT* cell, bool) {
        const auto keep = weak_from_this().lock();
        if (!keep) return;
        if (!decided || cell == nullptr) {
            on_cancel();
            return;
        }
        const std::optional<std::int32_t> page = CommandOf(menu.GetItem(*cell));
        if (!page || *page == current_page_) return;
        SelectPageKeepingCursor(*page);
        PlayMenuSound("se001");
        root_->Focus();
    };
}

// The tabs share the panels' width; where the widest name needs more, every tab widens and the
// bar grows to both sides, as far as the screen allows.
void save_load_menu_t::LayOutPageBar(float left, float top, float width)
{
    const float columns = static_cast<float>(page_bar_->ColumnCount());
    const float share = std::floor(width / columns);
    const float wanted = std::ceil(WidestName(*page_bar_) + Scaled(kTabPadding));
    const float most = std::floor((static_cast<float>(screenWidth) - 2 * Scaled(kScreenMargin)) / columns);
    const float cellWidth = std::max(share, std::min(wanted, most));
    const float cellHeight = Scaled(34);
    const float barWidth = cellWidth * columns;
    page_bar_->SetCellSize(cellWidth, cellHeight);
    page_bar_->SetViewSize({barWidth, cellHeight});
    page_bar_->SetPosition({barWidth > width ? std::round(left + (width - barWidth) / 2) : left, top});
}

void save_load_menu_t::LightPageTab()
{
    if (!page_bar_) return;
    for (int page = 0; page < page_count_; ++page) {
        if (menu2::CMenu2Item* tab = page_bar_->GetItem({page + 1, 0}))
            tab->SetColour(page == current_page_ ? kLitTabColour : kTabColour);
    }
}

std::optional<int> save_load_menu_t::PageTabAt(POINT at)
{
    if (!page_bar_) return std::nullopt;
    const menu2::GridT cell = page_bar_->HitTest(at, false);
    if (cell.column <= kLabelColumn) return std::nullopt;
    return CommandOf(page_bar_->GetItem(cell));
}

}  // namespace rothmel::sysmenu
