// The widget registry: every live menu widget, ordered by priority (greatest first). The first
// entry is the front widget (input goes to it first, it is drawn on top); widgets of its priority
// form the active group. A new widget joins the group in front and becomes its front; a priority
// raise lifts a widget or a whole group above the others.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "platform/win/win_types.h"

#include "ui/base_container.h"

namespace rothmel::menu2 {

class CWidget;

enum Input_ID : std::int32_t {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    StepUp = 5,
    StepDown = 6,
    StepLeft = 7,
    StepRight = 8,
    PageUp = 9,
    PageDown = 10,
    PageLeft = 11,
    PageRight = 12,
    First = 13,
    Last = 14,
    FirstColumn = 15,
    LastColumn = 16,
    PrevWidget = 17,
    NextWidget = 18,
    Decide = 19,
    Cancel = 20,
    MouseLeft = 21,
    MouseRight = 22,
    WheelUp = 23,
    WheelDown = 24,
    MouseMove = 25,
};
inline constexpr Input_ID kDroppedAction = static_cast<Input_ID>(-1);

// Input event word.
inline constexpr std::uint32_t kEventPressed = 0x10000;
inline constexpr std::uint32_t kEventRepeat = 0x30000;
inline constexpr std::uint32_t kEventRepeatBit = 0x20000;
inline constexpr std::uint32_t kEventSynthetic = 0x40000;
inline constexpr std::int32_t kNoPosition = static_cast<std::int32_t>(0x80000000u);

struct input_event_t {
    std::int32_t id = 0;
    std::uint32_t word = 0;
    std::int32_t x = kNoPosition;
    std::int32_t y = kNoPosition;

    bool pressed() const { return (word & kEventPressed) != 0; }
    bool repeat() const { return (word & kEventRepeatBit) != 0; }
    bool synthetic() const { return (word & kEventSynthetic) != 0; }
};

// Dispatch state word.
inline constexpr std::uint32_t kStateConsumed = 0x3;
inline constexpr std::uint32_t kStateConsumedBit = 0x2;
inline constexpr std::uint32_t kStateSeenInFront = 0x4;
inline constexpr std::uint32_t kStateOverActivePart = 0x8;

class CBaseWidget {
public:
    virtual ~CBaseWidget() = default;
    virtual bool IsVisible() const = 0;
    virtual bool AcceptsInput() const = 0;
    virtual bool IsFront() const = 0;
    virtual bool IsFrontOfGroup() const = 0;
    virtual bool IsActive() const = 0;
    virtual std::uint32_t GetPriority() const = 0;
    virtual bool WantsLongCancel() const { return false; }
};

// A widget registered from its construction to its destruction.
class CWidget : public CBaseWidget {
public:
    CWidget();
    ~CWidget() override;
    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;

    bool IsVisible() const override { return visible_; }
    bool AcceptsInput() const override { return accepts_input_; }
    bool IsFront() const override;
    bool IsFrontOfGroup() const override;
    bool IsActive() const override { return active_; }
    std::uint32_t GetPriority() const override { return priority_; }

    // Told when the widget joins or leaves the active group, and when it becomes or stops being the
    // front widget.
    virtual void SetActive(bool) {}
    virtual void SetFront(bool) {}
    // Sibling menus of one group take turns in front through focus cycling; only grid menus do.
    virtual bool IsGridMenu() const { return false; }
    // Moves the pointer to the widget's cursor; true when the request is served.
    virtual bool PointMouseAtCursor(bool /*warp*/, bool /*force*/) { return true; }
    // Draws the widget; in the mask pass only its frame and parts, for the stencil.
    virtual void Draw(bool /*maskPass*/) {}
    // Answers the dispatch state word the next widget sees.
    virtual std::uint32_t Input(const input_event_t& /*event*/, std::uint32_t state) { return state; }

    // The frame number of the registry's last draw of this widget.
    std::uint32_t draw_stamp = 0;
    // 0 none, 1 point the mouse at the cursor, 2 the same with a warp; served once drawn.
    std::int32_t pointer_request = 1;
    bool pointer_force = false;

    void SetVisible(bool visible) { visible_ = visible; }
    // Switching input on may bring the first accepting widget to the front.
    void SetAcceptsInput(bool accepts);
    // Brings the widget to the front; false when it does not accept input.
    bool Focus();

    std::uint32_t serial() const { return serial_.value(); }

private:
    friend class CWidgets;

    object_serial_t serial_;
    std::uint32_t priority_ = 1;
    bool visible_ = true;
    bool accepts_input_ = true;
    bool active_ = false;
};

class CWidgets : public CBaseContainer<CWidget, GroupSortFunc> {
public:
    static CWidgets& Instance();

    CWidget* Front();
    bool IsFrontOfGroup(const CWidget* widget);
    bool BringToFront(CWidget* widget);
    void BringFirstAcceptingToFront();
    void NewPriority(CWidget* widget);
    void RaisePriority(CWidget* widget);
    CWidget* FocusNext(CWidget* widget);
    CWidget* FocusPrevious(CWidget* widget);

    // Widgets are drawn at most once per frame number; the shell moves it after each draw step,
    // never to 0.
    std::uint32_t frame_number() const { return frame_number_; }
    std::uint32_t previous_frame_number() const { return previous_frame_number_; }
    void AdvanceFrameNumber();
    // Widgets below this priority are not drawn.
    std::uint32_t minimum_drawn_priority = 0;
    // Asks for a synthetic mouse move next frame, so hover follows scrolled or changed content.
    void RequestRehover() { rehover_ = true; }
    bool TakeRehover() { return std::exchange(rehover_, false); }
    // Forgets the last mouse position, so the next frame reports a move.
    void ForgetMousePosition() { last_mouse_ = {kNoPosition, kNoPosition}; }
    POINT& last_mouse() { return last_mouse_; }
    // The widgets the pointer was last handed to and offered to; a widget's end forgets them.
    CWidget* pointer_owner = nullptr;
    CWidget* pointer_candidate = nullptr;

private:
    friend class CWidget;

    void Register(CWidget* widget);
    void OnRemoved() override;
    void OnRefreshed() override { UpdateActivation(); }
    void UpdateActivation();
    template <class Better>
    CWidget* FocusCycle(CWidget* widget, Better better);

    std::uint32_t priority_counter_ = 1;
    CWidget* front_ = nullptr;
    std::uint32_t frame_number_ = 1;
    std::uint32_t previous_frame_number_ = 0;
    bool rehover_ = false;
    POINT last_mouse_{kNoPosition, kNoPosition};
};

// Pointer hand-over: a widget that changes the mouse pointer is told when it takes it over (true)
// and gives it up (false).
class CHasChangeMouseCursor {
public:
    virtual ~CHasChangeMouseCursor() = default;

    int cursor = 0;
    std::function<bool(bool)> on_take_over;
};

// Holding the cancel input for long: one shared object at a time.
struct CLongCancel {
    std::uint32_t state = 0;
    double start_time = std::numeric_limits<double>::infinity();
};

// With `acquire`, fills an empty reference with the living object (or a new one); without it,
// empties the reference.
void AcquireLongCancel(std::shared_ptr<CLongCancel>& holder, bool acquire);
// The living object, if any.
std::shared_ptr<CLongCancel> LivingLongCancel();
// Restarts the living object, if any.
void ResetLongCancel();

}  // namespace rothmel::menu2
