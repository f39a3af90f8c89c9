/*
 * Shows the saves as pages of slot panels, from which a slot is saved, loaded, copied, moved or
 * deleted. The grid's cells hold only slot numbers; panel builds what a slot shows when first
 * asked, and set_state discards these panels when the state or the records change. A decided slot
 * goes to the derived class's choose_slot when idle and to pick_slot during an operation, where
 * drops and the Delete key also arrive. Questions are asked in a message box whose callback holds
 * the screen weakly. MakeSaveLoadMenu must create the screens, because build has to follow the
 * constructor.
 */
#include "system/menus/save_load_menu.h"

#include <algorithm>
#include <cmath>

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/startup.h"
#include "base/message_table.h"
#include "graphics/device/d3d_application.h"
#include "platform/codepage.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "system/menus/expected_format.h"
#include "system/menus/key_down.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_sounds.h"
#include "system/menus/menu_texts.h"
#include "system/menus/messagebox.h"
#include "system/menus/save_notify.h"
#include "system/menus/system_flag_numbers.h"
#include "system/saves/save_game.h"

namespace rothmel::sysmenu {
namespace {

constexpr D3DCOLOR kHighlightColour = 0xFF7FF4FF;
constexpr D3DCOLOR kOtherTabColour = 0xFF808080;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
// The panels' ground, under the frame's own translucent fill.
constexpr D3DCOLOR kPanelGround = 0xFF101826;
constexpr int kInterruptPages = 1;
// The text is found as 37 + state - 1, so the states must stay consecutive: state 4, the choice of
// a copy's destination, shows text 40.
constexpr std::uint32_t kFirstStatusText = 37;  // texts 37-41 for states 1-5
constexpr std::uint32_t kDeleteQuestion = 42;
constexpr std::uint32_t kCopyQuestion = 43;
constexpr std::uint32_t kSaveForbiddenText = 50;
constexpr std::uint32_t kLoadForbiddenText = 51;
// The key table: '1'..'9', '0', VK_OEM_MINUS, VK_DELETE.
constexpr std::array<std::uint8_t, 12> kKeyTable{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xBD, 0x2E};
// Must remain the index of VK_DELETE in the table; every other index is taken as a page number.
constexpr std::size_t kDeleteKey = 11;

int& MenuCount()
{
    static int count = 0;
    return count;
}

// The panels stand on an opaque ground: what the screen was opened over (the title's menu, a
// scene) would otherwise show through them and mix with their texts.
bool FillBehindPanels(menu2::CMenu2& grid, bool maskPass)
{
    // Nothing is filled in the mask pass, and the result is the same in both passes.
    if (maskPass) return true;
    const D3DRECTF area = grid.area_rect();
    // Rounded outwards, so that pixels the grid covers only in part get the ground too: an area
    // from 140.5 to 640.2 is filled from 140 to 641.
    const RECT ground{static_cast<std::int32_t>(std::floor(area.left)), static_cast<std::int32_t>(std::floor(area.top)),
                      static_cast<std::int32_t>(std::ceil(area.right)), static_cast<std::int32_t>(std::ceil(area.bottom))};
    D3D_ColorFillRect(&ground, kPanelGround);
    return true;
}


// The state an operation returns to after a drag or the Delete key.
int ReturnStateOf(int state)
{
    // A destination falls back to the choice of its source, because the source picked before is
    // lost: a drag overwrites source_slot_, and returning from the operation clears it.
    switch (state) {
    case kChooseMoveSource:
    case kChooseMoveDestination: return kChooseMoveSource;
    case kChooseDeletion: return kChooseDeletion;
    case kChooseCopySource:
    case kChooseCopyDestination: return kChooseCopySource;
    default: return kIdle;
    }
}

}  // namespace

int CurrentLanguageCode() { return static_cast<int>(platform::GetThreadCodePage()); }

int OpenSaveLoadMenuCount() { return MenuCount(); }

// page_count_ is worked out from writing_ and port_, so both must be declared before it in the
// class. Outside the save screen there are 12 pages, the last for the interrupt save, or 11 for an
// import. Pictures, bars and pages wait for build.
save_load_menu_t::save_load_menu_t(bool switchAllowed, int languageCode, bool keep, int mode, bool, int initialPage,
                                   int lastNormalPage)
    : toplevel_menu_ex(switchAllowed),
      language_code_(languageCode),
      keep_(keep),
      last_normal_page_(lastNormalPage),
      mode_(mode),
      writing_(mode == kSaveMode),
      port_(mode == kImportMode),
      page_count_(writing_ ? kSlotsPerPage : 11 + (port_ ? 0 : kInterruptPages)),
      initial_page_(initialPage)
{
    ++MenuCount();
    saves::Slots().save_number_base = 1;
    // Asks for the flag of the other mode: a save screen can switch only while loading is
    // permitted, and a load screen only while saving is. An import screen never switches, whatever
    // the flag says.
    const bool otherPermitted = GetSystemFlag(mode == kSaveMode ? kLoadFlag : kSaveFlag) != 0;
    switch_flag_ = (mode == kLoadMode || mode == kSaveMode) && switchAllowed && otherPermitted;
}

save_load_menu_t::~save_load_menu_t() { --MenuCount(); }

bool save_load_menu_t::get_slot_record(int slot, saves::slot_record_t& record) const
{
    // A slot out of range yields an emptied record and false, so callers may pass -1 or a cell
    // number beyond the last slot.
    if (slot < 0 || slot >= saves::slot_count) {
        record = {};
        return false;
    }
    record = saves::Slots().Record(slot);
    return record.exists;
}

std::u16string save_load_menu_t::slot_picture_name(int slot) const { return saves::Slots().SlotPictureName(slot); }

void save_load_menu_t::build()
{
    saves::Slots().RefreshSlotRecords(true);
    // Starts as if all keys were down, so a key still held from before the screen opened does not
    // turn the page or ask for a deletion.
    for (std::size_t i = 0; i < kKeyTable.size(); ++i) keys_[i] = true;
    pictures_.fresh = LoadMenuPicture(u"new");
    pictures_.quick = LoadMenuPicture(u"quick");
    pictures_.empty_thumbnail = LoadMenuPicture(u"thumbnail_empty");
    mode_picture_ = LoadMenuPicture(writing_ ? u"save" : port_ ? u"import_src" : u"load");
    if (!port_) bin_ = LoadMenuPicture(u"bin");

    root_->SetColumnCount(kPageColumns);
    root_->SetWrap(false, true);
    // The cell's command is its slot number. The panel is looked up at drawing time, so pages that
    // are not shown cost no panel.
    root_->draw_item = [this](menu2::CMenu2& menu, const menu2::CMenu2Item::SDrawParam& cell) {
        const std::optional<std::int32_t> slot = CommandOf(cell.item);
        if (!slot) return;
        if (const slot_panel_t* shown = panel(*slot)) DrawSlotPanel(*shown, cell, menu.GetFont(), pictures_);
    };
    root_->before_draw = FillBehindPanels;
    root_->after_draw = [this](menu2::CMenu2&, bool maskPass) {
        if (!maskPass) DrawExtras();
    };
    // Leaving the grid sideways turns the page.
    root_->second_filter = [this](menu2::CMenu2& menu, menu2::Input_ID action, bool repeat, bool, bool) {
        const menu2::GridT cursor = menu.GetCursor();
        const bool back = action == menu2::Left && cursor.column == 0;
        const bool forward = action == menu2::Right && cursor.column == kPageColumns - 1;
        // Anything but a step off the left or right edge is left to the grid.
        if (!back && !forward) return menu2::None;
        int page = current_page_ + (back ? -1 : 1);
        // Only a fresh press goes round the ends; a held key stops there. With 12 pages, Right on
        // page 11 gives 12 % 12 = 0 and Left on page 0 gives (-1 + 12) % 12 = 11.
        if (page < 0 || page >= page_count_) {
            if (repeat) return menu2::kDroppedAction;
            page = (page + page_count_) % page_count_;
        }
        SelectPageKeepingCursor(page);
        // The cursor enters the new page from the side it was left towards, in the same row.
        root_->SetCursor({back ? kPageColumns - 1 : 0, cursor.row}, false);
        return menu2::kDroppedAction;
    };
    // A dragged panel is no click: the press the drag began with must not decide its slot.
    root_->hover_hook = [this](menu2::CMenu2&, POINT, menu2::GridT, int) { return !dragging(); };
    BuildBar();
    BuildPageBar();
    // Must run before any panel is built, since KindOf marks panels by the newest slots found
    // here.
    const int newestPage = find_newest_slots();
    // A page from 0 to 11 is accepted from any kind of screen and then held to the pages this one
    // has: page 11 becomes page 10 in an import screen. A negative page asks for the newest save's
    // page.
    const int wanted = initial_page_ >= 0 && initial_page_ < 11 + kInterruptPages ? initial_page_ : newestPage;
    select_page(std::clamp(wanted, 0, page_count_ - 1));
    if (initial_page_ < 0 && !writing_) PutCursorOnNewestSlot();
    status_ = caption_text();
    LayOutScreen();
    root_->Focus();
}

// A screen that opened on the newest save's page starts on that save rather than on the first
// panel, the quick slot, which may well be empty.
void save_load_menu_t::PutCursorOnNewestSlot()
{
    // The grid is filled column by column, so the division by kPageRows gives the column and the
    // remainder the row: index kPageRows is the top of the second column. Without a newest save,
    // or with it on another page, the cursor stays.
    const int index = newest_slot_ - current_page_ * kSlotsPerPage;
    if (newest_slot_ < 0 || index < 0 || index >= kSlotsPerPage) return;
    root_->SetCursor({index / kPageRows, index % kPageRows}, false);
}

void save_load_menu_t::BuildBar()
{
    bar_ = menu2::CMenu2::Create({0, 0}, {menu2::AutoMarker(), menu2::AutoMarker()});
    bar_->SetFontSize(text_size_);
    const auto tab = [this](std::uint32_t text, int id) {
        // The tab ids are compared with mode_ directly, so they must equal the mode numbers. In an
        // import screen neither tab is its own, and both are disabled because switch_flag_ is off.
        const bool own = id == mode_;
        menu2::CMenu2Item item = CommandItem(SystemText(text), own ? kHighlightColour : kOtherTabColour, id);
        if (!switch_flag_ && !own) item.SetFlags(item.flags | menu2::CMenu2Item::kDisabled);
        return item;
    };
    std::vector<menu2::CMenu2Item> items{tab(120, kSaveTab), tab(121, kLoadTab), CommandItem(SystemText(226), kWhite, kBackTab)};
    if (!port_) {
        items.push_back(CommandItem(SaveLoadText(34), kWhite, kCopyCommand));
        items.push_back(CommandItem(SaveLoadText(35), kWhite, kMoveCommand));
        items.push_back(CommandItem(SaveLoadText(36), kWhite, kDeleteCommand));
    }
    // Each item gets a column of its own, so the bar is one row and set_state finds its items at
    // {column, 0}.
    bar_->SetColumnCount(static_cast<std::int32_t>(items.size()));
    for (std::size_t column = 0; column < items.size(); ++column) {
        bar_->SetCurrentColumn(static_cast<std::int32_t>(column));
        bar_->AppendItem(std::move(items[column]));
    }
    bar_->SetCurrentColumn(-1);
    bar_->on_select = [this](menu2::CMenu2& menu, bool decided, const menu2::GridT* cell, bool) {
        // A tab can close this screen from within on_bar; the reference keeps the object alive
        // until the handler has returned.
        const auto keep = weak_from_this().lock();
        if (!keep) return;
        if (!decided || cell == nullptr) {
            on_cancel();
            return;
        }
        if (const std::optional<std::int32_t> id = CommandOf(menu.GetItem(*cell))) on_bar(*id);
    };
}

// Places the bars above the centred grid. On the 1280 x 720 layout the command bar spans 16 to 56,
// the page bar starts at 72 and the grid at 110, so a change to one height has to leave room for
// the next.
void save_load_menu_t::LayOutScreen()
{
    const float cellWidth = Scaled(500);
    const float cellHeight = Scaled(96);
    root_->SetCellSize(cellWidth, cellHeight);
    root_->SetViewSize({cellWidth * kPageColumns, cellHeight * kPageRows});
    const float left = std::round((static_cast<float>(screenWidth) - cellWidth * kPageColumns) / 2);
    const float top = Scaled(110);
    root_->SetPosition({left, top});
    bar_->SetCellSize(Scaled(150), Scaled(40));
    bar_->SetViewSize({Scaled(150) * static_cast<float>(bar_->ColumnCount()), Scaled(40)});
    // High enough that its frame ends above the page bar's.
    bar_->SetPosition({left, Scaled(16)});
    LayOutPageBar(left, Scaled(72), cellWidth * kPageColumns);
}

void save_load_menu_t::DrawExtras()
{
    D3DFont* font = root_->GetFont();
    if (font == nullptr) return;
    const D3DXVECTOR2 at = root_->position();
    const D3DXVECTOR2 size = root_->view_size();
    menu2::CMenu2Item::SDrawParam line;
    line.font = font;
    line.x = at.x;
    line.y = at.y + size.y + Scaled(12);
    // The 120 taken off leave room for the bin, which is 64 wide at the right edge, and a gap of
    // 56 before it.
    line.width = size.x - Scaled(120);
    line.height = Scaled(36);
    menu2::DrawItemText(line, font, kHighlightColour, 0xFF000000u, nullptr, status_.c_str(),
                        static_cast<std::int32_t>(status_.size()));
    if (bin_) DrawBin(bin_.get(), BinArea(), bin_hover_);
    // Drawn last, so that the panel in the hand lies over the status line and the bin.
    DrawDraggedPanel();
}

// Beside the status line, under the right column.
D3DRECTF save_load_menu_t::BinArea() const
{
    const D3DXVECTOR2 at = root_->position();
    const D3DXVECTOR2 size = root_->view_size();
    const float side = Scaled(64);
    const float top = at.y + size.y + Scaled(12);
    return {at.x + size.x - side, top, at.x + size.x, top + side};
}

// By the records this menu reads, so that an import screen looks at the sibling's saves.
std::pair<int, std::uint64_t> save_load_menu_t::NewestOf(int first, int end) const
{
    // Searches from first up to, but not including, end. The test for -1 lets a record with time 0
    // win when it is the only one, and on equal times the lower slot stays. With no save the
    // result is -1 and 0.
    int newest = -1;
    std::uint64_t time = 0;
    for (int slot = first; slot < end; ++slot) {
        saves::slot_record_t record;
        if (get_slot_record(slot, record) && (newest < 0 || record.time > time)) {
            newest = slot;
            time = record.time;
        }
    }
    return {newest, time};
}

// Finds the slots to mark as newest and returns the page to open on. The search starts at slot 1,
// so the quick slot is never the newest, and auto saves are tracked apart and do not choose the
// page.
int save_load_menu_t::find_newest_slots()
{
    const int interrupts = port_ ? 0 : 1;
    auto [newest, time] = NewestOf(1, saves::first_auto_slot);
    // In an import screen the range is empty and gives -1. Elsewhere the interrupt save replaces a
    // normal one only if it is strictly newer.
    const auto [interrupt, interruptTime] = NewestOf(saves::interrupt_slot, saves::interrupt_slot + interrupts);
    if (interrupt >= 0 && (newest < 0 || interruptTime > time)) newest = interrupt;
    newest_slot_ = newest;
    newest_auto_slot_ = NewestOf(saves::first_auto_slot, saves::auto_slot_end).first;
    if (newest < 0) return 0;
    return newest == saves::interrupt_slot ? kInterruptPage : newest / kSlotsPerPage;
}

std::int16_t save_load_menu_t::KindOf(int slot) const
{
    if (slot == 0) return kQuickSlot;
    if (slot == newest_slot_ || slot == newest_auto_slot_) return kNewestSlot;
    return kNormalSlot;
}

// Returns the slot's panel, building and keeping it on the first request. The pointer leads into
// panels_ and must not be held across set_state, which clears them.
const slot_panel_t* save_load_menu_t::panel(int slot)
{
    if (slot < 0) return nullptr;
    auto found = panels_.find(slot);
    if (found == panels_.end()) {
        saves::slot_record_t record;
        const bool exists = get_slot_record(slot, record);
        // Whether a panel is enabled depends on the state: as a destination any slot before the
        // auto slots will do, even an empty one, while otherwise the derived class decides.
        const bool destination = state_ == kChooseCopyDestination || state_ == kChooseMoveDestination;
        const bool enabled = destination ? slot < saves::first_auto_slot : is_slot_enabled(slot, record);
        found = panels_.emplace(slot, BuildSlotPanel(slot, KindOf(slot), record, exists, enabled, slot_picture_name(slot),
                                                          static_cast<std::uint32_t>(language_code_))).first;
    }
    return &found->second;
}

bool save_load_menu_t::select_page(int page)
{
    // Choosing the page already shown changes nothing and returns false, which also spares its
    // cells from being refilled.
    if (page == current_page_ || page < 0 || page >= page_count_) return false;
    current_page_ = page;
    if (page < kAutoPage) last_normal_page_ = page;
    FillPage();
    LightPageTab();
    return true;
}

void save_load_menu_t::FillPage()
{
    // Read before Clear and put back once the cells exist again, so a refill leaves the cursor
    // where it was.
    const menu2::GridT cursor = root_->GetCursor();
    root_->Clear();
    for (int index = 0; index < kSlotsPerPage; ++index) {
        root_->SetCurrentColumn(index / kPageRows);
        root_->AppendItem(CommandItem(u"", kWhite, current_page_ * kSlotsPerPage + index));
    }
    root_->SetCurrentColumn(-1);
    root_->SetCursor(cursor, false);
}

void save_load_menu_t::SelectPageKeepingCursor(int page)
{
    const menu2::GridT cursor = root_->GetCursor();
    if (select_page(page)) root_->SetCursor(cursor, false);
}

// Enters a state and makes the whole screen agree with it: source slot, status line, command
// colours, panels and cells. Pending slots of an unfinished question, save or load are forgotten.
// It returns false only when the state is the same, no reload is wanted and no slot is given.
bool save_load_menu_t::set_state(int state, bool reload, int slot)
{
    if (state == state_ && !reload && slot == -1) return false;
    state_ = state;
    source_slot_ = slot;
    pending_slot_ = -1;
    save_slot_ = -1;
    load_slot_ = -1;
    status_ = state >= kChooseCopySource && state <= kChooseMoveDestination
                  ? SaveLoadText(kFirstStatusText + static_cast<std::uint32_t>(state - 1))
                  : caption_text();
    for (std::int32_t column = 0; column < bar_->ColumnCount(); ++column) {
        menu2::CMenu2Item* item = bar_->GetItem({column, 0});
        const std::optional<std::int32_t> id = CommandOf(item);
        if (!id || *id < kCopyCommand) continue;
        // Copy, move and delete become 1, 2 and 3, the numbers of their first states. Copy and
        // move also stay lit in their destination states, 4 and 5.
        const int command = *id - kCopyCommand + 1;
        const bool lit = command == state || (command == 1 && state == kChooseCopyDestination) ||
                         (command == 2 && state == kChooseMoveDestination);
        item->SetColour(lit ? kHighlightColour : kWhite);
    }
    // Panels are dropped even without a reload, because their enabled look was worked out for the
    // previous state.
    panels_.clear();
    if (reload) find_newest_slots();
    FillPage();
    return true;
}

void save_load_menu_t::on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool)
{
    if (!decided) {
        on_cancel();
        return;
    }
    const std::optional<std::int32_t> slot = cell != nullptr ? CommandOf(root.GetItem(*cell)) : std::nullopt;
    const slot_panel_t* shown = slot ? panel(*slot) : nullptr;
    if (shown == nullptr || shown->number_text.empty()) {
        PlayMenuSound("se003");
        return;
    }
    // During an operation the panel's enabled mark is not asked; pick_slot applies the rules of
    // the current step itself.
    if (state_ != kIdle) {
        pick_slot(*slot, -1);
        return;
    }
    if (!shown->enabled) {
        PlayMenuSound("se003");
        return;
    }
    choose_slot(*slot);
}

