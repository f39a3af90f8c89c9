/*
 * Runs the sound page with five volume rows, each bound to a volume and a mute in the main
 * settings. The rows report back through notify functions, which recompute the levels, restore
 * defaults and answer whether a row is muted; the master's function passes its changes on to the
 * other four. The page procedure offers scrolling and commands to the rows in turn. Settings
 * change at once in memory and reach the registry when the page is destroyed.
 */
#include "launcher/sound_page.h"

#include <array>

#include "app/settings_values.h"
#include "app/volume_levels.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "launcher/page_templates.h"
#include "launcher/sample_file_kinds.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "platform/audio/wave_format.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace rothmel::launcher {

// The voices row's sample player holds a pointer to this, and restoring the defaults puts it back
// to 2.0.
float voiceBoostFactor = 2.0f;

namespace {

using notify_t = volume_t::notify_t;

constexpr int kVoicePower = 1247;
constexpr int kSoundRestore = 1248;
constexpr int kSeparator = 1386;
constexpr const char16_t* kVoiceSample = u"Nk20040";

constexpr help_pair_t kSoundHelp[] = {
    {1232, 184}, {1233, 184}, {1236, 42}, {1237, 42}, {1240, 43}, {1241, 43}, {1244, 44},
    {1245, 44},  {1252, 234}, {1254, 234}, {1231, 185}, {1235, 186}, {1239, 187}, {1243, 188},
    {1250, 189}, {kVoicePower, 49}, {kSoundRestore, 198}, {IDCANCEL, 14},
};

// Has to name every value that Store writes; one left out would survive a restore in the registry.
constexpr const char16_t* kSoundStoredValues[] = {u"MasterVolume", u"SoundVolume", u"MusicVolume", u"VoiceVolume",
                                                  u"BackVolume",   u"MasterMute",  u"SoundMute",   u"MusicMute",
                                                  u"VoiceMute",    u"BackMute",    u"VoicePower"};

// Code 1 recomputes a level, code 3 restores the row's defaults, code 4 asks for the mute.
std::int32_t ChannelNotify(notify_t code, std::int32_t& level, std::int32_t (*compute)(double), std::int32_t& volume,
                           std::int32_t& mute, std::int32_t defaultVolume)
{
    switch (code) {
    case notify_t::changed: level = compute(100); return 0;
    // Only the two settings change here; `level` keeps its value until a `changed` notice
    // recomputes it.
    case notify_t::reset: volume = defaultVolume; mute = 0; return 0;
    // A row counts as muted while either the master or its own mute is set. Its own mute is left
    // alone, so lifting the master's mute brings back what each row had.
    case notify_t::muted: return S().MasterMute || mute ? 1 : 0;
    default: return 0;
    }
}

std::int32_t MusicNotify(notify_t code)
{
    // Music takes this code itself because a new level must also be handed to the music window, if
    // there is one. The other codes go the common way.
    if (code == notify_t::changed) {
        musicLevel = ComputeMusicLevel(100);
        if (music_window.load())
            SetMusicVolume(GetEffectiveVolume());
        return 0;
    }
    return ChannelNotify(code, musicLevel, ComputeMusicLevel, S().MusicVolume, S().MusicMute, 35);
}

std::int32_t MasterNotify(notify_t code)
{
    // Must not run while MakeRows is still building the rows: SoundRows would then enter the
    // initialisation of its own static a second time, which C++ leaves undefined.
    sound_rows_t& rows = SoundRows();
    const std::array<volume_t*, 4> others = {rows.music, rows.effects, rows.voices, rows.back};
    switch (code) {
    case notify_t::changed:
        for (volume_t* row : others)
            row->notify(notify_t::changed);
        return 0;
    // The other rows answer `muted` from MasterMute as well, so their display has to follow the
    // master's.
    case notify_t::mute_changed:
        for (volume_t* row : others)
            row->sync_mute();
        return 0;
    case notify_t::reset: S().MasterVolume = 100; S().MasterMute = 0; return 0;
    case notify_t::muted: return S().MasterMute;
    default: return 0;
    }
}

std::unique_ptr<se_volume_t> SampleRow(volume_t::controls_t controls, std::int32_t& volume, std::int32_t& mute,
                                       std::int32_t& level, std::int32_t (*compute)(double),
                                       std::int32_t defaultVolume, std::unique_ptr<VolumeSamplePlayer> sample)
{
    // The function keeps references to the volume, the mute and the level, so these must outlive
    // the row. MakeRows passes only settings and global levels.
    auto notify = [&volume, &mute, &level, compute, defaultVolume](notify_t code) {
        return ChannelNotify(code, level, compute, volume, mute, defaultVolume);
    };
    return std::make_unique<se_volume_t>(controls, &volume, &mute, notify, std::move(sample));
}

// The rows are static because the returned struct holds plain pointers to them and owns nothing.
// SoundRows calls this once.
sound_rows_t MakeRows()
{
    static volume_t master({1232, 1233, 1231, 1234}, &S().MasterVolume, &S().MasterMute, MasterNotify);
    static volume_t music({1236, 1237, 1235, 1238}, &S().MusicVolume, &S().MusicMute, MusicNotify);
    static auto effects = SampleRow({1240, 1241, 1239, 1242}, S().SoundVolume, S().SoundMute, soundEffectLevel,
                                    ComputeSoundAttenuation, 95,
                                    std::make_unique<VolumeSamplePlayer>(1, u"se076", &soundEffectLevel));
    // Unlike the other samples, this one also gets VoicePower and the boost factor, by pointer, so
    // later changes to either can reach it.
    static auto voices = SampleRow({1244, 1245, 1243, 1246}, S().VoiceVolume, S().VoiceMute, voiceLevel,
                                   ComputeVoiceAttenuation, 100,
                                   std::make_unique<VolumeSamplePlayer>(2, kVoiceSample, &voiceLevel, &S().VoicePower,
                                                                        &voiceBoostFactor));
    // The background voices have no sample of their own: their slider only sets the level.
    static auto back = SampleRow({1252, 1254, 1250, 1256}, S().BackVolume, S().BackMute, backgroundVoiceLevel,
                                 ComputeBackVoiceAttenuation, 100,
                                 std::make_unique<VolumeSamplePlayer>(2, u"", &backgroundVoiceLevel));
    return {&master, &music, effects.get(), voices.get(), back.get()};
}

std::array<volume_t*, 5> InOrder()
{
    sound_rows_t& rows = SoundRows();
    return {rows.master, rows.music, rows.effects, rows.voices, rows.back};
}

bool BackVoicesInstalled()
{
    // Looked up once per run; a package added while the program runs has no effect until the next
    // start.
    static const bool installed = FileExists(CreateFileName(0, u"backvoice.pak")) != 0;
    return installed;
}

// Without background voices their row goes and the others spread over its room.
void HideBackVoiceRow(HWND page)
{
    for (int id : {1382, 1250, 1252, 1254, 1256, VolumeMinLabel(1252), VolumeMaxLabel(1252)})
        win::ShowDlgItem(page, id, false);
    win::OffsetDlgItem(page, kSeparator, 0, 3);
    // Each row moves 6 units further than the one above it: music by 6, effects by 12, voices by
    // 18. The master row stays, so the gaps between the rows grow evenly.
    const std::array<std::pair<std::array<int, 7>, int>, 3> rows = {{
        {{1385, 1235, 1236, 1237, 1238, VolumeMinLabel(1236), VolumeMaxLabel(1236)}, 6},
        {{1384, 1239, 1240, 1241, 1242, VolumeMinLabel(1240), VolumeMaxLabel(1240)}, 12},
        {{1383, 1243, 1244, 1245, 1246, VolumeMinLabel(1244), VolumeMaxLabel(1244)}, 18},
    }};
    for (const auto& [ids, dy] : rows) {
        for (int id : ids)
            win::OffsetDlgItem(page, id, 0, dy);
    }
}

void InitSoundPage(HWND page)
{
    const bool device = SoundDeviceOpen();
    win::EnableDlgItem(page, 1244, device);
    win::EnableDlgItem(page, 1252, device);
    sound_rows_t& rows = SoundRows();
    // The casts give the list a single element type, which a braced list in a range-for needs. The
    // rows outlive the page, so they are attached anew each time it opens.
    for (volume_t* row : {static_cast<volume_t*>(rows.back), static_cast<volume_t*>(rows.voices),
                          static_cast<volume_t*>(rows.effects), rows.music, rows.master})
        row->attach(page);
    win::CheckDlgButton(page, kVoicePower, S().VoicePower != 0);
    if (!BackVoicesInstalled())
        HideBackVoiceRow(page);
    AttachHelpTexts(page, kSoundHelp);
}

void PlayVoiceSample()
{
    // DirectSound counts volume from -10000 for silence up to 0 for full, so a voiceLevel of 10000
    // becomes 0 here and one of 8000 becomes -2000.
    PlaySoundOnce(CreateFileName(kVoiceFileKind, kVoiceSample), voiceLevel - 10000, ::platform::audio::DSBCAPS_CTRLVOLUME,
                  S().VoicePower ? voiceBoostFactor : 1.0);
}

void RestoreSoundDefaults(HWND page)
{
    if (!AskRestoreDefaults(page))
        return;
    for (volume_t* row : InOrder())
        row->reset();
    S().VoicePower = 0;
    voiceBoostFactor = 2.0f;
    if (win::IsDlgItemEnabled(page, kVoicePower))
        win::CheckDlgButton(page, kVoicePower, false);
    // With the stored values gone, Store writes none of these settings again on closing unless the
    // player has moved it off its default, since StoreDword skips a default that is not stored.
    DeleteMainValues(kSoundStoredValues);
}

void Store()
{
    sound_rows_t& rows = SoundRows();
    for (se_volume_t* row : {rows.effects, rows.voices, rows.back})
        row->sample().stop();
    // The defaults given here must equal those the notify functions restore, such as 35 for music
    // and 95 for effects. If they differed, a restored value would be written as if the player had
    // chosen it.
    StoreMainDword(u"MasterVolume", S().MasterVolume, 100);
    StoreMainDword(u"SoundVolume", S().SoundVolume, 95);
    StoreMainDword(u"MusicVolume", S().MusicVolume, 35);
    StoreMainDword(u"VoiceVolume", S().VoiceVolume, 100);
    StoreMainDword(u"BackVolume", S().BackVolume, 100);
    StoreMainDword(u"MasterMute", S().MasterMute, 0);
    StoreMainDword(u"SoundMute", S().SoundMute, 0);
    StoreMainDword(u"MusicMute", S().MusicMute, 0);
    StoreMainDword(u"VoiceMute", S().VoiceMute, 0);
    StoreMainDword(u"BackMute", S().BackMute, 0);
    StoreMainDword(u"VoicePower", S().VoicePower, 0);
}

void SoundPageCommand(HWND page, int id, UINT code)
{
    // The first row that takes the command ends the search; what no row takes may belong to the
    // check box or the restore button.
    for (volume_t* row : InOrder()) {
        if (row->on_command(id, code))
            return;
    }
    if (id == kVoicePower && code == win::BN_CLICKED) {
        // Set before the sample plays, so that the player hears the new choice, both on ticking
        // and on clearing the box.
        S().VoicePower = win::IsDlgButtonChecked(page, kVoicePower) ? 1 : 0;
        PlayVoiceSample();
    } else if (id == kSoundRestore && code == win::BN_CLICKED) {
        RestoreSoundDefaults(page);
    }
}

}  // namespace

sound_rows_t& SoundRows()
{
    static sound_rows_t rows = MakeRows();
    return rows;
}

LRESULT SoundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: InitSoundPage(page); return 1;
    case win::WM_HSCROLL:
        // For WM_HSCROLL from a control, lParam is the handle of that control, and each row
        // compares it until one accepts the message.
        for (volume_t* row : InOrder()) {
            if (row->on_scroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam)))
                break;
        }
        return 1;
    case WM_COMMAND: SoundPageCommand(page, LOWORD(wParam), HIWORD(wParam)); return 1;
    case WM_DESTROY: Store(); return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
