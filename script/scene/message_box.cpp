/*
 * Shows a script's text in a frame menu and takes it down again in two stages. The binding checks
 * its arguments, asks for a snapshot and opens the box, which splits the expanded text into items
 * and logs it. From then on the menu's events drive OnBoxEvent, which opens the backlog or closes
 * the box. Closing only hides and queues the box; CollectClosedMessageBoxes must run later to
 * delete it.
 */
#include "script/scene/message_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <tolua++.h>

#include "input/input_devices.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_record.h"
#include "script/scene/message_tags.h"
#include "script/scene/message_window.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "script/sprite/scene_list.h"
#include "ui/frame_menu.h"

using rothmel::frame_menu::CMenu;

namespace {

constexpr const char16_t* kHighlightTag = u"[0090ff]";
constexpr std::uint32_t kPlainKind = 2;
constexpr std::uint32_t kCentredKind = 6;
constexpr std::uint32_t kHighlightKind = 10;
constexpr double kFarOffScreen = 1e6;

// Boxes that are finished but not yet deleted. Close runs inside the box's own event, where
// deleting it would pull the object from under its caller.
std::vector<CMenu*>& ClosedBoxes()
{
    static std::vector<CMenu*> boxes;
    return boxes;
}

void ResynchroniseInput()
{
    // Runs both when a box opens and when one is destroyed, so the wheel position and device state
    // start afresh on each side. Without a device the position is 0.
    SceneState.wheel_position = diApplication != nullptr ? diApplication->wheel_restart : 0;
    if (diApplication != nullptr)
        diApplication->ResetState(false);
}

void Close(CMenu* box, void* previous)
{
    box->flags |= rothmel::frame_menu::kFinished | rothmel::frame_menu::kHidden;
    // A second close of the same box must not queue it twice.
    if (std::find(ClosedBoxes().begin(), ClosedBoxes().end(), box) == ClosedBoxes().end())
        ClosedBoxes().push_back(box);
    const auto& menus = CMenu::Menus();
    auto* before = static_cast<CMenu*>(previous);
    // The earlier menu may have been deleted while the box was open, so its pointer is only
    // compared with the live menus until it is found there.
    if (before != nullptr && std::find(menus.begin(), menus.end(), before) != menus.end())
        before->Activate();
}

int OnBoxEvent(CMenu* box, int code, std::intptr_t value, void* previous)
{
    const bool backlogOpen = GetSceneTextState().backlog_showing;
    // With three items this holds from cursor 2 on (2 + 1 >= 3). A box without items passes too at
    // cursor 0, so a step down can still close it.
    const bool lastItem = box->cursor + 1 >= static_cast<int>(box->items().size());
    switch (code) {
    case rothmel::frame_menu::kDecide:
    case rothmel::frame_menu::kCancel:
    case rothmel::frame_menu::kDown:
        // A step down closes only from the last item, while decide and cancel close from anywhere.
        // An open backlog or a running wheel timer holds back all three.
        if ((code != rothmel::frame_menu::kDown || lastItem) && !backlogOpen && SceneState.wheel_repeat_timer <= 0)
            Close(box, previous);
        return 0;
    case rothmel::frame_menu::kPageUp:
    case rothmel::frame_menu::kUp:
        if (value == 0 && !backlogOpen)
            ToggleBacklog();
        return 0;
    case rothmel::frame_menu::kWheel:
        if (value < 0 && !backlogOpen)
            ToggleBacklog();
        return 0;
    case rothmel::frame_menu::kDestroyed: ResynchroniseInput(); return 0;
    default: return 0;
    }
}

// A piece's item: "*" marks a highlighted line, "+" a centred one.
rothmel::frame_menu::menu_item_desc_t PieceItem(std::u16string_view piece)
{
    rothmel::frame_menu::menu_item_desc_t item;
    item.flags = kPlainKind;
    // The piece must not be empty; OpenMessageBox skips empty ones. Only one mark is taken, so
    // "*+A" is a highlighted "+A".
    if (piece[0] == u'*' || piece[0] == u'+') {
        item.flags = piece[0] == u'*' ? kHighlightKind : kCentredKind;
        piece.remove_prefix(1);
    }
    item.text = item.flags == kHighlightKind ? kHighlightTag + std::u16string(piece) : std::u16string(piece);
    return item;
}

// The box's top for a fraction of the visual area's height; centred without a usable fraction
// (none given, not a number, or far outside the screen).
std::int32_t MessageBoxTop(lua_State* L)
{
    if (lua_isnoneornil(L, 3))
        return rothmel::frame_menu::kCentred;
    const SceneScreen screen = CurrentSceneScreen();
    // The offset is truncated before the top is added: 0.25 of an area from 60 to 660 gives 150 +
    // 60 = 210.
    const double top = std::trunc(tolua_tonumber(L, 3, 0) * (screen.visualBottom - screen.visualTop)) + screen.visualTop;
    // Must come before the cast, since converting NaN or an out-of-range double to an integer is
    // undefined.
    if (!std::isfinite(top) || std::fabs(top) > kFarOffScreen)
        return rothmel::frame_menu::kCentred;
    return static_cast<std::int32_t>(top);
}

int BindMessage(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isboolean(L, 2, 1, &error) || !tolua_isnumber(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_Message", error);
    // In a replay the arguments are still checked, but no box opens and nothing is logged.
    if (SceneState.replaying)
        return 0;
    RequestSnapshotIfAllowed();
    const char* text = tolua_tostring(L, 1, nullptr);
    OpenMessageBox(ThreadToWide(text != nullptr ? text : ""), tolua_toboolean(L, 2, 0) != 0, MessageBoxTop(L));
    return 0;
}

}  // namespace

CMenu* OpenMessageBox(std::u16string_view text, bool exclusive, std::int32_t top)
{
    // Splitting and marks work on the expanded text, so a separator or a leading "*" that comes
    // out of the expansion counts as well.
    const std::u16string expanded = ExpandGlobalWords(text);
    auto* box = new CMenu();
    const auto height = static_cast<std::int32_t>(MessageFontSize() * 1.2);
    FontDescription font = rothmel::frame_menu::DefaultMenuFont();
    font.logfont.lfHeight = height;
    // The menu active now is handed over as the callback's user pointer and comes back to Close as
    // the one to reactivate. A box that is not exclusive starts inactive and is woken once its
    // items are laid out.
    if (box->Open(top, height, OnBoxEvent, CMenu::Active(),
                  exclusive ? rothmel::frame_menu::kExclusive : rothmel::frame_menu::kInactive) == nullptr)
        return nullptr;
    box->SetFont(font);
    std::size_t start = 0;
    // Runs one step past the end so that the last piece is added without a separator after it.
    // "a//b\r\nc" gives a, b and c, as empty pieces are skipped.
    for (std::size_t i = 0; i <= expanded.size(); ++i) {
        if (i < expanded.size() && expanded[i] != u'\r' && expanded[i] != u'\n' && expanded[i] != u'/')
            continue;
        if (i > start)
            box->AddItem(PieceItem(std::u16string_view(expanded).substr(start, i - start)));
        start = i + 1;
    }
    box->Layout();
    ResynchroniseInput();
    box->flags &= ~rothmel::frame_menu::kInactive;
    box->Activate();
    AddBacklogEntry(GetSceneTextState(), MessageBoxLogText(expanded).c_str(), nullptr, nullptr, nullptr);
    return box;
}

void CollectClosedMessageBoxes()
{
    std::vector<CMenu*> closed;
    // The queue is emptied before any delete, so a box queued by an event during deletion lands in
    // the fresh list and cannot disturb this loop.
    closed.swap(ClosedBoxes());
    const auto& menus = CMenu::Menus();
    // A box may already have been deleted elsewhere; only one still among the live menus is
    // deleted here.
    for (CMenu* box : closed)
        if (std::find(menus.begin(), menus.end(), box) != menus.end())
            delete box;
}

void RegisterMessageBoxFunctions(lua_State* L)
{
    tolua_function(L, "_Message", BindMessage);
}
