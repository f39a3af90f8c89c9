/*
 * Builds the camp's options menu and, beside it, the menu of battle options, which changes the
 * settings directly. Both open their widget in the constructor, so a caller learns from the menu
 * member whether that worked. Each row carries an integer that on_cursor turns into help and
 * on_decide into an action: a positive value is the number of the row's text, 0 is a heading, and
 * negative values are the organise modes. After a change the battle options are built again,
 * because the marks on the rows are written while they are being added.
 */
#include "camp/menus/config_menu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/battle_options.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "base/debug_log.h"
#include "base/message_table.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/menu_rows.h"
#include "camp/menus/key_config_menu.h"
#include "camp/text/description_texts.h"
#include "framework/frame.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"

namespace rothmel::camp {
namespace {

constexpr std::uint32_t kSubheadingColour = 0xff8cff8c;
constexpr std::uint32_t kSubheadingStyle = 0x1a;
constexpr std::int32_t kStyledMode = -1;

// These numbers serve twice, as the text of a row and, for the rows that can be chosen, as the
// value on_decide switches on.
constexpr std::int32_t kKeyConfiguration = 63;
constexpr std::int32_t kBattleOptions = 68;
constexpr std::int32_t kOptionsHeading = 69;
constexpr std::int32_t kEndCamp = 74;
constexpr std::int32_t kSystemMenu = 82;
constexpr std::int32_t kOrganiseHeading = 178;
// The camp the script opened reports 3 when the player ends it from here.
constexpr std::int32_t kEndedResult = 3;

// Ties a row's text number, which is also the row's value, to the name its setting is looked up
// by.
struct option_row_t {
    std::int32_t row;
    const char16_t* name;
};
constexpr option_row_t kOptionRows[] = {
    {70, u"BtlSkipEnable"},
    {71, u"BtlTextVisible"},
    {72, u"BtlExclamation"},
};
constexpr const char16_t* kSortMode = u"BtlSortMode";
// The organise modes' names and their description are texts of the message list "app".
constexpr std::uint32_t kModeDescription = 14;
// The four names follow one another, so mode 0 has text 17 and mode 3 has text 20.
constexpr std::uint32_t kFirstModeName = 17;
constexpr std::int32_t kModes = 4;
// The help for this mode leaves out the closing note on the Shift key.
constexpr std::int32_t kModeWithoutNote = 2;

// The name must be one that FindBattleOption knows, since its answer is used without a test. The
// value is read from the live settings each time, so rows built after a change show it.
std::int32_t option_value(const char16_t* name)
{
    return mainSettings.*FindBattleOption(name)->value;
}

std::u16string app_text(std::uint32_t n)
{
    return GetLocalTextOrEmpty(AppMessages(), n);
}

// Both forms carry the value of the back row, so on_decide needs no case for battles.
void add_close(widget::menu::menu_t& widget, bool battle, const std::u16string& text)
{
    if (battle)
        widget.add_close_button(any::CAny(kBackRow));
    else
        widget.add_item_styled(kStyledMode, text, any::CAny(kBackRow), kRowColour);
}

void hold_help(system_t& system, std::int32_t value, menu_node_t::holders_t& holders)
{
    if (!system.balloon_viewer) return;
    if (auto page = show_command_help(*system.balloon_viewer, value)) holders.push_back(std::move(page));
}

// Cuts at each single break character, so a CR LF pair leaves an empty line between: "a\r\nb"
// becomes "a", "" and "b". Callers have to expect such blanks.
std::vector<std::u16string> split_lines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // The end itself is allowed as a start: an empty text gives one empty line, and a text that
    // ends in a break gives a last empty one.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        lines.emplace_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Reads a row's value if it is an integer of either width. Any other kind gives none, which the
// callers treat like a row without an action.
std::optional<std::int32_t> row_value(const any::CAny& value)
{
    if (value.kind() != any::CAny::kInt64 && value.kind() != any::CAny::kInt32) return std::nullopt;
    return value.ReadInt();
}

bool in_battle(const node_t& node)
{
    return node.io != nullptr && node.io->is_battle();
}

// For a label X that is on, a plain row reads "{00} X`{20}" and a sub row "{00}{00} X`{00}{20}".
// When off, the part from the backquote on is missing.
std::u16string option_text(const std::u16string& label, bool on, bool sub)
{
    std::u16string text = (sub ? u"{00}" : u"") + std::u16string(u"{00} ") + label;
    if (on) text += sub ? u"`{00}{20}" : u"`{20}";
    return text;
}

// For the lines "A, tab, first", "B, tab, second" and "Note", mode 1 gives "{00}second/{00}Note".
// Mode 2 would get no note, and a mode beyond the list gets the note without an explanation.
std::u16string organise_mode_help(const std::u16string& list, std::int32_t mode)
{
    // The modes' lines hold a name, a run of tabs and the explanation; the last line after them
    // is the note on the Shift key.
    std::vector<std::u16string> explanations;
    std::vector<std::u16string> rest;
    for (const std::u16string& line : split_lines(list)) {
        const std::size_t tab = line.find(u'\t');
        // A line whose tabs have nothing after them explains no mode and is treated like a line
        // without tabs.
        const std::size_t after = tab == std::u16string::npos ? tab : line.find_first_not_of(u'\t', tab);
        if (after != std::u16string::npos) {
            explanations.push_back(line.substr(after));
            // Lines between two modes are dropped again here, so what is left at the end stood
            // after the last mode.
            rest.clear();
        } else if (!explanations.empty()) {
            rest.push_back(line);
        }
    }
    std::u16string body;
    if (mode >= 0 && mode < static_cast<std::int32_t>(explanations.size())) body = u"{00}" + explanations[static_cast<std::size_t>(mode)];
    if (mode != kModeWithoutNote) {
        // Searched from the back for the first line that is not blank, because split_lines leaves
        // empty lines at breaks. Trailing spaces and tabs are cut, and the separator is added only
        // when an explanation comes first.
        for (auto line = rest.rbegin(); line != rest.rend(); ++line) {
            const std::size_t last = line->find_last_not_of(u" \t");
            if (last == std::u16string::npos) continue;
            if (!body.empty()) body += u"/{00}";
            body += line->substr(0, last + 1);
            break;
        }
    }
    return body;
}

// Opens a menu beside the parent and says whether its widget was made. The maker is passed in as a
// function so that the parent's place can be recorded before it runs.
bool open_child_menu(menu_node_t& parent, core::frame_t& frame, const std::function<std::shared_ptr<menu_node_t>()>& make)
{
    const store_t position = parent.capture_position();
    const std::shared_ptr<menu_node_t> child = make();
    // A node may exist without a widget, so both are tested. On failure the parent's stored place
    // and the input of the frame stay as they were.
    if (!child || !child->menu) {
        PlayCampSound(u"se003");
        return false;
    }
    parent.store = position;
    frame.input_enabled = false;
    PlayCampSound(u"se001");
    return true;
}

// The constructor has already tried to open the widget, so the answer is known as soon as the node
// is made.
bool open_config_menu(menu_node_t& parent)
{
    const auto menu = make_pre_shared<config_menu_t>(*parent.system, parent.lineage);
    return menu && menu->menu;
}

// --- config_menu_t ----------------------------------------------------------------------------

config_menu_t::config_menu_t(const pre_shared::self_t<config_menu_t>& self, system_t& system, const lineage_t& lineage)
    : menu_node_t(self, system, lineage)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    // Worked out once and kept, so a menu built again appears at the same place. Without an open
    // menu in the lineage it is NaN, which open_menu_at takes as the widget's default.
    position = default_submenu_position();
    open();
}

void config_menu_t::open()
{
    open_menu_at(position, [this](widget::menu::menu_t& widget) {
        widget.add_label_row(CampText(0, kOptionsHeading), kHeadingColour);
        for (const std::int32_t row : {kKeyConfiguration, kBattleOptions, kSystemMenu, kEndCamp})
            widget.add_item(CampText(0, row), any::CAny(row), kRowColour);
        if (in_battle(*this))
            widget.add_close_button(any::CAny(kBackRow));
        else
            widget.add_item(CampText(0, kBackRow), any::CAny(kBackRow), kRowColour);
    });
    DebugPrintf("Camp: options menu");
}

void config_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    // A null value means that there is no row under the cursor; like the value 0 it brings up no
    // help.
    const auto row = value != nullptr ? row_value(*value) : std::nullopt;
    if (row && *row != 0) hold_help(*system, *row, holders);
}

