/*
 * Runs the menu widgets frame by frame: InputStep turns a snapshot of keys, mouse, pad and stick
 * into queued events for the widgets of the front priority, and DrawStep draws the widgets from
 * back to front. Both work on one state behind Step(), which also holds the balloon that is
 * waiting or shown. Events go to widgets by the stamp the last draw left on them, so input depends
 * on drawing. With several priority groups on screen, the stencil buffer, where there is one,
 * keeps lower groups from showing through higher ones.
 */
#include "ui/widget_step.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <optional>
#include <vector>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/startup.h"
#include "graphics/device/texture.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"
#include "ui/advancables.h"
#include "ui/device_guards.h"
#include "ui/frame_menu_input.h"
#include "ui/menu_key_codes.h"
#include "ui/menu_state_guards.h"
#include "ui/shared_font.h"
#include "ui/widgets.h"

namespace rothmel::menu2 {
namespace {

constexpr int kInputCount = 25;

struct pending_balloon_t {
    std::uint32_t id = 0;
    balloon_factory_t factory;
    float x = 0, y = 0;
    double delay = 0;
};

struct step_state_t {
    bool input_active = false;
    std::deque<input_event_t> events;
    std::int32_t wheel_accumulator = 0;
    // One state per input id: 0 is unknown, 1 released, 2 held. From 0 an input sends nothing
    // until it has been seen released, so a key already down when menus open is not taken as a
    // press.
    std::array<std::int32_t, kInputCount> states{};
    std::array<double, kInputCount> repeat_at{};
    // The front widget whose long-cancel mode held back the press of the cancel input: its
    // release is that widget's tap. A press that went out as an event, or to a widget gone from
    // the front since, makes the release nobody's.
    std::uint32_t cancel_hold_owner = 0;
    // Set while the pointer is over an active part of some widget; it outlasts the frame, because
    // a still mouse sends no move that could set it again.
    bool mouse_claimed = false;
    // 0 until the depth-stencil format has been read, then 1 with a usable stencil or -1 without.
    std::int32_t stencil = 0;
    std::uint32_t greatest_stencil = 0;
    const void* stencil_device = nullptr;  // the device the availability was read from
    // Drawn frames in which pointer requests are still looked for; InputStep sets it back to 2
    // when the registry grows.
    std::int32_t settle = 2;
    std::optional<pending_balloon_t> pending;
    balloon_ptr shown;
    std::uint32_t shown_id = 0;
    std::uint32_t revision = 0;
    std::uint32_t balloon_counter = 0;
    std::int32_t pointer_mode = 1;
    widget_input_t input;
    std::size_t widget_count_seen = 0;
    std::function<double()> clock;
    std::function<widget_settings_t()> settings;
    std::function<balloon_factory_t(std::u16string, balloon_options_t)> factory_maker;
};

step_state_t& Step()
{
    static step_state_t state;
    return state;
}

bool Held(std::uint8_t byte) { return (byte & 0x80) != 0; }

// Packs the held modifiers and mouse buttons into the low six bits of an event; Shift with the
// first button gives 0x1 | 0x8 = 0x9. With neither kEventPressed nor kEventRepeat added, a key
// event is a release.
std::uint32_t Modifiers(const widget_input_t& in)
{
    std::uint32_t word = 0;
    if (Held(in.keys[kVkShift])) word |= 0x1;
    if (Held(in.keys[kVkControl])) word |= 0x2;
    if (Held(in.keys[kVkMenu])) word |= 0x4;
    if (in.mouse[0]) word |= 0x8;
    if (in.mouse[1]) word |= 0x10;
    if (in.mouse[2]) word |= 0x20;
    return word;
}

// Up, down, left or right from the stick, or 0.
int StickDirection(const widget_input_t& in)
{
    const double nx = in.stick_x / static_cast<double>(in.stick_x < 0 ? std::max(in.stick_negative, 1) : std::max(in.stick_positive, 1));
    const double ny = in.stick_y / static_cast<double>(in.stick_y < 0 ? std::max(in.stick_negative, 1) : std::max(in.stick_positive, 1));
    if (std::hypot(nx, ny) < 0.5) return 0;
    // The direction comes from quarter circles centred on the axes, with y growing downwards: x 0
    // and y 800 give pi/2, between pi/4 and 3pi/4, which means down. The angle is brought into
    // 0..2pi first, so right is what remains on both sides of 0.
    double angle = std::atan2(static_cast<double>(in.stick_y), static_cast<double>(in.stick_x));
    if (angle < 0) angle += 2 * std::numbers::pi;
    const double q = std::numbers::pi / 4;
    if (angle >= 5 * q && angle < 7 * q) return 1;
    if (angle >= q && angle < 3 * q) return 2;
    if (angle >= 3 * q && angle < 5 * q) return 3;
    return 4;
}

std::array<bool, kInputCount> FrameInputs(const widget_input_t& in)
{
    const auto key = [&](std::uint8_t vk) { return Held(in.keys[vk]); };
    const bool shift = key(kVkShift);
    const int stick = StickDirection(in);
    std::array<bool, kInputCount> held{};
    held[1] = key(kVkUp) || key(kVkNumpad8) || stick == 1;
    held[2] = key(kVkDown) || key(kVkNumpad2) || stick == 2;
    held[3] = key(kVkLeft) || key(kVkNumpad4) || stick == 3;
    held[4] = key(kVkRight) || key(kVkNumpad6) || stick == 4;
    held[9] = (key(kVkPrior) && !shift) || in.pad[4] || in.mouse[4];
    held[10] = (key(kVkNext) && !shift) || in.pad[5] || in.mouse[3];
    held[11] = key(kVkPrior) && shift;
    held[12] = key(kVkNext) && shift;
    held[13] = key(kVkHome) && !shift;
    held[14] = key(kVkEnd) && !shift;
    held[15] = key(kVkHome) && shift;
    held[16] = key(kVkEnd) && shift;
    held[17] = (key(kVkTab) && shift) || in.pad[6];
    held[18] = (key(kVkTab) && !shift) || in.pad[7];
    held[19] = key(kVkReturn) || key(kVkGamepadA) || in.pad[0] || in.pad[3];
    held[20] = key(kVkEscape) || key(kVkBack) || key(kVkSpace) || in.pad[1] || in.pad[2];
    held[21] = in.mouse[0];
    held[22] = in.mouse[1];
    static constexpr std::pair<int, int> kOpposites[] = {{1, 2}, {3, 4}, {9, 10}, {11, 12}, {13, 14},
                                                         {15, 16}, {17, 18}, {19, 20}, {21, 22}};
    // Opposite inputs held together cancel out: with up and down both held neither counts, and one
    // that was held before then looks released and sends its release.
    for (const auto& [a, b] : kOpposites) {
        if (held[static_cast<std::size_t>(a)] && held[static_cast<std::size_t>(b)])
            held[static_cast<std::size_t>(a)] = held[static_cast<std::size_t>(b)] = false;
    }
    return held;
}

CHasChangeMouseCursor* Changer(CWidget* widget) { return dynamic_cast<CHasChangeMouseCursor*>(widget); }

void ReleasePointerOwner(step_state_t& s)
{
    CWidgets& registry = CWidgets::Instance();
    CHasChangeMouseCursor* owner = Changer(registry.pointer_owner);
    if (owner == nullptr) return;
    // Cleared before the callback, so that code run from it already sees the pointer without an
    // owner.
    registry.pointer_owner = nullptr;
    // True from on_take_over means the widget has set the cursor itself, and the default mode must
    // not override it.
    const bool setItself = owner->on_take_over && owner->on_take_over(false);
    if (!setItself) {
        s.pointer_mode = 1;
        SetCursorMode(1);
    }
}

void ServePointerRequests(step_state_t& s, CWidgets& registry)
{
    if (s.settle <= 0) return;
    bool drawn = false, found = false;
    CWidget* front = registry.Front();
    const std::uint32_t frontPriority = front != nullptr ? front->GetPriority() : 0;
    bool served = false;
    registry.ForEach([&](CWidget* widget) {
        if (served || widget->draw_stamp != registry.previous_frame_number()) return;
        drawn = true;
        if (widget->pointer_request == 0 || !widget->AcceptsInput() || widget->GetPriority() != frontPriority) return;
        found = true;
        served = widget->PointMouseAtCursor(widget->pointer_request == 2, widget->pointer_force);
    });
    // Finding a request ends the wait even if it could not be served. Without one, settle falls
    // only in frames where something was drawn, from 2 to 1 to 0, and at 0 the requests left over
    // are dropped.
    if (found) s.settle = 0;
    else if (drawn) --s.settle;
    if (s.settle < 1) registry.ForEach([](CWidget* widget) { widget->pointer_request = 0; });
}

// Turns a hold of the cancel input or the right button into an event after half a second. It has
// to run before the release and press loops of InputStep, so that the states it sets to 0 already
// count in this frame.
void LongCancel(step_state_t& s, CWidgets& registry, const std::array<bool, kInputCount>& held, double now,
                std::uint32_t modifiers, POINT at)
{
    const std::shared_ptr<CLongCancel> object = LivingLongCancel();
    if (!object) return;
    CWidget* front = registry.Front();
    // State 2: a release has been seen since the object was made or restarted, so a hold may run
    // out; the hold in progress at creation never does.
    if (front != nullptr && (held[20] || held[22])) {
        if (object->state == 2) {
            object->state = 3;
            object->start_time = now;
        }
        if (now - object->start_time >= 0.5) {
            if (held[20]) s.events.push_back({Cancel, modifiers | kEventPressed, at.x, at.y});
            if (held[22]) {
                s.events.push_back({MouseRight, modifiers | kEventPressed, at.x, at.y});
                s.events.push_back({MouseRight, modifiers, at.x, at.y});
            }
            // State 0 silences the rest of the hold: InputStep sends neither a repeat nor a
            // release for it, and a new press counts only after the input was let go.
            s.states[20] = 0;
            s.states[22] = 0;
        }
    } else {
        object->state = 2;
        object->start_time = std::numeric_limits<double>::infinity();
    }
}

void QueueWheel(step_state_t& s, int id, std::uint32_t modifiers, POINT at)
{
    const std::uint32_t kind = s.states[static_cast<std::size_t>(id)] == 2 ? kEventRepeat : kEventPressed;
    s.events.push_back({id, modifiers | kind, at.x, at.y});
    s.events.push_back({id, modifiers, at.x, at.y});
}

// Empties the event queue into the widgets of the front priority that accept input and were drawn
// in the previous frame. The state word one widget returns goes to the next, so later ones know
// the event was already seen, and the consumed bit ends its way. Without a front widget the queue
// stays for a later step.
void Dispatch(step_state_t& s, CWidgets& registry)
{
    CWidget* front = registry.Front();
    if (front == nullptr) return;
    const std::uint32_t priority = front->GetPriority();
    while (!s.events.empty()) {
        const input_event_t event = s.events.front();
        s.events.pop_front();
        std::uint32_t state = 0;
        registry.ForEach([&](CWidget* widget) {
            if (state & kStateConsumedBit) return;
            if (!widget->AcceptsInput() || widget->GetPriority() != priority ||
                widget->draw_stamp != registry.previous_frame_number())
                return;
            state = widget->Input(event, state) | kStateSeenInFront;
            if (state & kStateOverActivePart) {
                s.mouse_claimed = true;
                CHasChangeMouseCursor* changer = Changer(widget);
                if (registry.pointer_candidate == nullptr && changer != nullptr && changer->on_take_over)
                    registry.pointer_candidate = widget;
                // The bit speaks for this widget alone and must not travel on in the shared word.
                state &= ~kStateOverActivePart;
            }
        });
    }
}

// Owner and candidate are widgets of the registry, which forgets them when they end, so a menu
// closed by its own callback is never told anything afterwards.
void HandPointerOver(step_state_t& s, CWidgets& registry)
{
    CWidget* candidate = std::exchange(registry.pointer_candidate, nullptr);
    if (s.mouse_claimed) {
        if (candidate != nullptr) {
            CHasChangeMouseCursor* previous = Changer(registry.pointer_owner);
            if (previous != nullptr && registry.pointer_owner != candidate && previous->on_take_over) previous->on_take_over(false);
            registry.pointer_owner = candidate;
        }
        // The owner is told again in every step while the claim lasts, not just on a change of
        // owner, so on_take_over has to bear repeated calls.
        if (CHasChangeMouseCursor* owner = Changer(registry.pointer_owner); owner != nullptr) {
            const bool setItself = owner->on_take_over && owner->on_take_over(true);
            if (!setItself) {
                s.pointer_mode = 2;
                SetCursorMode(2);
            }
        }
        return;
    }
    ReleasePointerOwner(s);
}

void BalloonTimer(step_state_t& s, double elapsed, CWidgets& registry)
{
    const widget_settings_t settings = CurrentWidgetSettings();
    if (s.pending) {
        s.pending->delay -= elapsed;
        if (s.pending->delay <= 0) {
            s.shown.reset();
            if (settings.balloon_enable && s.pending->factory) {
                s.shown = s.pending->factory(static_cast<long>(s.pending->x + 0.5f), static_cast<long>(s.pending->y + 0.5f));
                if (s.shown) s.shown->flags |= CBalloon::kOwnerDrawn;
            }
            s.shown_id = s.shown ? s.pending->id : 0;
            s.pending.reset();
            s.revision = registry.revision();
        }
    }
    // Any change of the registry ends the balloon, waiting or shown, since the widget it explains
    // may be gone; so does turning balloons off.
    if ((s.shown || s.pending) && (s.revision != registry.revision() || !settings.balloon_enable)) {
        s.shown.reset();
        s.pending.reset();
        s.shown_id = 0;
    }
}

void DrawBalloon(step_state_t& s)
{
    if (!s.shown) return;
    const scoped_z_enable_t depth(0);
    const scoped_z_write_off_t depthWrites;
    const scoped_z_func_t depthFunction(D3DCMP_LESSEQUAL);
    const scoped_alpha_test_t alphaTest(1);
    const scoped_alpha_func_t alphaFunction(D3DCMP_GREATER);
    const scoped_alpha_ref_t alphaReference(0);
    const scoped_filter_t filter(D3DTEXF_POINT);
    // This global has no guard, so it is saved and put back by hand; at 0 the balloon lies at the
    // near end of the depth range.
    const float savedDepth = D3D_ScreenDepth;
    D3D_ScreenDepth = 0.0f;
    s.shown->Draw();
    D3D_ScreenDepth = savedDepth;
}

// The largest value the stencil can hold, 2 to the number of its bits, minus 1: S8 gives 255, S4
// gives 15 and S1 gives 1. 0 means that no stencil will be used.
std::uint32_t GreatestStencil()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return 0;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->GetDepthStencilSurface(&surface)) || surface == nullptr) return 0;
    const D3DFORMAT format = surface->format();
    // GetDepthStencilSurface added a reference; if kept, it would hold the surface alive and could
    // block a device reset.
    surface->Release();
    switch (format) {
    case D3DFMT_D15S1: return 1;
    case D3DFMT_D24S8: return 255;
    case D3DFMT_D24X4S4: return 15;
    default: return 0;
    }
}