// Goes back one step at a time: from a destination to its source, from a source or deletion to
// idle, and from idle out of the screen, through choose_slot with -1. While a panel is dragged it
// is refused.
void save_load_menu_t::on_cancel()
{
    if (dragging()) {
        PlayMenuSound("se003");
        return;
    }
    switch (state_) {
    case kChooseCopySource:
    case kChooseMoveSource:
    case kChooseDeletion:
        PlayMenuSound("se002");
        set_state(kIdle, false, -1);
        return;
    case kChooseCopyDestination:
        PlayMenuSound("se002");
        set_state(kChooseCopySource, false, -1);
        return;
    case kChooseMoveDestination:
        PlayMenuSound("se002");
        set_state(kChooseMoveSource, false, -1);
        return;
    default:
        PlayMenuSound("se002");
        choose_slot(-1);
        return;
    }
}

void save_load_menu_t::on_bar(int id)
{
    if (id == kBackTab) {
        on_cancel();
        return;
    }
    if (id == kSaveTab || id == kLoadTab) {
        if (id != mode_) {
            switch_tab(id);
        } else if (state_ != kIdle) {
            set_state(kIdle, false, -1);
            PlayMenuSound("se001");
        } else {
            PlayMenuSound("se003");
        }
        return;
    }
    // The command of the current state switches the operation off. In state 4 the copy command
    // gives 1, which differs, so it goes back to choosing the source instead.
    const int command = id - kCopyCommand + 1;
    PlayMenuSound(set_state(command == state_ ? kIdle : command, false, -1) ? "se001" : "se003");
}