void config_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    // A value that is no integer becomes 0, matches no case and ends in the refusal sound.
    switch (row_value(value).value_or(0)) {
    case kBackRow: cancel(frame); return;
    case kKeyConfiguration:
        open_child_menu(*this, frame, [this] { return open_key_configuration(*this); });
        return;
    case kBattleOptions:
        open_child_menu(*this, frame, [this]() -> std::shared_ptr<menu_node_t> {
            return make_pre_shared<any_config_menu_t>(*system, lineage);
        });
        return;
    // Posted and not sent: the call returns at once, and the window handles the command later from
    // its message queue, after this handler is done. The options menu stays open.
    case kSystemMenu: win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(cmdSystemMenu, 0), 0); return;
    case kEndCamp: end_camp(frame); return;
    default: PlayCampSound(u"se003"); return;
    }
}

// Ends the camp with a result the script can read, provided that the facility is a camp with
// no_battle_advance set. A null facility fails the cast and is refused the same way.
void config_menu_t::end_camp(core::frame_t& frame)
{
    auto* camp = dynamic_cast<camp_t*>(facility);
    if (camp == nullptr || !camp->no_battle_advance) {
        // Ending a camp that a battle opened belongs to the battle, which does not take it yet.
        PlayCampSound(u"se003");
        return;
    }
    PlayCampSound(u"se001");
    // Set before the menus close, because the scene ends when its last node is gone and the result
    // has to be in place by then.
    camp->set_result(kEndedResult);
    handle_result(result_close_all, frame);
}

