// The widget registry: every live menu widget, ordered by priority (greatest first). The first
// entry is the front widget (input goes to it first, it is drawn on top); widgets of its priority
// form the active group. A new widget joins the group in front and becomes its front; a priority
// raise lifts a widget or a whole group above the others.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "ui/base_container.h"

namespace rothmel::menu2 {

class CWidget;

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
// Restarts the living object, if any.
void ResetLongCancel();

}  // namespace rothmel::menu2