void save_load_menu_t::switch_tab(int id)
{
    // The flag is asked anew, since switch_flag_ was settled when the screen was made. Only a
    // forbidden mode explains itself in a box; otherwise a blocked switch just makes a sound.
    const int forbidden = id == kLoadTab && GetSystemFlag(kLoadFlag) == 0    ? static_cast<int>(kLoadForbiddenText)
                          : id == kSaveTab && GetSystemFlag(kSaveFlag) == 0 ? static_cast<int>(kSaveForbiddenText)
                                                                            : 0;
    if (forbidden != 0 || !switch_flag_) {
        PlayMenuSound("se001");
        if (forbidden != 0)
            PushToplevelMenu(std::make_shared<messagebox_t>(toplevel_flag(), SaveLoadText(static_cast<std::uint32_t>(forbidden)),
                                                            SystemText(kInformationCaption), MB_OK, nullptr));
        return;
    }
    // The next screen is made first because it takes over this one's page and cursor; then this
    // one closes and the next is pushed. Both exist for a moment, so the count of open screens
    // reads 2 meanwhile.
    auto next = MakeSaveLoadMenu(toplevel_flag(), language_code_, keep_, id == kSaveTab ? kSaveMode : kLoadMode, false,
                                 current_page_, last_normal_page_);
    next->root().SetCursor(root_->GetCursor(), false);
    close(0);
    PushToplevelMenu(std::move(next));
}

