/*
 * Keeps the live widgets in one list sorted by priority and tells them when they become active or
 * come to the front. A widget's constructor enters it and its destructor takes it out; in between,
 * focus and priority calls move entries or mark the order stale for a later refresh.
 * UpdateActivation compares the list with what the widgets were last told and reports only the
 * differences. Registry methods take the menu lock again when they call each other, so it must
 * allow nesting. The long-cancel functions at the end stand apart, with their own mutex.
 */
#include "ui/widgets.h"

#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace rothmel::menu2 {

// --- CWidget ---------------------------------------------------------------------------------

CWidget::CWidget() { CWidgets::Instance().Register(this); }

CWidget::~CWidget()
{
    menu_lock_t lock(GetMenuLock());
    CWidgets& registry = CWidgets::Instance();
    // A removed widget is not told it stopped being in front; forgetting it here also keeps a
    // later widget at the same address from being taken for it.
    if (registry.front_ == this) registry.front_ = nullptr;
    if (registry.pointer_owner == this) registry.pointer_owner = nullptr;
    if (registry.pointer_candidate == this) registry.pointer_candidate = nullptr;
    registry.Remove(this);
}

bool CWidget::IsFront() const { return CWidgets::Instance().Front() == this; }

bool CWidget::IsFrontOfGroup() const { return CWidgets::Instance().IsFrontOfGroup(this); }

void CWidget::SetAcceptsInput(bool accepts)
{
    menu_lock_t lock(GetMenuLock());
    // Only a change from off to on looks for a new front; switching input off leaves the order
    // alone. The flag is stored before the search so that this widget can be found too.
    const bool switchedOn = accepts && !accepts_input_;
    accepts_input_ = accepts;
    if (switchedOn) CWidgets::Instance().BringFirstAcceptingToFront();
}

bool CWidget::Focus()
{
    menu_lock_t lock(GetMenuLock());
    return accepts_input_ && CWidgets::Instance().BringToFront(this);
}

// --- CWidgets --------------------------------------------------------------------------------

CWidgets& CWidgets::Instance()
{
    // Built during the first registration at the latest, so it is destroyed after any widget of
    // static lifetime.
    static CWidgets registry;
    return registry;
}

void CWidgets::Register(CWidget* widget)
{
    menu_lock_t lock(GetMenuLock());
    RefreshIfDirty();
    // Joining at the front entry's priority puts the widget in the active group. The counter
    // follows it: with 5 in front the widget gets 5, and the next raise hands out 6.
    const std::uint32_t priority = entries_.empty() ? 1 : entries_.front().object->GetPriority();
    widget->priority_ = priority;
    priority_counter_ = priority;
    widget->active_ = false;
    Add(widget);
}

CWidget* CWidgets::Front()
{
    menu_lock_t lock(GetMenuLock());
    if (entries_.empty()) return nullptr;
    RefreshIfDirty();
    return entries_.front().object;
}

bool CWidgets::IsFrontOfGroup(const CWidget* widget)
{
    menu_lock_t lock(GetMenuLock());
    RefreshIfDirty();
    const auto entry = Find(widget);
    if (entry == entries_.end()) return false;
    // Equal priorities lie side by side, so a group starts where the entry before differs: in 5,
    // 5, 3 the first 5 and the 3 lead.
    return entry == entries_.begin() || std::prev(entry)->object->GetPriority() != widget->GetPriority();
}

bool CWidgets::BringToFront(CWidget* widget)
{
    menu_lock_t lock(GetMenuLock());
    const auto entry = Find(widget);
    // A widget that is already first, or not in the list, counts as success even when it takes no
    // input.
    if (entry == entries_.end() || entry == entries_.begin()) return true;
    if (!widget->AcceptsInput()) return false;
    MoveToFront(entry);
    return true;
}

void CWidgets::BringFirstAcceptingToFront()
{
    menu_lock_t lock(GetMenuLock());
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [](const entry_t& e) { return e.object->AcceptsInput(); });
    if (entry == entries_.end() || entry == entries_.begin()) return;
    MoveToFront(entry);
}

void CWidgets::NewPriority(CWidget* widget)
{
    menu_lock_t lock(GetMenuLock());
    widget->priority_ = ++priority_counter_;
    MarkChanged();
}

void CWidgets::RaisePriority(CWidget* widget)
{
    menu_lock_t lock(GetMenuLock());
    // Kept aside because the loop overwrites the widget's own priority. With 5, 3, 3 and the
    // counter at 5, raising one 3 makes both 6.
    const std::uint32_t old = widget->priority_;
    const std::uint32_t raised = ++priority_counter_;
    for (entry_t& entry : entries_) {
        if (entry.object->priority_ == old) entry.object->priority_ = raised;
    }
    widget->priority_ = raised;
    const auto entry = Find(widget);
    if (entry != entries_.end() && entry != entries_.begin() && widget->AcceptsInput()) {
        MoveToFront(entry);
    } else {
        MarkChanged();
    }
}