// The stamp test keeps a widget from being drawn twice in one frame, for example when another
// widget's Draw has drawn and stamped it.
bool Drawable(CWidget* widget, CWidgets& registry)
{
    return widget->draw_stamp != registry.frame_number() && widget->IsVisible() &&
           widget->GetPriority() >= registry.minimum_drawn_priority;
}

// Draws groups of different priority in two passes. The first colours nothing and writes each
// widget's number into the stencil, higher for groups further in front; the second draws an
// inactive widget just where no higher number stands, so a lower group does not show through a
// translucent upper one.
void DrawStacked(step_state_t& s, CWidgets& registry, std::size_t groups)
{
    IDirect3DDevice9* device = D3D_Device();
    device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    const std::uint32_t greatest = s.greatest_stencil;
    const scoped_alpha_test_t alphaTest(1);
    const scoped_alpha_func_t alphaFunction(D3DCMP_GREATER);
    const scoped_alpha_ref_t alphaReference(0);
    const scoped_z_enable_t depth(1);
    const scoped_z_write_off_t depthWrites;
    // With NEVER each pixel that gets past the stencil test fails on depth, so no colour is
    // written and STENCILZFAIL replaces the stencil value with the reference.
    scoped_z_func_t depthFunction(D3DCMP_NEVER);
    const scoped_stencil_enable_t stencil(1);
    const scoped_stencil_mask_all_t readMask;
    const scoped_stencil_write_mask_all_t writeMask;
    const scoped_render_state_t<D3DRS_STENCILFUNC> stencilFunction(D3DCMP_ALWAYS);
    const scoped_render_state_t<D3DRS_STENCILFAIL> stencilFail(D3DSTENCILOP_KEEP);
    const scoped_render_state_t<D3DRS_STENCILZFAIL> stencilDepthFail(D3DSTENCILOP_REPLACE);
    const scoped_render_state_t<D3DRS_STENCILPASS> stencilPass(D3DSTENCILOP_KEEP);
    const scoped_stencil_ref_t reference(0);
    // Worked out in signed numbers, because more groups than stencil values would wrap around.
    // With 255 and 3 groups the references are 252, 253 and 254, which leaves 255 for active
    // widgets.
    const std::uint32_t start = std::max<std::int64_t>(static_cast<std::int64_t>(greatest) - static_cast<std::int64_t>(groups), 1);
    const std::uint32_t ceiling = greatest > 0 ? greatest - 1 : 0;
    const auto pass = [&](bool mask) {
        std::uint32_t ref = start;
        std::optional<std::uint32_t> group;
        std::vector<CWidget*> order;
        // The list is fixed before drawing, since a Draw may add or remove widgets; Contains then
        // sifts out the ones gone since, before anything reads them.
        registry.ForEach([&](CWidget* widget) { order.push_back(widget); }, pass_direction::back_to_front);
        for (CWidget* widget : order) {
            if (!registry.Contains(widget) || !Drawable(widget, registry)) continue;
            if (group && *group != widget->GetPriority()) ref = std::min(ref + 1, ceiling);
            group = widget->GetPriority();
            if (mask) {
                // An active widget marks its pixels with the greatest value, which hides the other
                // widgets there unless one further in front overwrites the mark.
                device->SetRenderState(D3DRS_STENCILREF, widget->IsActive() ? greatest : ref);
                widget->draw_stamp = registry.frame_number();
                widget->Draw(true);
                // Set back one frame so Drawable lets the second pass draw it again; the stamp set
                // before Draw kept it from being drawn twice within this pass.
                widget->draw_stamp = registry.frame_number() - 1;
            } else {
                // GREATEREQUAL passes where the reference is at least the stored value: group 252
                // fails over a mark of 253, and group 254 passes. Active widgets pass everywhere.
                device->SetRenderState(D3DRS_STENCILFUNC, widget->IsActive() ? D3DCMP_ALWAYS : D3DCMP_GREATEREQUAL);
                device->SetRenderState(D3DRS_STENCILREF, ref);
                widget->draw_stamp = registry.frame_number();
                widget->Draw(false);
            }
        }
    };
    pass(true);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    pass(false);
    // Over a stencil of 0 the balloon passes whatever comparison and reference the last widget
    // left set.
    device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    DrawBalloon(s);
}

}  // namespace