// A returnState of 0 or more, given by a drag or the Delete key, overrides the state and drops the
// slot. With -1 the operation goes on in the given state, so several slots can be handled in a
// row.
void save_load_menu_t::Finish(int state, int returnState, bool reload, int slot)
{
    set_state(returnState >= 0 ? returnState : state, reload, returnState >= 0 ? -1 : slot);
}

void save_load_menu_t::AskDeletion(int slot, int returnState)
{
    saves::slot_record_t record;
    if (!get_slot_record(slot, record)) {
        PlayMenuSound("se003");
        return;
    }
    PlayMenuSound("se001");
    pending_slot_ = slot;
    const std::u16string text =
        FillExpected(SaveLoadText(kDeleteQuestion), {slot + saves::Slots().save_number_base, CaptionOf(record.header)});
    std::weak_ptr<toplevel_menu_t> weak = weak_from_this();
    PushToplevelMenu(std::make_shared<messagebox_t>(
        toplevel_flag(), text, GetProductTitle(), MB_YESNO, [weak, slot, returnState](int answer) {
            // The screen may be gone by the time the answer comes; then nothing is deleted. This
            // is why the callback holds a weak pointer and not this.
            const auto self = std::static_pointer_cast<save_load_menu_t>(weak.lock());
            if (!self) return;
            if (answer == IDYES) {
                PlayMenuSound(saves::Slots().DeleteSlot(slot) ? "se001" : "se003");
                self->Finish(kChooseDeletion, returnState, true, -1);
                return;
            }
            // A refusal after a drag or the Delete key brings the earlier state back. One in the
            // deletion mode leaves that mode on, for another slot to be picked.
            if (returnState >= 0) self->set_state(returnState, true, -1);
            self->pending_slot_ = -1;
        }));
}

