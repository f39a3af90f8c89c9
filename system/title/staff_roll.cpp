/*
 * Plays the staff roll: a data file of fixed-size records becomes lines and pictures with start
 * and end times, which are then drawn against the music's clock. BeginStaffRoll creates the
 * process and loads one CStaffRoll track. Each Update advances the tracks and, once they have
 * ended or the player cancels, runs a fade and releases the process, while Draw paints the tracks
 * and the fade over them. Process, tracks, fade and skip permission are shared through StaffState,
 * where an infinite fade means that none has begun.
 */
#include "system/title/staff_roll.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <optional>

#include "app/main_window.h"
#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/fonts_by_language.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "input/input_devices.h"
#include "platform/byte_order.h"
#include "script/host/script_text.h"
#include "script/scene/scene_capture.h"
#include "sound/music_stream.h"
#include "system/title/title_records.h"

namespace {

using rothmel::platform::LoadLittleEndian;

// Indexed by record kind less kFirstText: kind 10 uses size 60 and kind 14 uses size 16, before
// scaling.
constexpr std::array<std::int32_t, kStaffFontCount> kFontSizes{60, 48, 28, 20, 16};
constexpr std::array<std::uint32_t, kStaffFontCount> kFontCaches{256, 256, 256, 128, 128};
constexpr double kFadeSeconds = 4.0;
constexpr double kFastForward = 10.0;
constexpr std::uint32_t kShadowColour = 0xFF808080;
constexpr std::uint32_t kRegistryDword = 4;

enum : std::int32_t {
    kStart = 0,
    kDuration = 1,
    kFirstText = 10,
    kLastText = 14,
    kScrollCentre = 20,
    kScrollLeft = 21,
    kScrollRight = 22,
    kStillCentre = 23,
    kStillLeft = 24,
    kStillRight = 25,
    kStillEnd = 26,
    kGap = 100,
    kEnd = 101,
};

bool IsText(std::int32_t kind) { return kind >= kFirstText && kind <= kLastText; }
bool IsPicture(std::int32_t kind) { return kind >= kScrollCentre && kind <= kStillRight; }
bool IsStill(std::int32_t kind) { return kind >= kStillCentre && kind <= kStillRight; }

double Scale() { return uiScale; }
double ContentLeft() { return letterboxRect.left; }
double ContentWidth() { return letterboxRect.right - letterboxRect.left; }
double ContentRight() { return letterboxRect.right; }

void LogStaffError(const char* format, auto... values)
{
    if (debugLogEnabled.load() != 0) DebugPrintf(format, values...);
}

std::int32_t TextWidth(D3DFont* font, const std::u16string& text)
{
    if (font == nullptr || !font->shared) return 0;
    TextSize size;
    font->shared->MeasureText(size, text.data(), text.data() + text.size(), font->drawFlags, nullptr, font->iconSet.get());
    return size.width;
}

// The y of a scrolling entry at the clock: from the bottom edge (H) at its start to -H at its end.
double ScrollY(double clock, double start, double end, double height)
{
    // Avoids a division by zero and puts the entry off the top. Otherwise it travels two screen
    // heights: with a height of 720 it starts at 720, is at 0 halfway and ends at -720.
    if (start == end) return -height;
    return (clock - end) / (start - end) * 2.0 * height - height;
}

template <class Entry>
void Advance(std::vector<Entry>& pending, std::vector<Entry>& shown, double clock)
{
    // Both loops stop at the first entry that is not due, so pending must be ordered by start.
    // LoadRecords appends entries as the height grows, which gives that order.
    std::size_t moved = 0;
    while (moved < pending.size() && pending[moved].start <= clock) ++moved;
    for (std::size_t i = 0; i < moved; ++i) shown.push_back(std::move(pending[i]));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(moved));
    std::size_t gone = 0;
    while (gone < shown.size() && shown[gone].end <= clock) ++gone;
    shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(gone));
}

D3DCOLOR Background() { return StaffState().light ? 0xFFFFFFFF : 0xFF000000; }

bool CancelHeld()
{
    const DIApplication* in = diApplication;
    // The high bit of a key's byte means that it is down. Without an input device nothing counts
    // as held.
    return in != nullptr && ((in->keys[0x1B] & 0x80) != 0 || in->mouse.buttons[1] != 0);
}