// --- any_config_menu_t ------------------------------------------------------------------------

any_config_menu_t::any_config_menu_t(const pre_shared::self_t<any_config_menu_t>& self, system_t& system,
                                     const lineage_t& lineage)
    : menu_node_t(self, system, lineage)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    position = default_submenu_position();
    open();
}

void any_config_menu_t::open()
{
    const bool battle = in_battle(*this);
    const auto made = open_menu_at(position, [battle](widget::menu::menu_t& widget) {
        widget.add_label_row(CampText(0, kBattleOptions), kHeadingColour);
        for (const option_row_t& row : kOptionRows)
            widget.add_item_styled(kStyledMode, option_text(CampText(0, row.row), option_value(row.name) != 0, false),
                                   any::CAny(row.row), kRowColour);
        // The heading carries 0, so the cursor gets no help from it and choosing it plays the
        // refusal sound.
        widget.add_item_styled(kStyledMode, option_text(CampText(0, kOrganiseHeading), false, false), any::CAny(std::int32_t{0}),
                               kSubheadingColour, kSubheadingStyle);
        // Modes 0 to 3 become the values -1 to -4. That keeps them apart from the heading's 0 and
        // from the positive text numbers of the switches.
        for (std::int32_t mode = 0; mode < kModes; ++mode)
            widget.add_item_styled(kStyledMode,
                                   option_text(app_text(kFirstModeName + static_cast<std::uint32_t>(mode)),
                                               option_value(kSortMode) == mode, true),
                                   any::CAny(-1 - mode), kRowColour);
        add_close(widget, battle, option_text(CampText(0, kBackRow), false, false));
    });
    // Below the top heading stand three switches, the organise heading and four modes, which makes
    // eight rows. Outside a battle the back row is the ninth; in a battle a close button takes its
    // place.
    if (made) made->set_visible_rows(battle ? 8 : 9);
}

void any_config_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    const auto row = value != nullptr ? row_value(*value) : std::nullopt;
    if (!row || *row == 0 || !system->balloon_viewer) return;
    if (*row > 0) {
        hold_help(*system, *row, holders);
        return;
    }
    // Undoes the coding of the row: -3 is mode 2, whose name is text 19.
    const std::int32_t mode = -1 - *row;
    const std::u16string title = app_text(kFirstModeName + static_cast<std::uint32_t>(mode));
    if (auto page = show_title_and_text(*system->balloon_viewer, title, organise_mode_help(app_text(kModeDescription), mode),
                                        false, false))
        holders.push_back(std::move(page));
}

void any_config_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t row = row_value(value).value_or(0);
    if (row == kBackRow) {
        cancel(frame);
        return;
    }
    // Choosing a mode stores it outright, so picking the current one again changes nothing, while
    // a switch flips each time it is chosen. Here -4 stores 3.
    if (row < 0 && row >= -kModes) {
        StoreBattleOption(*FindBattleOption(kSortMode), -1 - row);
    } else if (const auto option = std::find_if(std::begin(kOptionRows), std::end(kOptionRows),
                                                [&](const option_row_t& r) { return r.row == row; });
               option != std::end(kOptionRows)) {
        ToggleBattleOption(*FindBattleOption(option->name));
    } else {
        PlayCampSound(u"se003");
        return;
    }
    DebugPrintfW(u"Camp: battle options: %s %d, %s %d, %s %d, sort mode %d", kOptionRows[0].name,
                 option_value(kOptionRows[0].name), kOptionRows[1].name, option_value(kOptionRows[1].name),
                 kOptionRows[2].name, option_value(kOptionRows[2].name), option_value(kSortMode));
    // Has to follow the store or the toggle, since open reads the settings to decide which rows
    // carry the mark.
    reopen();
    PlayCampSound(u"se001");
}

}  // namespace rothmel::camp