// Carries out the operation of the current destination state, from source_slot_ to the
// destination. A move swaps the two slots, so what lay in the destination ends up in the source.
// Success leads back to choosing a source, failure keeps the source and asks for a destination
// again, unless returnState says otherwise.
void save_load_menu_t::CopyOrMove(int destination, int returnState)
{
    const int source = source_slot_;
    if (state_ == kChooseMoveDestination) {
        const bool swapped = saves::Slots().SwapSlots(destination, source);
        PlayMenuSound(swapped ? "se001" : "se003");
        if (swapped)
            Finish(kChooseMoveSource, returnState, true, -1);
        else
            Finish(kChooseMoveDestination, returnState, true, source);
        return;
    }
    const bool copied = saves::Slots().CopySlot(destination, source);
    PlayMenuSound(copied ? "se001" : "se003");
    if (copied)
        Finish(kChooseCopySource, returnState, true, -1);
    else
        Finish(kChooseCopyDestination, returnState, true, source);
}

// Takes the slot for the current step of an operation. Slots picked in the grid come with a
// returnState of -1; drops and the Delete key name the state to go back to afterwards.
void save_load_menu_t::pick_slot(int slot, int returnState)
{
    if (dragging()) return;
    switch (state_) {
    case kChooseCopySource:
    case kChooseMoveSource:
        // Each destination state is its source state plus 3: copy goes from 1 to 4 and move from 2
        // to 5. The slot becomes source_slot_.
        set_state(state_ + 3, false, slot);
        PlayMenuSound("se001");
        return;
    case kChooseDeletion: AskDeletion(slot, returnState); return;
    case kChooseCopyDestination:
    case kChooseMoveDestination: break;
    default: PlayMenuSound("se003"); return;
    }
    saves::slot_record_t source;
    if (!get_slot_record(source_slot_, source)) {
        PlayMenuSound("se003");
        return;
    }
    // Choosing the source itself calls the operation off, and auto slots or those after them
    // cannot be written to. Both cases end in idle, whatever returnState says, and differ only in
    // the sound.
    if (slot == source_slot_ || slot >= saves::first_auto_slot) {
        const char* sound = slot == source_slot_ ? "se002" : "se003";
        set_state(kIdle, true, -1);
        PlayMenuSound(sound);
        return;
    }
    // get_slot_record fills the record even when it returns false, so the condition below can
    // still see the unreadable mark.
    saves::slot_record_t target;
    // A copy over an unreadable save asks as one over a save does; a move loses nothing.
    if (state_ == kChooseMoveDestination || (!get_slot_record(slot, target) && !target.unreadable)) {
        CopyOrMove(slot, returnState);
        return;
    }
    PlayMenuSound("se001");
    pending_slot_ = slot;
    const int base = saves::Slots().save_number_base;
    const std::u16string old = target.exists ? CaptionOf(target.header) : SaveLoadText(saves::unreadable_slot_message);
    const std::u16string text =
        FillExpected(SaveLoadText(kCopyQuestion), {source_slot_ + base, CaptionOf(source.header), slot + base, old});
    std::weak_ptr<toplevel_menu_t> weak = weak_from_this();
    PushToplevelMenu(std::make_shared<messagebox_t>(
        toplevel_flag(), text, GetProductTitle(), MB_YESNO, [weak, slot, returnState](int answer) {
            const auto self = std::static_pointer_cast<save_load_menu_t>(weak.lock());
            if (!self) return;
            if (answer == IDYES) {
                // state_ and source_slot_ are still those of the question here, and CopyOrMove
                // relies on them; this is why only pending_slot_ was set before asking.
                self->CopyOrMove(slot, returnState);
                return;
            }
            if (returnState >= 0) self->set_state(returnState, true, -1);
            self->pending_slot_ = -1;
        }));
}