widget_input_t ReadWidgetInput()
{
    widget_input_t in;
    if (mainWindow != nullptr && win::GetForegroundWindow() == mainWindow) {
        if (const std::optional<POINT> pointer = frame_menu::LastPointer()) {
            in.has_pointer = true;
            in.pointer = *pointer;
        }
    }
    DIApplication* devices = diApplication;
    if (devices == nullptr) return in;
    std::copy(std::begin(devices->keys), std::end(devices->keys), in.keys.begin());
    for (std::size_t b = 0; b < in.mouse.size(); ++b) in.mouse[b] = Held(devices->mouse.buttons[b]);
    for (std::size_t b = 0; b < in.pad.size(); ++b) in.pad[b] = Held(devices->pad.state.rgbButtons[b]);
    in.stick_x = devices->pad.stick_x;
    in.stick_y = devices->pad.stick_y;
    in.stick_negative = -devices->axis_min;
    in.stick_positive = devices->axis_max;
    in.wheel = devices->mouse.wheel;
    in.repeat_delay = devices->repeat_delay;
    in.repeat_interval = devices->repeat_interval;
    in.wheel_step = devices->wheel_step;
    in.wheel_rest = devices->wheel_restart;
    return in;
}

// An empty function brings back GetElapsedSeconds. Repeat and hold times already noted are not
// converted to the new clock.
void SetStepClock(std::function<double()> clock) { Step().clock = std::move(clock); }
double StepNow() { return Step().clock ? Step().clock() : GetElapsedSeconds(); }

