/*
 * Turns the record picked by cursorIndex into a visible cursor and steers the mouse pointer toward
 * a glide target. UpdateCursor compares the wanted index, mode and animation frame with the
 * applied ones and builds a new image only when one of them differs. The loaded sheet and the
 * built cursor are kept in one shared image, which ReleaseCursorResources empties. Dialog mode and
 * mode changes force a rebuild through the applied mode, while the glide keeps its own state and
 * moves the pointer in fixed ticks.
 */
#include "app/cursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "platform/byte_order.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/window_system.h"

using namespace rothmel;
using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::ShellServices;

std::vector<CursorRecord> cursorTable;
std::int32_t cursorIndex = 2;
// -1 matches no record, so the first UpdateCursor with a valid index goes through the release and
// build path.
std::int32_t appliedCursorIndex = -1;
std::int32_t requestedCursorMode = 4;
// An applied mode of 4 means that nothing valid is applied: UpdateCursor then never takes its
// early return. Writing 4 here is how other code forces a rebuild.
std::int32_t appliedCursorMode = 4;
double cursorAnimTime = 0.0;
// Wanted is what ShowHardwareCursor was last asked for; shown is what was last worked out from it,
// the record and the mode. They differ, for instance, while mode 0 hides the cursor.
std::int32_t hwCursorWanted = 0;
std::int32_t hwCursorShown = 0;
std::int32_t dialogBoxNesting = 0;