// Starts a drag with the slot as the source of a copy or a move. Empty slots, the interrupt save
// and import screens offer nothing to drag.
bool save_load_menu_t::begin_drag(int slot)
{
    saves::slot_record_t record;
    if (port_ || dragging() || slot == saves::interrupt_slot || !get_slot_record(slot, record)) return false;
    // Has to be read before set_state puts the drag's own state in place.
    drag_return_ = ReturnStateOf(state_);
    int dragState = kChooseMoveDestination;
    // From idle an auto save is copied and any other save is moved, as a move would write the
    // destination's save into the auto slot. During a copy or a move the drag follows that
    // operation.
    if (state_ == kChooseCopySource || state_ == kChooseCopyDestination ||
        (state_ == kIdle && saves::IsAutoSlot(slot)))
        dragState = kChooseCopyDestination;
    set_state(dragState, false, slot);
    drag_slot_ = slot;
    return true;
}

void save_load_menu_t::end_drag(drop_target_t target, int slot)
{
    if (!dragging()) return;
    // The drag must be over before pick_slot is called, which returns at once while one is
    // running.
    const int dragged = std::exchange(drag_slot_, -1);
    const int returnState = drag_return_;
    if (target == kDropOnSlot) {
        pick_slot(slot, returnState);
        return;
    }
    if (target == kDropOnBin && dragged < saves::first_auto_slot) {
        // Set directly, so that pick_slot takes its deletion branch without the cells being
        // refilled. Auto slots and those after them do not get here and fall through to the
        // refusal sound.
        state_ = kChooseDeletion;
        status_.clear();
        pick_slot(dragged, returnState);
        return;
    }
    PlayMenuSound(target == kDropOnBin ? "se003" : "se002");
    set_state(returnState, false, -1);
}