bool CtrlHeld()
{
    const DIApplication* in = diApplication;
    return in != nullptr && ((in->keys[0x11] & 0x80) != 0 || (in->keys[0xA2] & 0x80) != 0 || (in->keys[0xA3] & 0x80) != 0);
}

}  // namespace

std::vector<staff_record_t> ParseStaffRecords(std::span<const std::uint8_t> file)
{
    std::vector<staff_record_t> records;
    // A size that is not a whole number of records refuses the entire file, so no read below can
    // pass its end.
    if (file.empty() || file.size() % kStaffRecordBytes != 0) return records;
    for (std::size_t offset = 0; offset < file.size(); offset += kStaffRecordBytes) {
        const std::uint8_t* r = file.data() + offset;
        staff_record_t record;
        // A record is a four-byte kind, a four-byte value, one alignment character and text in the
        // rest. Going through 32 unsigned bits keeps negative values intact.
        record.kind = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittleEndian(r, 4)));
        record.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittleEndian(r + 4, 4)));
        record.alignment = static_cast<char>(r[8]);
        record.text = FixedFieldText({r + 9, kStaffRecordBytes - 9});
        records.push_back(std::move(record));
    }
    return records;
}

std::uint32_t StaffClockReading()
{
    static double last = 0;
    static std::optional<std::chrono::steady_clock::time_point> read_at;
    const auto now = std::chrono::steady_clock::now();
    if (music_window == nullptr || music_playing == 0) {
        // No sound device, or no piece playing: the music's time would stand still and the roll
        // with it, so the wall clock runs on from the last reading.
        if (read_at) last += std::chrono::duration<double, std::milli>(now - *read_at).count();
    } else if (music_paused == 0) {
        last = GetMusicPosition();
    }
    // Renewed on every reading, also while the music is paused. Otherwise the whole pause would be
    // added at once when the wall clock takes over.
    read_at = now;
    // A double too large for the target type has no defined conversion, so the reading wraps at
    // 2^32: 4294967301 gives 5.
    return static_cast<std::uint32_t>(std::fmod(last, 4294967296.0));
}

std::function<std::uint32_t()>& StaffMusicClock()
{
    // Returned by reference so that another clock can be put in its place. The roll's code reads
    // an empty function as 0.
    static std::function<std::uint32_t()> clock = [] { return StaffClockReading(); };
    return clock;
}

staff_state_t& StaffState()
{
    static staff_state_t state;
    return state;
}

CStaffRoll::CStaffRoll()
{
    // Taken before the fonts are created, so the time they need already counts as elapsed on the
    // roll's clock.
    created_at = StaffMusicClock() ? StaffMusicClock()() : 0;
    for (std::size_t i = 0; i < kStaffFontCount; ++i) {
        FontDescription description = GetUiFontSpec().records[0];
        description.logfont.lfHeight = static_cast<std::int32_t>(kFontSizes[i] * Scale());
        D3DFont* font = nullptr;
        if (description.logfont.lfHeight > 0 && SUCCEEDED(CreateD3DFont(&font, description, kFontCaches[i])) && font != nullptr &&
            font->shared) {
            fonts[i].reset(font);
            line_heights[i] = font->shared->lineHeight;
        } else if (font != nullptr) {
            // A font without its shared part is given back and its place stays null. Lines that
            // use it are still loaded, but Draw passes over them.
            font->Release();
        }
    }
}

double CStaffRoll::Clock() const
{
    const double now = StaffMusicClock() ? StaffMusicClock()() : 0;
    // The clock stops at the end time, which stays infinite until an end record sets it. Ended can
    // therefore compare with <= and hold from then on.
    return std::min(now - created_at + extra, end_time);
}

bool CStaffRoll::Load(const std::u16string& fileName)
{
    std::uint32_t size = 0;
    const std::string narrow = WideToThread(fileName);
    const local_bytes_t file = DataNameStaysInside(narrow) && !fileName.empty()
                                   ? LoadFile(CreateFileName(4, fileName.c_str()), &size)
                                   : local_bytes_t{};
    // After a failed load the size must not count, and the message below then reports 0.
    if (!file) size = 0;
    const std::vector<staff_record_t> records = file ? ParseStaffRecords({file.get(), size}) : std::vector<staff_record_t>{};
    if (records.empty()) {
        LogStaffError("SSRData load error(size:%lu %lu)", static_cast<unsigned long>(size),
                      static_cast<unsigned long>(kStaffRecordBytes));
        return false;
    }
    return LoadRecords(records);
}