widget_settings_t CurrentWidgetSettings()
{
    if (Step().settings) return Step().settings();
    return {mainSettings.BalloonEnable != 0, mainSettings.BalloonTime, mainSettings.CursorAutoMove != 0,
            app::LauncherSettings().wheelEnable != 0};
}

void SetWidgetSettingsSource(std::function<widget_settings_t()> source) { Step().settings = std::move(source); }

// Returns a function that builds the balloon later, when the delay has passed; it owns copies of
// the text and options, as the caller's may be gone by then.
balloon_factory_t MakeBalloonFactory(std::u16string text, balloon_options_t options)
{
    return [text = std::move(text), options](long x, long y) -> balloon_ptr {
        const std::int32_t divisor = D3D_TextureSizeDivisor;
        D3D_TextureSizeDivisor = 1;
        FontDescription font = GetFontSpecByKind(static_cast<std::uint32_t>(options.font_kind)).records[0];
        font.logfont.lfHeight = messageFontHeight;
        const std::uint32_t flags = options.slash_breaks_line ? 0 : CBalloon::kSlashIsText;
        balloon_ptr balloon(CBalloon::CreateWithText(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), text, &font, flags));
        if (balloon && options.tail_mode == 1) balloon->flags |= CBalloon::kTailUp;
        if (balloon && options.tail_mode == 2) balloon->flags |= CBalloon::kTailNeverTurns;
        D3D_TextureSizeDivisor = divisor == 0 ? 1 : divisor;
        return balloon;
    };
}