void save_load_menu_t::ProcessKeys()
{
    for (std::size_t i = 0; i < kKeyTable.size(); ++i) {
        const bool down = KeyDown(kKeyTable[i]);
        // Only the change from up to down counts, so a held key acts once.
        const bool pressed = down && !keys_[i];
        keys_[i] = down;
        if (!pressed) continue;
        if (i != kDeleteKey) {
            // The table index is the page: '1' opens page 0, '0' page 9 and the minus key page 10.
            // Page 11 has no key, as index 11 is Delete.
            const int page = static_cast<int>(i);
            if (page < page_count_ && page != current_page_) {
                SelectPageKeepingCursor(page);
                PlayMenuSound("se001");
            }
            continue;
        }
        const std::optional<std::int32_t> slot = CommandOf(root_->GetCursorItem());
        if (port_ || dragging() || !slot || *slot >= saves::slot_count) {
            PlayMenuSound("se003");
            continue;
        }
        // Remembered before the state is overwritten. Delete pressed while choosing a move's
        // destination returns to choosing the move's source once the question is answered.
        const int returnState = ReturnStateOf(state_);
        state_ = kChooseDeletion;
        status_.clear();
        pick_slot(*slot, returnState);
    }
}

bool save_load_menu_t::on_message(HWND, UINT message, WPARAM, LPARAM)
{
    if (message != kFrameUpdateMessage) return true;
    // Only the menu on top reads the keys and the pointer.
    if (ToplevelMenuStack().empty() || ToplevelMenuStack().back().get() != this) return true;
    ProcessKeys();
    ProcessPointer();
    return true;
}