bool CStaffRoll::LoadRecords(const std::vector<staff_record_t>& records)
{
    const double s = Scale();
    // The first of two passes adds up the height of the whole roll, because times can only be
    // worked out from a position's share of it. Pictures add no height: they stand beside the text
    // at the position reached so far.
    double total = 0;
    for (const staff_record_t& r : records) {
        if (IsText(r.kind)) total += line_heights[static_cast<std::size_t>(r.kind - kFirstText)];
        else if (r.kind == kGap || r.kind == kEnd) total += r.value * s;
        // Height after the end record does not belong to the roll.
        if (r.kind == kEnd) break;
    }
    const double screen = screenHeight;
    const double margin = std::trunc(10.0 * s);
    double offset = 0, duration = 0, h = 0;
    std::int32_t lastX = 0;
    // A roll of height 0 puts everything at the start offset.
    const auto at = [&](double position) { return total != 0 ? duration * position / total + offset : offset; };
    // Time follows height. With a total of 6000, a duration of 60000 and an offset of 1000,
    // position 3000 falls at 31000. On a 720 screen an entry lasts 60000 * 1440 / 6000 = 14400 for
    // its 1440 units of travel, the same speed as the roll, so the distances between lines keep
    // their loaded heights.
    for (const staff_record_t& r : records) {
        if (r.kind == kStart) {
            offset = r.value - created_at;
        } else if (r.kind == kDuration) {
            duration = r.value;
            // A start that has already passed shortens the roll instead of moving its end: an
            // offset of -2000 with a duration of 60000 becomes 0 and 58000. The duration record
            // must therefore come after the start record, and both before the entries they time.
            if (offset < 0) duration += offset, offset = 0;
        } else if (IsText(r.kind)) {
            const auto font = static_cast<std::size_t>(r.kind - kFirstText);
            line_t line{at(h), at(2.0 * screen + h), font, 0, ThreadToWide(r.text)};
            const std::int32_t width = TextWidth(fonts[font].get(), line.text);
            if (!fonts[font]) lastX = 0;
            else if (r.alignment == 'C') lastX = static_cast<std::int32_t>(ContentLeft() + (ContentWidth() - width) / 2);
            else if (r.alignment == 'L') lastX = static_cast<std::int32_t>(ContentLeft() + margin);
            else if (r.alignment == 'R') lastX = static_cast<std::int32_t>(ContentRight() - width - margin);
            else LogStaffError("font pos err(%c)", r.alignment);
            line.x = lastX;
            pending_lines.push_back(std::move(line));
            h += line_heights[font];
        } else if (IsPicture(r.kind)) {
            picture_t picture;
            picture.kind = r.kind;
            picture.path = CreateFileName(17, ThreadToWide(r.text).c_str());
            D3DTexture* texture = nullptr;
            if (!DataNameStaysInside(r.text) || picture.path.empty() ||
                FAILED(D3D_LoadTexture(&texture, picture.path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) || texture == nullptr) {
                LogStaffError("staffroll visual load error(%s)", r.text.c_str());
                // A picture that cannot be loaded is left out and the roll goes on without it.
                continue;
            }
            picture.texture.reset(texture);
            const double width = texture->sourceWidth * s;
            switch (r.kind) {
            case kScrollLeft: picture.x = static_cast<std::int32_t>(ContentLeft() + margin); break;
            case kScrollRight: picture.x = static_cast<std::int32_t>(ContentRight() - width - margin); break;
            // Stills lie flush with the content's edge, while scrolling pictures at the sides keep
            // the margin.
            case kStillLeft: picture.x = static_cast<std::int32_t>(ContentLeft()); break;
            case kStillRight: picture.x = static_cast<std::int32_t>(ContentRight() - width); break;
            default: picture.x = static_cast<std::int32_t>(ContentLeft() + (ContentWidth() - width) / 2); break;
            }
            picture.start = at(h);
            // A still has no end of its own; a later still-end record with the same file name sets
            // it. Its value is the fade-in time, whereas a scrolling picture ends after two screen
            // heights of travel.
            if (IsStill(r.kind)) picture.fade_in = r.value;
            else picture.end = at(2.0 * screen + h);
            pending_pictures.push_back(std::move(picture));
        } else if (r.kind == kStillEnd) {
            const std::u16string path = CreateFileName(17, ThreadToWide(r.text).c_str());
            // Nothing has been shown while the records are loading, so the still to end is in the
            // pending list. The first one with this path is taken.
            for (picture_t& picture : pending_pictures) {
                if (IsStill(picture.kind) && picture.path == path) {
                    picture.end = at(h);
                    picture.fade_out = r.value;
                    break;
                }
            }
        } else if (r.kind == kGap || r.kind == kEnd) {
            h += r.value * s;
            if (r.kind == kEnd) {
                // The exact comparison works because both passes add the same values in the same
                // order. On a mismatch the end time stays infinite and Ended falls back on its
                // other rule.
                if (h == total) end_time = at(h);
                else LogStaffError("font time error(%f - %f)", h, total);
            }
        } else {
            LogStaffError("EndingData Error!");
        }
    }
    return true;
}

bool CStaffRoll::Draw()
{
    const double clock = Clock();
    const double screen = screenHeight;
    const double s = Scale();
    // Pictures are advanced and drawn before the lines, so the text lies on top of them.
    Advance(pending_pictures, shown_pictures, clock);
    for (const picture_t& p : shown_pictures) {
        const float w = static_cast<float>(p.texture->sourceWidth * s), hgt = static_cast<float>(p.texture->sourceHeight * s);
        if (!IsStill(p.kind)) {
            const auto y = static_cast<float>(ScrollY(clock, p.start, p.end, screen));
            D3D_DrawTexture(p.texture.get(), {static_cast<float>(p.x), y, p.x + w, y + hgt}, nullptr, 0xFFFFFFFF, 0.0f);
            continue;
        }
        // With a fade-in of 2000, a still 500 after its start has 500 / 2000 * 255 = 63.75, cut to
        // 63. The fade-out counts down to the end in the same way.
        double alpha = 255.0;
        if (p.fade_in > 0 && clock < p.start + p.fade_in) alpha = (clock - p.start) / p.fade_in * 255.0;
        else if (p.fade_out > 0 && clock > p.end - p.fade_out) alpha = (p.end - clock) / p.fade_out * 255.0;
        // The clamp matters for a still that remains in the list past its end, where the fade-out
        // gives a negative value.
        const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0));
        const auto top = static_cast<float>(letterboxRect.top);
        const D3DRECTF source{1.0f, 1.0f, static_cast<float>(p.texture->sourceWidth) - 1.0f,
                              static_cast<float>(p.texture->sourceHeight) - 1.0f};
        // One pixel is left off each edge of both the source and the target. The colour stays
        // white, so only the alpha changes the picture.
        D3D_DrawTexture(p.texture.get(), {p.x + 1.0f, top + 1.0f, p.x + w - 1.0f, top + hgt - 1.0f}, &source,
                        (a << 24) | 0xFFFFFFu, 0.0f);
    }
    Advance(pending_lines, shown_lines, clock);
    const D3DCOLOR text = StaffState().light ? 0xFF000000 : 0xFFFFFFFF;
    for (const line_t& line : shown_lines) {
        const double y = ScrollY(clock, line.start, line.end, screen);
        D3DFont* font = fonts[line.font].get();
        // A line this far above the screen is no longer drawn, although it stays in the list until
        // it reaches minus the screen height.
        if (y < -100.0 * s || font == nullptr) continue;
        const auto yi = static_cast<std::int32_t>(y);
        const char16_t* begin = line.text.data();
        // The colour is a property of the font, not of the call, so it is set before each of the
        // two draws. The shadow goes first, one pixel right and down, and the text covers it.
        font->defaultColor = kShadowColour;
        DrawTextWithStyle(font, line.x + 1, yi + 1, begin, begin + line.text.size(), 0);
        font->defaultColor = text;
        DrawTextWithStyle(font, line.x, yi, begin, begin + line.text.size(), 0);
    }
    return Ended(clock);
}