void SetBalloonFactoryMaker(std::function<balloon_factory_t(std::u16string, balloon_options_t)> maker)
{
    Step().factory_maker = std::move(maker);
}

// Replaces whatever balloon is waiting or shown, even when it then returns 0 because balloons are
// off or the text is empty. The id returned is the one CloseBalloon takes.
std::uint32_t RequestBalloon(const std::u16string& text, float x, float y, balloon_options_t options)
{
    step_state_t& s = Step();
    s.pending.reset();
    s.shown.reset();
    s.shown_id = 0;
    const widget_settings_t settings = CurrentWidgetSettings();
    if (!settings.balloon_enable || text.empty()) return 0;
    // 0 means no balloon, so the counter steps from 0xFFFFFFFF to 1.
    s.balloon_counter = s.balloon_counter + 1 == 0 ? 1 : s.balloon_counter + 1;
    balloon_factory_t factory = s.factory_maker ? s.factory_maker(text, options) : MakeBalloonFactory(text, options);
    const double delay = settings.balloon_time_ms < 0 ? 0 : settings.balloon_time_ms / 1000.0;
    s.pending = pending_balloon_t{s.balloon_counter, std::move(factory), x, y, delay};
    s.revision = CWidgets::Instance().revision();
    return s.balloon_counter;
}

