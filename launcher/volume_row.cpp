/*
 * Slider moves, typed text and check box clicks all end up in the two integers the owner passed
 * in, and the controls are then refreshed from those integers. A handler stores the value, sends
 * the notification and syncs afterwards, because a sync ends in update_sample, which should find
 * the level already recomputed. attach has to come first: without a page the handlers refuse
 * messages and the syncs do nothing.
 */
#include "launcher/volume_row.h"

#include <algorithm>

#include "launcher/settings_page.h"

namespace rothmel::launcher {

namespace {

// Counts characters and does not bound the value: a typed 99999 fits and is clamped to 100 in
// on_command.
constexpr int kEditLimit = 5;

}  // namespace

volume_t::volume_t(controls_t controls, std::int32_t* volume, std::int32_t* mute, notify_function_t notify)
    : controls_(controls), volume_(volume), mute_(mute), notify_(std::move(notify))
{
}

void volume_t::attach(HWND page)
{
    page_ = page;
    win::SetSliderRange(page, controls_.slider, 0, 100);
    win::SendDlgItemMessage(page, controls_.edit, win::EM_LIMITTEXT, kEditLimit, 0);
    sync_value();
    sync_mute();
    notify(notify_t::attached);
}

bool volume_t::on_scroll(HWND slider, UINT code)
{
    // GetDlgItem yields null for a control the page lacks, so a null slider is refused before it
    // could match that.
    if (!page_ || slider == nullptr || slider != win::GetDlgItem(page_, controls_.slider))
        return false;
    const std::int32_t value = std::clamp(win::GetSliderPos(page_, controls_.slider), 0, 100);
    if (value != *volume_) {
        *volume_ = value;
        notify(notify_t::changed);
        sync_value();
    }
    if (code == win::TB_THUMBPOSITION)
        stop_sample();
    else if (code == win::TB_THUMBTRACK)
        start_sample();
    return true;
}

bool volume_t::on_command(int id, UINT code)
{
    if (!page_)
        return false;
    if (id == controls_.edit && code == win::EN_UPDATE) {
        int typed = 0;
        if (!ParseNumber(win::GetDlgItemText(page_, controls_.edit), typed)) {
            sync_value();
            return true;
        }
        const std::int32_t value = std::clamp(typed, 0, 100);
        if (value != *volume_) {
            *volume_ = value;
            notify(notify_t::changed);
        }
        // Replaces text that does not match the stored value: a typed 250 was clamped, so the box
        // now shows 100.
        sync_value();
        return true;
    }
    if (id == controls_.mute && code == win::BN_CLICKED) {
        const std::int32_t mute = win::IsDlgButtonChecked(page_, controls_.mute) ? 1 : 0;
        if (mute != *mute_) {
            *mute_ = mute;
            notify(notify_t::changed);
            notify(notify_t::mute_changed);
            sync_mute();
        }
        return true;
    }
    return false;
}

void volume_t::reset()
{
    stop_sample();
    // Neither value is written here; restoring them is left to the notification function, and the
    // syncs show what it left behind.
    notify(notify_t::reset);
    notify(notify_t::changed);
    notify(notify_t::mute_changed);
    sync_value();
    sync_mute();
}

void volume_t::sync_value()
{
    if (!page_)
        return;
    if (win::GetSliderPos(page_, controls_.slider) != *volume_)
        win::SetSliderPos(page_, controls_.slider, *volume_);
    int shown = 0;
    // Writing only on a difference ends the cycle in which setting the text raises EN_UPDATE and
    // on_command calls back here.
    if (!ParseNumber(win::GetDlgItemText(page_, controls_.edit), shown) || shown != *volume_)
        win::SetDlgItemText(page_, controls_.edit, NumberText(*volume_));
    update_sample();
}

void volume_t::sync_mute()
{
    if (!page_)
        return;
    if (win::IsDlgButtonChecked(page_, controls_.mute) != (*mute_ != 0))
        win::CheckDlgButton(page_, controls_.mute, *mute_ != 0);
    // The owner decides this, not *mute_; with no function set the answer is 0 and the controls
    // stay enabled.
    const bool usable = notify(notify_t::muted) == 0;
    for (int id : {controls_.slider, controls_.edit, controls_.percent})
        win::EnableDlgItem(page_, id, usable);
    update_sample();
}

// The sample must not be null, since the overrides dereference it unchecked.
se_volume_t::se_volume_t(controls_t controls, std::int32_t* volume, std::int32_t* mute, notify_function_t notify,
                         std::unique_ptr<VolumeSamplePlayer> sample)
    : volume_t(controls, volume, mute, std::move(notify)), sample_(std::move(sample))
{
}

}  // namespace rothmel::launcher