void save_menu_t::choose_slot(int slot)
{
    // A negative slot is the cancel that on_cancel passes on from idle.
    if (slot < 0) {
        close(0);
        return;
    }
    save_slot_ = slot;
    std::weak_ptr<toplevel_menu_t> weak = weak_from_this();
    SaveAndNotify(slot, 0, toplevel_flag(), 0, 0, false, [weak](saveload_result_t result) {
        const auto self = std::static_pointer_cast<save_menu_t>(weak.lock());
        if (!self) return;
        // Any result but 0 leaves the screen open for another try.
        if (result != 0) {
            self->save_slot_ = -1;
            return;
        }
        self->set_state(kIdle, true, -1);
        // After a save, a screen without the top-level flag closes only itself; with the flag all
        // system menus are closed.
        if (!self->toplevel_flag())
            self->close(0);
        else
            CloseSystemMenus(0);
    });
}

bool save_menu_t::is_slot_enabled(int slot, const saves::slot_record_t&) const { return slot < saves::first_auto_slot; }

void load_menu_t::choose_slot(int slot)
{
    if (slot < 0) {
        close(0);
        return;
    }
    load_slot_ = slot;
    std::weak_ptr<toplevel_menu_t> weak = weak_from_this();
    LoadAndNotify(slot, 0, toplevel_flag(), 0, 0, false,
                  [weak](saveload_result_t result) {
                      const auto self = std::static_pointer_cast<load_menu_t>(weak.lock());
                      // The result is looked at before self: a successful load closes the system
                      // menus even if this screen has already gone, while a failure has only the
                      // screen's own load_slot_ to reset.
                      if (result != 0) {
                          if (self) self->load_slot_ = -1;
                          return;
                      }
                      CloseSystemMenus(1);
                  },
                  {language_code_, false});
}

bool load_menu_t::is_slot_enabled(int slot, const saves::slot_record_t& record) const
{
    // Empty slots cannot be loaded, and cells of the last page beyond the interrupt slot are ruled
    // out by number.
    return record.exists && slot <= saves::interrupt_slot;
}

std::shared_ptr<save_load_menu_t> MakeSaveLoadMenu(bool switchAllowed, int languageCode, bool keep, int mode, bool option,
                                                   int initialPage, int lastNormalPage)
{
    std::shared_ptr<save_load_menu_t> menu;
    if (mode == kSaveMode)
        menu = std::make_shared<save_menu_t>(switchAllowed, languageCode, keep, mode, option, initialPage, lastNormalPage);
    else
        menu = std::make_shared<load_menu_t>(switchAllowed, languageCode, keep, mode, option, initialPage, lastNormalPage);
    // Called on the finished object and not from the constructor, where the derived class's
    // overrides would not be reached and weak_from_this would still be empty. Import screens are
    // load_menu_t too.
    menu->build();
    return menu;
}

}  // namespace rothmel::sysmenu