void CloseBalloon(std::uint32_t id)
{
    // shown_id is 0 when nothing is shown, so 0 is turned away before the comparison. An id that
    // has been replaced matches nothing, so its old holder can't close a newer balloon.
    if (id == 0) return;
    step_state_t& s = Step();
    if (s.pending && s.pending->id == id) s.pending.reset();
    if (s.shown_id == id) {
        s.shown.reset();
        s.shown_id = 0;
    }
}

std::uint32_t ShownBalloonId() { return Step().shown_id; }
const CBalloon* ShownBalloon() { return Step().shown.get(); }
bool BalloonPending() { return Step().pending.has_value(); }
std::int32_t LastPointerMode() { return Step().pointer_mode; }
// Answers from the snapshot of the last InputStep that had widgets, not from the device.
bool KeyHeld(std::uint8_t virtualKey) { return Held(Step().input.keys[virtualKey]); }
bool PadHeld(int button) { return button >= 1 && button <= 8 && Step().input.pad[static_cast<std::size_t>(button - 1)]; }

void ResetInput()
{
    step_state_t& s = Step();
    if (!s.input_active) return;
    menu_lock_t lock(GetMenuLock());
    s.input_active = false;
    s.wheel_accumulator = s.input.wheel_rest;
    s.states = {};
    s.events.clear();
    // Makes the next step with widgets send a move event even if the mouse has not stirred, so the
    // widget under it can notice.
    CWidgets::Instance().RequestRehover();
    if (s.mouse_claimed) {
        s.mouse_claimed = false;
        if (s.pointer_mode == 2) ReleasePointerOwner(s);
    }
}