bool CStaffRoll::Ended(double clock) const
{
    if (end_time <= clock) return true;
    // A roll without its end record would never end, and a first viewing cannot be cancelled:
    // it ends once its last line and scrolling picture have left the screen.
    const bool scrolling_shown = std::any_of(shown_pictures.begin(), shown_pictures.end(),
                                             [](const picture_t& picture) { return !IsStill(picture.kind); });
    // Stills do not hold the roll open here, as one without an end record would stay for good.
    return std::isinf(end_time) && pending_lines.empty() && pending_pictures.empty() && shown_lines.empty() &&
           !scrolling_shown;
}

CStaffProcess::CStaffProcess() : CProcess("Staffroll") {}

CStaffProcess::~CStaffProcess()
{
    staff_state_t& state = StaffState();
    state.tracks.clear();
    state.finished = false;
    state.fade = std::numeric_limits<double>::infinity();
    // Only its own pointer is cleared; a process begun in the meantime keeps its place in the
    // state.
    if (state.process == this) state.process = nullptr;
}

std::int32_t CStaffProcess::Update(double delta)
{
    staff_state_t& state = StaffState();
    const bool fast = state.skip != 0 && CtrlHeld();
    // Fast forward adds to the clock on top of the music's own progress: a frame of 1/60 s adds
    // about 167 milliseconds.
    for (auto& track : state.tracks) track->extra += fast ? delta * 10000.0 : delta;
    const bool cancel = state.skip != 0 && CancelHeld();
    if (std::isinf(state.fade)) {
        // With no tracks this is true at once, so a process whose roll failed to load goes
        // straight into the fade.
        const bool ended = std::all_of(state.tracks.begin(), state.tracks.end(),
                                       [](const auto& track) { return track->Ended(track->Clock()); });
        if (!cancel && !ended) return 1;
        // Once begun, the fade runs to its end, even if the cancel key is let go.
        state.fade = 0.0;
    }
    state.fade += fast ? delta * kFastForward : delta;
    if (state.fade >= kFadeSeconds) {
        CaptureLayer(std::nullopt, std::nullopt, 1.0, 0);
        // Cleared before Release so that the state no longer points to a process being given up.
        if (state.process == this) state.process = nullptr;
        Release();
    }
    return 1;
}

