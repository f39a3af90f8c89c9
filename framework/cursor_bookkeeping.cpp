/*
 * Decides each frame which pointer mode to apply, from live requests first and otherwise from how
 * far the pointer has moved since a remembered position. Requests are weak tokens grouped by
 * priority, so one ends when its caller lets go of it. The static cursor_state carries the
 * requests, the remembered position and the last applied mode from frame to frame. While has_map
 * is false there is nothing to track and the pointer is just shown; request_cursor and
 * refresh_cursor start the tracking, and update_cursor ends it.
 */
#include <cmath>
#include <limits>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "framework/core.h"
#include "framework/core_list.h"
#include "framework/input_info.h"
#include "platform/win/window_system.h"

namespace rothmel::core_list {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr CSRTYPE kShowMode = 1;
constexpr CSRTYPE kApplyNowMode = 4;

void apply(CSRTYPE mode)
{
    SetCursorMode(mode);
    cursor_state().applied = mode;
}

// Mode 0 hides the pointer; coming from another mode it is applied at once first.
void hide()
{
    auto& state = cursor_state();
    if (state.applied != 0) apply(kApplyNowMode);
    apply(0);
    state.shown = false;
}

void show()
{
    apply(kShowMode);
    cursor_state().shown = true;
}

void remember(const D3DXVECTOR2& position)
{
    cursor_state().remembered = position;
}

void forget()
{
    cursor_state().remembered = D3DXVECTOR2(kNaN, kNaN);
}

bool inside_picture(const D3DXVECTOR2& position)
{
    // Left and top are inside, right and bottom are not: with right at 800, x = 799.5 is inside
    // and 800 is outside.
    return position.x >= static_cast<float>(letterboxRect.left) && position.x < static_cast<float>(letterboxRect.right) &&
           position.y >= static_cast<float>(letterboxRect.top) && position.y < static_cast<float>(letterboxRect.bottom);
}

// The first live token, walking priorities upwards and each array from its newest entry;
// arrays found all dead are emptied.
std::shared_ptr<CSRTYPE> deciding_token()
{
    // The map runs in ascending key order, so the lowest number decides. The token comes back
    // locked, which keeps its mode readable even if the caller drops it meanwhile.
    for (auto& [priority, tokens] : cursor_state().requests) {
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
            if (auto token = it->lock()) return token;
        }
        tokens.clear();
    }
    return nullptr;
}

}  // namespace

bool cursor_state_t::remembers() const
{
    return !std::isnan(remembered.x) || !std::isnan(remembered.y);
}

cursor_state_t& cursor_state()
{
    static cursor_state_t state{false, {}, D3DXVECTOR2(kNaN, kNaN), 0, false};
    return state;
}

pointer_t cursor_position()
{
    auto& list = cores();
    // Dead cores are popped off the top until a live one is found; the local reference keeps that
    // core alive while its input is read.
    while (!list.empty()) {
        auto core = list.back().lock();
        if (!core) {
            list.pop_back();
            continue;
        }
        input_info::input_inf_t* input = core->active.input;
        return {input->cursor.position(), input->cursor.inside()};
    }
    POINT point{};
    win::GetCursorPos(point);
    win::ScreenToClient(mainWindow, point);
    pointer_t pointer{D3DXVECTOR2(static_cast<float>(point.x) + 0.5f, static_cast<float>(point.y) + 0.5f), false};
    pointer.inside = inside_picture(pointer.position);
    return pointer;
}

std::shared_ptr<CSRTYPE> request_cursor(CSRTYPE mode)
{
    auto& state = cursor_state();
    if (state.has_map) {
        auto& tokens = state.requests[0];
        // Expired tokens are dropped here so that repeated requests do not pile up in the array.
        std::erase_if(tokens, [](const auto& token) { return token.expired(); });
    } else {
        state.has_map = true;
        state.requests.clear();
        forget();
    }
    auto token = std::make_shared<CSRTYPE>(mode);
    state.requests[0].push_back(token);
    state.shown = mode != 0;
    return token;
}

void refresh_cursor()
{
    auto& state = cursor_state();
    if (state.has_map) {
        for (auto it = state.requests.begin(); it != state.requests.end();) {
            auto& tokens = it->second;
            while (!tokens.empty() && tokens.back().expired()) tokens.pop_back();
            it = tokens.empty() ? state.requests.erase(it) : std::next(it);
        }
        // A request that still lives decides the mode by itself, so the position is taken only
        // when none is left.
        if (state.requests.empty()) remember(cursor_position().position);
    } else {
        state.has_map = true;
        state.requests.clear();
        remember(cursor_position().position);
    }
    state.shown = false;
}

void update_cursor(const core::frame_t& frame)
{
    if (!frame.on_top) return;
    auto& state = cursor_state();
    if (!frame.advancing) {
        // The remembered position follows the pointer while the game stands still, so movement
        // made then does not reveal it once advancing resumes.
        if (state.has_map && state.remembers()) remember(cursor_position().position);
        if (state.applied != kShowMode) apply(kShowMode);
        state.shown = false;
        return;
    }
    if (!state.has_map) {
        show();
        return;
    }
    const D3DXVECTOR2 position = cursor_position().position;
    const bool hadRequests = !state.requests.empty();
    if (auto token = deciding_token()) {
        // Kept current during a request, so that the distance is counted from where the pointer
        // was when the request ended.
        if (state.remembers()) remember(position);
        if (*token != 0) {
            apply(*token);
            state.shown = true;
        } else {
            hide();
        }
        return;
    }
    // Requests that all died: the pointer starts from where it is now.
    if (hadRequests) {
        state.requests.clear();
        // After a hiding request the current position is remembered and the pointer stays hidden
        // until it moves; after a showing one it is not taken anew.
        if (!state.shown) refresh_cursor();
    }
    if (state.remembers()) {
        const float dx = position.x - state.remembered.x;
        const float dy = position.y - state.remembered.y;
        // The limit is 4 pixels, compared squared: a move of (3, 2) gives 13 and stays hidden, (4,
        // 0) gives 16 and shows.
        if (!inside_picture(position) || dx * dx + dy * dy < 16.0f) {
            hide();
        } else {
            forget();
            show();
        }
        return;
    }
    // Nothing requested and nothing remembered: tracking ends, and later frames take the short
    // path above until a new request or refresh.
    state.has_map = false;
    state.requests.clear();
    show();
}

}  // namespace rothmel::core_list