// The order inside matters: moves are queued before releases, releases before presses, and the
// wheel last, and the widgets get them in that order. Balloons and advancables go on even with no
// widgets, outside the menu lock taken here.
void InputStep(double elapsed, const widget_input_t& in)
{
    step_state_t& s = Step();
    CWidgets& registry = CWidgets::Instance();
    if (registry.size() == 0) {
        ResetInput();
    } else {
        menu_lock_t lock(GetMenuLock());
        s.input = in;
        s.input_active = true;
        if (registry.size() > s.widget_count_seen) s.settle = 2;
        ServePointerRequests(s, registry);
        const std::uint32_t modifiers = Modifiers(in);
        const POINT at = in.has_pointer ? in.pointer : POINT{kNoPosition, kNoPosition};
        POINT& last = registry.last_mouse();
        if (at.x != last.x || at.y != last.y) {
            last = at;
            s.events.push_back({MouseMove, modifiers, at.x, at.y});
            s.mouse_claimed = false;
        } else if (registry.TakeRehover()) {
            s.events.push_back({MouseMove, modifiers | kEventSynthetic, at.x, at.y});
            s.mouse_claimed = false;
        }
        // A real move makes a waiting rehover needless; without this call it would stay for the
        // next step and send a second, synthetic move.
        registry.TakeRehover();
        const std::array<bool, kInputCount> held = FrameInputs(in);
        const double now = StepNow();
        CWidget* front = registry.Front();
        const bool longCancelMode = front != nullptr && front->WantsLongCancel();
        LongCancel(s, registry, held, now, modifiers, at);
        for (int id = 1; id <= 24; ++id) {
            auto& state = s.states[static_cast<std::size_t>(id)];
            if (held[static_cast<std::size_t>(id)] || state == 1) continue;
            if (state == 2) {
                // In long-cancel mode the press was held back, so a short tap shows up at its
                // release as one event with kEventPressed. Once LongCancel has fired, the state is
                // 0 and no release follows.
                const bool ownHold = id == Cancel && longCancelMode && s.cancel_hold_owner == front->serial();
                s.events.push_back({id, modifiers | (ownHold ? kEventPressed : 0u), at.x, at.y});
            }
            state = 1;
        }
        for (int id = 1; id <= 24; ++id) {
            if (!held[static_cast<std::size_t>(id)]) continue;
            auto& state = s.states[static_cast<std::size_t>(id)];
            double& next = s.repeat_at[static_cast<std::size_t>(id)];
            if (id == Cancel && longCancelMode) {
                // The press is noted but not sent, as it isn't known yet whether it will be a tap
                // or a long hold.
                if (state == 1) {
                    state = 2;
                    s.cancel_hold_owner = front->serial();
                }
                continue;
            }
            if (state == 1) {
                state = 2;
                if (id == Cancel) s.cancel_hold_owner = 0;
                next = now + in.repeat_delay;
                s.events.push_back({id, modifiers | kEventPressed, at.x, at.y});
            } else if (state == 2 && now >= next) {
                s.events.push_back({id, modifiers | kEventRepeat, at.x, at.y});
                // Half the lateness carries over: due at 10.0, with interval 0.1 and now 10.04,
                // the next is due at 10.12. An input sends at most one repeat per step, so a stall
                // brings no burst in one frame.
                next = next + in.repeat_interval + (now - next) / 2;
            }
        }
        if (CurrentWidgetSettings().wheel_enable && in.wheel_step > 0) {
            // Past half a notch counts: every notch of a wheel is one step, and the rest left
            // after a step keeps a turn back from counting before most of a notch.
            const std::int32_t half = in.wheel_step / 2;
            s.wheel_accumulator += in.wheel;
            // With a step of 120 half is 60: a total of 130 gives 190 / 120 = 1 notch and 200
            // gives 260 / 120 = 2, so counts round to the nearest notch.
            const auto notches = [&] { return std::max(1, (std::abs(s.wheel_accumulator) + half) / in.wheel_step); };
            if (s.wheel_accumulator < -half) {
                for (int n = notches(); n > 0; --n) QueueWheel(s, WheelDown, modifiers, at);
                s.wheel_accumulator = in.wheel_rest;
            }
            if (s.wheel_accumulator > half) {
                for (int n = notches(); n > 0; --n) QueueWheel(s, WheelUp, modifiers, at);
                s.wheel_accumulator = -in.wheel_rest;
            }
        }
        registry.pointer_candidate = nullptr;
        Dispatch(s, registry);
        HandPointerOver(s, registry);
    }
    s.widget_count_seen = registry.size();
    BalloonTimer(s, elapsed, registry);
    if (CAdvancables::Instance().size() > 0) CAdvancables::Instance().AdvanceAll(elapsed);
}