std::int32_t CStaffProcess::Draw()
{
    staff_state_t& state = StaffState();
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return 1;
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // The whole target becomes black first and only the letterbox gets the background colour, so
    // the bars stay black in a light roll too.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const RECT& box = letterboxRect;
    D3D_ColorFillRect(&box, Background());
    // Every track is drawn, and a single one that has not ended turns this false. Without a device
    // the function has already returned and the old value stands.
    state.finished = true;
    for (auto& track : state.tracks)
        if (!track->Draw()) state.finished = false;
    if (!std::isinf(state.fade)) {
        // Two of the four seconds give 127. The minimum keeps a last step beyond four seconds at
        // 255, as a larger alpha would lose its top bits in the shift.
        const auto alpha = static_cast<std::uint32_t>(std::min(state.fade, kFadeSeconds) * 255.0 / kFadeSeconds);
        D3D_ColorFillRect(&box, (alpha << 24) | (Background() & 0xFFFFFFu));
    }
    if (state.skip != 0 && CancelHeld()) state.finished = true;
    return 1;
}

bool BeginStaffRoll(const std::u16string& fileName, bool light)
{
    staff_state_t& state = StaffState();
    state.process = new CStaffProcess();
    state.light = light;
    state.fade = std::numeric_limits<double>::infinity();
    state.tracks.clear();
    std::uint32_t skip = 0;
    // The first viewing finds no value or 0, stores 1 for later and keeps 0 for itself. Cancelling
    // and fast forward therefore work from the next roll on.
    if (!ReadRegistryValue(u"main", u"StaffSkip", &skip, sizeof skip, nullptr) || skip == 0) {
        const std::uint32_t one = 1;
        WriteRegistryValue(u"main", u"StaffSkip", kRegistryDword, &one, sizeof one);
        skip = 0;
    }
    state.skip = skip;
    auto track = std::make_unique<CStaffRoll>();
    // The process has been created by now and stays in the state with no tracks, although the
    // caller gets false.
    if (!track->Load(fileName)) {
        LogStaffError("staffroll begin error(new CStaffRoll)");
        return false;
    }
    state.tracks.push_back(std::move(track));
    return true;
}