namespace {

// The sheet stays loaded after the first build, so a new animation frame only cuts out another
// cell. A frame of -1 equals no real frame and so forces the first build.
struct cursor_image_t {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    HCURSOR hardware = nullptr;
    bool software = false;
    int frame = -1;
};

cursor_image_t& Image()
{
    static cursor_image_t image;
    return image;
}

// A targetX below 0 means no glide. x and y hold the exact position with its fraction, which the
// system pointer would lose by keeping whole pixels; below 0 they mean that no tick has run yet.
struct glide_t {
    std::int32_t targetX = -1, targetY = -1;
    double x = -1, y = -1;
    double clock = 0;
    int foreignMoves = 0;
};

glide_t& Glide()
{
    static glide_t g;
    return g;
}

bool HardwareCursorWanted() { return CallOr(ShellServices().graphics.use_hardware_cursor, false); }

// Null for an index outside the table, which includes every index while the table is empty;
// callers treat that as having no picture.
const CursorRecord* CurrentRecord()
{
    if (cursorIndex < 0 || cursorIndex >= std::int32_t(cursorTable.size())) return nullptr;
    return &cursorTable[cursorIndex];
}

// The sums are made in 64 bits because a cell near the top of the 32-bit range would overflow when
// its size is added. The empty cell that CursorCellOf gives for an unreachable place fails the
// size test.
bool CellInside(const CursorRecord& r, int mode, int frame, int width, int height)
{
    CursorCell c = CursorCellOf(r, mode, frame);
    return c.width > 0 && c.height > 0 && c.x >= 0 && c.y >= 0 && std::int64_t(c.x) + c.width <= width &&
           std::int64_t(c.y) + c.height <= height;
}

// Needs CellInside to have passed, since nothing here checks the bounds. On a sheet 128 wide with
// 32x32 cells, mode 1 and frame 2 start at x 32, y 64, so the first row is copied from index 64 *
// 128 + 32 = 8224.
std::vector<std::uint32_t> CellPixels(const CursorRecord& r, int mode, int frame)
{
    CursorCell c = CursorCellOf(r, mode, frame);
    auto& img = Image();
    std::vector<std::uint32_t> out(std::size_t(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        std::memcpy(&out[std::size_t(y) * c.width], &img.pixels[std::size_t(c.y + y) * img.width + c.x],
                    std::size_t(c.width) * 4);
    return out;
}

// Touches the system cursor only when the visibility changes. Mode 0 hides the cursor although it
// is still wanted, and a system arrow is left to UpdateCursor, which sets it directly.
void ApplyVisibility(std::int32_t mode)
{
    const CursorRecord* r = CurrentRecord();
    std::int32_t shown = hwCursorWanted && r && !r->SystemArrow() && mode != 0 ? 1 : 0;
    if (shown == hwCursorShown) return;
    hwCursorShown = shown;
    if (Image().hardware) win::SetCursor(shown ? Image().hardware : nullptr);
}

void ResetGlide() { Glide() = glide_t{}; }

// Said once per record and picture of the run: the cursor falls back to record 0 every frame it
// is chosen. A table loaded again (a second start) may name another picture for the number.
void ReportUnusableSheet(const CursorRecord& record, int mode, int frame)
{
    static std::set<std::pair<std::int32_t, std::u16string>> reported;
    if (!reported.emplace(cursorIndex, record.imageName).second) return;
    const std::u16string path = LocalizedHostPath(CreateFileName(17, record.imageName.c_str()));
    const auto& img = Image();
    if (img.pixels.empty()) {
        DebugPrintfW(u"UpdateCursor: cursor %d: the picture \"%s\" could not be loaded", int(cursorIndex),
                     path.c_str());
        return;
    }
    const CursorCell c = CursorCellOf(record, mode, frame);
    DebugPrintfW(u"UpdateCursor: cursor %d: cell %d,%d %dx%d of mode %d lies outside the picture \"%s\" (%dx%d)",
                 int(cursorIndex), int(c.x), int(c.y), int(c.width), int(c.height), mode, path.c_str(), img.width,
                 img.height);
}

}  // namespace

// Reads the name from byte 64, the cell size from 96, sixteen hot spots from 104 and sixteen pairs
// of frame count and frame time from 232. Each pair takes 8 bytes, so the last one ends at 232 +
// 16 * 8 = 360, the record size. The values are not checked here.
std::vector<CursorRecord> ParseCursorRecords(std::span<const std::uint8_t> file)
{
    std::vector<CursorRecord> records;
    for (std::size_t at = 0; at + cursorRecordBytes <= file.size(); at += cursorRecordBytes) {
        const std::uint8_t* p = file.data() + at;
        CursorRecord r;
        // The name field holds 16 characters; a name that fills it ends there.
        for (int i = 0; i < 16; ++i) {
            char16_t c = char16_t(p[64 + 2 * i] | (p[65 + 2 * i] << 8));
            if (c == 0) break;
            r.imageName += c;
        }
        r.cellWidth = rothmel::platform::LoadI32(p + 96);
        r.cellHeight = rothmel::platform::LoadI32(p + 100);
        for (int m = 0; m < 16; ++m) {
            r.hotSpot[m].x = rothmel::platform::LoadI32(p + 104 + 8 * m);
            r.hotSpot[m].y = rothmel::platform::LoadI32(p + 108 + 8 * m);
            r.animation[m].frames = rothmel::platform::LoadI32(p + 232 + 8 * m);
            r.animation[m].milliseconds = static_cast<std::uint32_t>(rothmel::platform::LoadI32(p + 236 + 8 * m));
        }
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<std::string> DescribeCursorTableProblems(std::size_t bytes, const std::vector<CursorRecord>& records)
{
    std::vector<std::string> problems;
    char text[160];
    // For example, 800 bytes hold two whole records and leave 80 bytes over. An empty file has no
    // remainder and is caught by the second test.
    if (bytes % cursorRecordBytes != 0 || records.empty()) {
        std::snprintf(text, sizeof text,
                      "%zu bytes hold %zu whole records of %zu bytes; the last %zu bytes are ignored", bytes,
                      records.size(), cursorRecordBytes, bytes % cursorRecordBytes);
        problems.push_back(text);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CursorRecord& r = records[i];
        // A system arrow has no cell to cut out, so its size does not matter.
        if (!r.SystemArrow() && (r.cellWidth <= 0 || r.cellHeight <= 0)) {
            std::snprintf(text, sizeof text, "record %zu: the cell size %dx%d is not usable", i, int(r.cellWidth),
                          int(r.cellHeight));
            problems.push_back(text);
        }
        for (int m = 0; m < 16; ++m) {
            if (r.animation[m].frames >= 0) continue;
            std::snprintf(text, sizeof text, "record %zu: mode %d has %d frames", i, m, int(r.animation[m].frames));
            problems.push_back(text);
        }
    }
    return problems;
}

// Modes are the columns of the sheet and frames its rows: with 32x32 cells, mode 3 and frame 2 lie
// at x 96, y 64.
CursorCell CursorCellOf(const CursorRecord& record, int mode, int frame)
{
    // Cell sizes come from the table file: a cell whose place lies beyond the sheet's coordinates
    // is empty, and no sheet holds an empty cell.
    const std::int64_t x = std::int64_t(mode) * record.cellWidth;
    const std::int64_t y = std::int64_t(frame) * record.cellHeight;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    if (x < lowest || x > highest || y < lowest || y > highest) return CursorCell{};
    return CursorCell{std::int32_t(x), std::int32_t(y), record.cellWidth, record.cellHeight};
}

int CursorFrameAt(const CursorRecord& record, int mode, double seconds)
{
    if (mode < 0 || mode >= 16) return 0;
    const int n = record.animation[mode].frames;
    // This also covers zero and negative counts from the file, so the remainder below never
    // divides by zero. With 4 frames of 100 ms, 0.95 s is 9 whole frames, and 9 % 4 gives frame 1.
    if (n < 2) return 0;
    // A frame time of 0 would divide by zero: it counts as one frame.
    const double frameSeconds = std::max<std::uint32_t>(record.animation[mode].milliseconds, 1) / 1000.0;
    return static_cast<int>(static_cast<long long>(seconds / frameSeconds) % n);
}

// Mode 4 is a command and not a mode to keep: it rebuilds the cursor at once and leaves the
// requested mode alone. Other modes are only noted, return 0 and take effect at the next
// UpdateCursor.
std::int32_t SetCursorMode(std::int32_t mode)
{
    if (mode == 4) {
        appliedCursorMode = 4;
        return UpdateCursor(0);
    }
    requestedCursorMode = mode;
    return 0;
}

std::int32_t UpdateCursor(double delta)
{
    // In windowed mode a pointer outside the window belongs to other programs and is left alone.
    // Returning here also stops the animation clock until the pointer comes back.
    if (windowedMode && mainWindow) {
        POINT p;
        RECT r;
        win::GetCursorPos(p);
        if (win::GetWindowRect(mainWindow, r) && (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom))
            return 0;
    }
    if (appliedCursorIndex != cursorIndex) {
        // Releasing sets the requested mode to 4, so the mode asked for is carried across. The
        // release must come before loading, because a sheet that is still held would be taken for
        // the new record's picture.
        std::int32_t keep = requestedCursorMode;
        ReleaseCursorResources();
        requestedCursorMode = keep;
    }
    const bool disguised = CallOr(ShellServices().menus.disguise_active, false);
    const std::int32_t f = disguised ? 0 : requestedCursorMode;
    // Mode 4 has no picture of its own here and borrows the cells and hot spot of mode 0.
    const int g = f == 4 ? 0 : f;
    const CursorRecord* record = CurrentRecord();
    int frame = 0;
    bool frameChanged = false;
    if (record && !record->SystemArrow()) {
        int before = CursorFrameAt(*record, g, cursorAnimTime);
        cursorAnimTime += delta;
        frame = CursorFrameAt(*record, g, cursorAnimTime);
        // The second test catches an image that was never built, or was built for another frame,
        // even if the clock did not cross a frame boundary in this call.
        frameChanged = frame != before || frame != Image().frame;
    }
    if (appliedCursorIndex == cursorIndex && appliedCursorMode != 4 && appliedCursorMode == f && !frameChanged) return 1;
    if (!record || record->SystemArrow()) {
        win::SetCursor(f == 0 || f == 4 ? nullptr : win::LoadArrowCursor());
    } else {
        auto& gfx = ShellServices().graphics;
        if (!CallOr(gfx.has_application, false)) return 0;
        auto& img = Image();
        if (img.pixels.empty()) {
            std::u16string path = CreateFileName(17, record->imageName.c_str());
            // CellPixels indexes by width and height, so a picture whose pixel count does not
            // match them counts as not loaded.
            bool loaded = gfx.load_image && gfx.load_image(path, img.pixels, img.width, img.height) &&
                          img.pixels.size() == std::size_t(img.width) * img.height;
            if (!loaded) img = cursor_image_t{};
        }
        // A cell outside the sheet means the sheet does not fit the record: not loaded.
        if (img.pixels.empty() || !CellInside(*record, g, frame, img.width, img.height)) {
            // The report reads cursorIndex and the sheet's size, so it has to run before both are
            // reset below.
            ReportUnusableSheet(*record, g, frame);
            img = cursor_image_t{};
            cursorIndex = 0;
            return 0;
        }
        auto cell = CellPixels(*record, g, frame);
        if (HardwareCursorWanted()) {
            HCURSOR next = win::CreateColourCursor(cell.data(), record->cellWidth, record->cellHeight,
                                                   record->hotSpot[g].x, record->hotSpot[g].y);
            if (!next) {
                DebugPrintf("UpdateCursor: %s", HResultToName(E_OUTOFMEMORY));
                ReleaseCursorResources();
                return 0;
            }
            if (img.hardware) win::DestroyCursor(img.hardware);
            img.hardware = next;
            // ApplyVisibility does nothing when the visibility stays the same, so a cursor already
            // on show has to be swapped for the new one here.
            if (hwCursorShown) win::SetCursor(next);
        } else {
            // The graphics side has logged why the texture could not be made or filled.
            img.software = CallOr(gfx.set_software_cursor, false, cell, record->cellWidth, record->cellHeight);
            if (!img.software) {
                ReleaseCursorResources();
                return 0;
            }
        }
        img.frame = frame;
    }
    // Recorded only once the build has succeeded. The failing paths return earlier, so a later
    // call tries again instead of taking the early return.
    appliedCursorMode = f;
    appliedCursorIndex = cursorIndex;
    ApplyVisibility(f);
    return 1;
}

// Keeps the wish even when the cursor cannot be shown yet; ApplyVisibility honours it after a
// later build. With force the system cursor is set again although the state is unchanged.
void ShowHardwareCursor(bool show, bool force)
{
    hwCursorWanted = show ? 1 : 0;
    const CursorRecord* r = CurrentRecord();
    std::int32_t effective = show && r && !r->SystemArrow() && appliedCursorMode != 0 ? 1 : 0;
    if (effective == hwCursorShown && !force) return;
    hwCursorShown = effective;
    if (Image().hardware) win::SetCursor(effective ? Image().hardware : nullptr);
}

// Drops the sheet as well as the built cursor and restarts the animation. The requested mode is
// lost too, so a caller that needs it must save it first; appliedCursorIndex keeps its value.
void ReleaseCursorResources()
{
    auto& img = Image();
    if (img.software) CallIf(ShellServices().graphics.release_software_cursor);
    if (img.hardware) win::DestroyCursor(img.hardware);
    img = cursor_image_t{};
    requestedCursorMode = 4;
    appliedCursorMode = 4;
    hwCursorShown = 0;
    cursorAnimTime = 0;
    win::SetCursor(nullptr);
}

bool SoftwareCursorVisible(std::int32_t& hotX, std::int32_t& hotY)
{
    const CursorRecord* r = CurrentRecord();
    // The mode indexes sixteen hot spots, hence the range test. hotX and hotY are written only
    // when the result is true.
    if (!r || !Image().software || requestedCursorMode < 0 || requestedCursorMode >= 16) return false;
    hotX = r->hotSpot[requestedCursorMode].x;
    hotY = r->hotSpot[requestedCursorMode].y;
    return true;
}

void SetCursorGlideTarget(std::int32_t x, std::int32_t y)
{
    Glide().targetX = x;
    Glide().targetY = y;
}

void RestartCursorGlide(std::int32_t x, std::int32_t y)
{
    ResetGlide();
    SetCursorGlideTarget(x, y);
}

bool CursorGlideActive() { return Glide().targetX >= 0; }

// Moves in ticks of 1/60 s whatever the frame rate, and keeps the remainder for the next call: a
// delta of 0.04 s runs two ticks and leaves about 0.007 s.
void GlideCursor(double delta)
{
    auto& g = Glide();
    if (g.targetX < 0) return;
    if (mainSettings.CursorAutoMove == 0) {
        ResetGlide();
        return;
    }
    // The speed comes from the settings; below 1 it would overshoot or divide by zero.
    const double speed = std::max(1, mainSettings.CursorSpeed);
    g.clock += delta;
    while (g.clock >= 1.0 / 60.0) {
        g.clock -= 1.0 / 60.0;
        POINT p;
        win::GetCursorPos(p);
        // Outside exclusive full screen the target is in client coordinates, so the pointer is
        // converted before comparing and converted back before it is set.
        const bool client = !IsExclusiveFullScreen();
        if (client) win::ScreenToClient(mainWindow, p);
        if (p.x == g.targetX && p.y == g.targetY) {
            ResetGlide();
            return;
        }
        if (g.x >= 0) {
            // The pointer is compared with the place the last tick gave it, rounded the same way.
            // A difference means that something else moved it; the second such tick ends the
            // glide, even if matching ticks lay between the two.
            if (p.x != static_cast<std::int32_t>(g.x + 0.5) || p.y != static_cast<std::int32_t>(g.y + 0.5)) {
                if (++g.foreignMoves >= 2) {
                    ResetGlide();
                    return;
                }
            }
        } else {
            g.x = p.x;
            g.y = p.y;
        }
        // Each tick covers 1/speed of the remaining way, so a higher setting glides more slowly.
        // With speed 8, going from 100 to 180 steps to 110 and then to 118.75. Once a step would
        // be under one pixel, the axis jumps to its target, so the glide does arrive.
        auto step = [speed](double& v, std::int32_t target) {
            double d = (target - v) / speed;
            v = std::fabs(d) < 1.0 ? target : v + d;
        };
        step(g.x, g.targetX);
        step(g.y, g.targetY);
        POINT to{static_cast<std::int32_t>(g.x + 0.5), static_cast<std::int32_t>(g.y + 0.5)};
        if (client) win::ClientToScreen(mainWindow, to);
        win::SetCursorPos(to.x, to.y);
    }
}

void SetBalloonHelp(HWND control, std::u16string_view text)
{
    // The static initialiser installs the gate once, on the first call. The gate reads the setting
    // each time it is asked, so a later change of the setting counts.
    static const bool gated = [] {
        rothmel::win::SetHelpTextGate([] { return mainSettings.BalloonEnable != 0; });
        return true;
    }();
    (void)gated;
    rothmel::win::SetControlHelpText(control, text);
}

// Calls nest and must be paired: of enable, enable, disable, disable only the first and the last
// do the work. The inner ones log a warning and return 1.
HRESULT EnableDialogBox(bool enable)
{
    const char* which = enable ? "true" : "false";
    if (enable) {
        if (++dialogBoxNesting != 1) {
            DebugPrintf("EnableDialogBox(%s): %s: %s", which, "warning", HResultToName(1));
            return 1;
        }
        timeFrozen = 1;
    } else {
        if (--dialogBoxNesting != 0) {
            DebugPrintf("EnableDialogBox(%s): %s: %s", which, "warning", HResultToName(1));
            return 1;
        }
        // An active disguise needs the game to stay frozen after the dialog has closed.
        if (!CallOr(ShellServices().menus.disguise_active, false)) timeFrozen = 0;
    }
    dialogBoxMode = enable ? 1 : 0;
    const HRESULT hr = CallOr(ShellServices().graphics.set_dialog_box_mode, S_OK, enable);
    appliedCursorMode = 4;
    UpdateCursor(0);
    if (FAILED(hr) || hr == 1)
        DebugPrintf("EnableDialogBox(%s): %s: %s", which, FAILED(hr) ? "error" : "warning", HResultToName(hr));
    return hr;
}

std::shared_ptr<INPUTTEXTINFO>& CurrentTextInputRequest()
{
    static std::shared_ptr<INPUTTEXTINFO> current;
    return current;
}

std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string_view first, std::u16string_view second)
{
    auto& current = CurrentTextInputRequest();
    // Only a request still waiting in state 0 is marked as replaced; one that is shown or done
    // keeps its state.
    if (current && current->state == 0) current->state = 4;
    auto request = std::make_shared<INPUTTEXTINFO>();
    request->firstText = std::u16string(first);
    request->secondText = std::u16string(second);
    current = request;
    // The message carries the address of the static holder, not of the local pointer, so it is
    // still valid when the message is handled after this function returns. A message handled late
    // finds the newest request there.
    win::PostMessage(mainWindow, WM_APP_TEXT_ENTRY, 0, reinterpret_cast<LPARAM>(&current));
    return request;
}