void DrawStep()
{
    step_state_t& s = Step();
    CWidgets& registry = CWidgets::Instance();
    if (registry.size() == 0 || D3D_Device() == nullptr) {
        DrawBalloon(s);
        return;
    }
    bool stacked = false;
    {
        menu_lock_t lock(GetMenuLock());
        const Menu2DStateGuard guard(false);
        // Read once per device: a new device may bring another depth-stencil format.
        if (s.stencil == 0 || s.stencil_device != D3D_Device()) {
            s.stencil_device = D3D_Device();
            s.greatest_stencil = GreatestStencil();
            s.stencil = s.greatest_stencil > 0 ? 1 : -1;
        }
        std::vector<CWidget*> order;
        registry.ForEach([&](CWidget* widget) { order.push_back(widget); }, pass_direction::back_to_front);
        std::size_t groups = 0;
        std::optional<std::uint32_t> group;
        for (CWidget* widget : order) {
            if (!Drawable(widget, registry)) continue;
            if (!group || *group != widget->GetPriority()) ++groups;
            group = widget->GetPriority();
        }
        // One group needs no stencil; its widgets just cover one another in drawing order. Without
        // a stencil, several groups are drawn that way too.
        stacked = s.stencil == 1 && groups > 1;
        if (stacked) {
            DrawStacked(s, registry, groups);
        } else {
            for (CWidget* widget : order) {
                if (!registry.Contains(widget) || !Drawable(widget, registry)) continue;
                // Stamped before Draw so that a nested draw skips it; the next InputStep also
                // reads the stamp to see which widgets were on screen.
                widget->draw_stamp = registry.frame_number();
                widget->Draw(false);
            }
        }
    }
    if (!stacked) DrawBalloon(s);
}

}  // namespace rothmel::menu2