void CWidgets::AdvanceFrameNumber()
{
    previous_frame_number_ = frame_number_;
    frame_number_ = NextNonZero(frame_number_);
}

CWidget* CWidgets::FocusNext(CWidget* widget)
{
    return FocusCycle(widget, [](std::uint32_t serial, std::uint32_t current) {
        // Larger serials rank before the wrapped-around ones. Among 3, 7, 9, going on from 7 takes
        // 9, and from 9 takes 3. List position would not do, since BringToFront changes it.
        return std::pair<int, std::int64_t>{serial > current ? 0 : 1, serial};
    });
}

CWidget* CWidgets::FocusPrevious(CWidget* widget)
{
    return FocusCycle(widget, [](std::uint32_t serial, std::uint32_t current) {
        // Negated so that the nearest smaller serial wins; from the smallest it wraps to the
        // largest. Widening comes first, as negating an unsigned value would wrap.
        return std::pair<int, std::int64_t>{serial < current ? 0 : 1, -std::int64_t{serial}};
    });
}

// `rank` orders the candidates by their serial seen from the current widget's: the smallest
// rank is taken.
template <class Rank>
CWidget* CWidgets::FocusCycle(CWidget* widget, Rank rank)
{
    menu_lock_t lock(GetMenuLock());
    if (entries_.empty()) return nullptr;
    CWidget* current = widget != nullptr ? widget : Front();
    // Without another accepting grid menu of the same priority, the current widget itself is
    // brought forward and returned.
    CWidget* chosen = current;
    std::pair<int, std::int64_t> best{std::numeric_limits<int>::max(), 0};
    for (const entry_t& entry : entries_) {
        CWidget* candidate = entry.object;
        if (candidate == current || !candidate->AcceptsInput() || !candidate->IsGridMenu() ||
            candidate->GetPriority() != current->GetPriority()) {
            continue;
        }
        const auto candidateRank = rank(candidate->serial(), current->serial());
        if (candidateRank < best) {
            best = candidateRank;
            chosen = candidate;
        }
    }
    BringToFront(chosen);
    return chosen;
}

void CWidgets::OnRemoved()
{
    if (dirty_) {
        Refresh();
    } else {
        OnRefreshed();
    }
}

void CWidgets::UpdateActivation()
{
    if (entries_.empty()) {
        front_ = nullptr;
        return;
    }
    CWidget* first = entries_.front().object;
    const std::uint32_t priority = first->GetPriority();
    for (const entry_t& entry : entries_) {
        const bool active = entry.object->GetPriority() == priority;
        if (entry.object->active_ == active) continue;
        // Stored before the call, so an override that asks IsActive sees the new value.
        entry.object->active_ = active;
        entry.object->SetActive(active);
    }
    if (front_ == first) return;
    // The old front widget hears of its loss before the new one is told. It may have left the list
    // meanwhile, hence the membership test.
    if (front_ != nullptr && Contains(front_)) front_->SetFront(false);
    front_ = first;
    first->SetFront(true);
}

// --- Long cancel -----------------------------------------------------------------------------

namespace {

struct long_cancel_holder_t {
    std::mutex lock;
    // Weak, so the object ends with its last outside holder and the next acquire makes a fresh
    // one.
    std::weak_ptr<CLongCancel> living;
};

long_cancel_holder_t& LongCancelHolder()
{
    static long_cancel_holder_t holder;
    return holder;
}

}  // namespace

void AcquireLongCancel(std::shared_ptr<CLongCancel>& holder, bool acquire)
{
    long_cancel_holder_t& shared = LongCancelHolder();
    std::lock_guard<std::mutex> lock(shared.lock);
    if (!acquire) {
        holder.reset();
        return;
    }
    if (holder) return;
    // Looking up and creating under one lock keeps two threads from each making an object.
    holder = shared.living.lock();
    if (holder) return;
    holder = std::make_shared<CLongCancel>();
    shared.living = holder;
}

std::shared_ptr<CLongCancel> LivingLongCancel()
{
    long_cancel_holder_t& shared = LongCancelHolder();
    std::lock_guard<std::mutex> lock(shared.lock);
    return shared.living.lock();
}

void ResetLongCancel()
{
    long_cancel_holder_t& shared = LongCancelHolder();
    std::lock_guard<std::mutex> lock(shared.lock);
    if (const auto living = shared.living.lock()) {
        living->state = 1;
        // Measured from infinity, no elapsed time reaches a limit until a real start time is set.
        living->start_time = std::numeric_limits<double>::infinity();
    }
}

}  // namespace rothmel::menu2
