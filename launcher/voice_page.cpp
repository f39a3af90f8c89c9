#include <algorithm>
#include <mutex>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/registry_settings.h"
#include "launcher/page_templates.h"
#include "launcher/sample_file_kinds.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "launcher/sound_page.h"
#include "platform/audio/wave_format.h"
#include "script/scene/scene_voice.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"

namespace rothmel::launcher {

namespace {

constexpr int kMale = 1307;
constexpr int kFemale = 1308;
constexpr int kVoiceSkip = 1309;
constexpr int kVoiceRestore = 1310;
constexpr int kVolumeButtonBase = 1100;
constexpr int kPopupSlider = 1244;
constexpr int kPopupEdit = 1245;
constexpr std::int32_t kVolumeBits = 0xFFFF;
constexpr std::int32_t kCharacterOff = 0x10000;
constexpr const char16_t* kDefaultSample = u"Nk20040";

constexpr int kGroupTitles[] = {kMale, kFemale};

constexpr help_pair_t kVoiceHelp[] = {
    {kMale, 76}, {kFemale, 77}, {kVoiceSkip, 32}, {kVoiceRestore, 198}, {1350, 222}, {IDCANCEL, 14},
};

int RowCount()
{
    int count = 0;
    while (voiceSwitchTable[count].control != 0)
        ++count;
    return count;
}

int RowOfControl(int id)
{
    for (int i = 0; i < RowCount(); ++i) {
        if (voiceSwitchTable[i].control == id)
            return i;
    }
    return -1;
}

bool StoredValue(int row, std::int32_t& value)
{
    return ReadRegistryValue(u"voice", voiceSwitchTable[row].valueName, &value, sizeof value, nullptr) != 0;
}

void WriteCached(int row)
{
    WriteRegistryDword(static_cast<std::uint32_t>(voiceSettings[row].value), u"voice", voiceSwitchTable[row].valueName);
}

bool GroupOn(int row) { return (voiceSwitchTable[row].female ? voiceFemale : voiceMale) != 0; }

// A row's name in the session's language: its check box's text in the page template of that
// language (the table's own labels are Japanese).
std::u16string RowLabel(const VoiceSwitch& entry)
{
    for (const win::dialog_control_t& control : VoicePageTemplate(GetLocalizeInfo().resourceSet).controls)
        if (control.id == entry.control && !control.text.empty()) return control.text;
    return entry.label ? entry.label : u"";
}

void RefreshRow(HWND page, int row)
{
    const VoiceSwitch& entry = voiceSwitchTable[row];
    std::int32_t value = 100;
    const bool read = StoredValue(row, value);
    bool enabled = GroupOn(row);
    std::u16string caption = RowLabel(entry);
    std::int32_t volume = 100;
    bool on = true;
    if (!read && entry.dialogFlag) {
        caption = SystemText(75);
        enabled = false;
    } else if (read) {
        volume = static_cast<std::int16_t>(value & kVolumeBits);
        on = (value & kCharacterOff) == 0;
    }
    win::SetDlgItemText(page, entry.control, caption);
    win::EnableDlgItem(page, entry.control, enabled);
    win::CheckDlgButton(page, entry.control, on);
    const int button = kVolumeButtonBase + row;
    win::SetDlgItemText(page, button, NumberText(volume) + u" %");
    win::EnableDlgItem(page, button, enabled && on);
}

void RefreshRows(HWND page)
{
    for (int row = 0; row < RowCount(); ++row)
        RefreshRow(page, row);
}

// --- The voice volume popup -------------------------------------------------------------------

struct popup_state_t {
    HWND page = nullptr;
    int row = 0;
    bool on = true;
    std::int32_t volume = 100;
    DSSound* sample = nullptr;
};

std::u16string SampleName(int row)
{
    const VoiceSwitch& entry = voiceSwitchTable[row];
    char16_t last[260] = {};
    const std::u16string key = std::u16string(u"S_") + entry.valueName;
    std::uint32_t bytes = 0;
    if (ReadRegistryValue(u"voice", key.c_str(), last, sizeof last - sizeof(char16_t), &bytes) && last[0] != u'\0')
        return last;
    if (entry.pattern && std::u16string_view(entry.pattern) == u"*")
        return {};
    if (entry.pattern && entry.pattern[0] != u'\0')
        return entry.pattern;
    return kDefaultSample;
}

void ReleaseSample(popup_state_t& state)
{
    std::lock_guard guard(SoundLock());
    if (state.sample && directSound && directSound->Contains(state.sample))
        state.sample->Release();
    state.sample = nullptr;
}

void StartSample(popup_state_t& state)
{
    const std::u16string name = SampleName(state.row);
    if (name.empty() || !SoundDeviceOpen())
        return;
    const double gain = S().VoicePower ? voiceBoostFactor : 1.0;
    wave_data_t wave;
    const std::u16string path = CreateFileName(kVoiceFileKind, name.c_str());
    if (FAILED(DecodeWaveData(path, 0, gain, wave)))
        return;
    std::lock_guard guard(SoundLock());
    if (directSound &&
        SUCCEEDED(directSound->CreateWaveBuffer(path, wave, ::platform::audio::DSBCAPS_CTRLVOLUME, state.sample)))
        state.sample->Play(::platform::audio::DSBPLAY_LOOPING);
}

void LevelSample(popup_state_t& state)
{
    std::lock_guard guard(SoundLock());
    if (!state.sample)
        return;
    std::int32_t attenuation = voiceLevel - 10000;
    if (state.volume < 100)
        attenuation = sound::scale_attenuation(attenuation, state.volume / 100.0);
    state.sample->SetVolume(attenuation);
}

LRESULT PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<popup_state_t*>(win::GetDialogUserData(popup));
    switch (message) {
    case win::WM_INITDIALOG: {
        state = reinterpret_cast<popup_state_t*>(lParam);
        win::SetDialogUserData(popup, lParam);
        win::SetSliderRange(popup, kPopupSlider, 0, 100);
        win::SetSliderPos(popup, kPopupSlider, state->volume);
        win::SendDlgItemMessage(popup, kPopupEdit, win::EM_LIMITTEXT, 3, 0);
        win::SetDlgItemText(popup, kPopupEdit, NumberText(state->volume));
        const std::u16string title = win::GetDlgItemText(state->page, voiceSwitchTable[state->row].control);
        win::SetDialogTitle(popup, title);
        const std::u16string help = title.empty() ? SystemText(44) : FormatSystemText(202, title);
        for (int id : {kPopupSlider, kPopupEdit})
            win::SetControlHelpText(win::GetDlgItem(popup, id), help);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == kPopupEdit && HIWORD(wParam) == win::EN_UPDATE) {
            int typed = 0;
            if (ParseNumber(win::GetDlgItemText(popup, kPopupEdit), typed)) {
                state->volume = std::clamp(typed, 0, 100);
                win::SetSliderPos(popup, kPopupSlider, state->volume);
                if (typed != state->volume)
                    win::SetDlgItemText(popup, kPopupEdit, NumberText(state->volume));
            }
        } else if (id == IDOK || id == IDCANCEL) {
            ReleaseSample(*state);
            win::EndDialog(popup, id == IDOK ? 1 : 0);
        }
        return 1;
    }
    case win::WM_HSCROLL: {
        state->volume = std::clamp(win::GetSliderPos(popup, kPopupSlider), 0, 100);
        win::SetDlgItemText(popup, kPopupEdit, NumberText(state->volume));
        const UINT code = LOWORD(wParam);
        if (code == win::TB_THUMBTRACK && !state->sample)
            StartSample(*state);
        if (code == win::TB_THUMBPOSITION)
            ReleaseSample(*state);
        else
            LevelSample(*state);
        return 1;
    }
    case WM_CLOSE:
        ReleaseSample(*state);
        win::EndDialog(popup, 0);
        return 1;
    default: return 0;
    }
}

// --- The page ---------------------------------------------------------------------------------

void InitVoicePage(HWND page)
{
    win::CheckDlgButton(page, kVoiceSkip, S().VoiceSkip != 0);
    win::CheckDlgButton(page, kMale, voiceMale != 0);
    win::CheckDlgButton(page, kFemale, voiceFemale != 0);
    for (int row = 0; row < RowCount(); ++row) {
        const VoiceSwitch& entry = voiceSwitchTable[row];
        const std::u16string name = RowLabel(entry);
        if (HWND check = win::GetDlgItem(page, entry.control))
            win::SetControlHelpText(check, FormatSystemText(147, name));
        if (HWND button = win::GetDlgItem(page, kVolumeButtonBase + row))
            win::SetControlHelpText(button, FormatSystemText(202, name));
    }
    RefreshRows(page);
    AttachHelpTexts(page, kVoiceHelp);
    FitGroupTitleChecks(page, kGroupTitles);
}

void GroupClicked(HWND page, bool female)
{
    voiceMale = win::IsDlgButtonChecked(page, kMale) ? 1 : 0;
    voiceFemale = win::IsDlgButtonChecked(page, kFemale) ? 1 : 0;
    StoreDword(u"voice", u"male", voiceMale, 1);
    StoreDword(u"voice", u"female", voiceFemale, 1);
    for (int row = 0; row < RowCount(); ++row) {
        if ((voiceSwitchTable[row].female != 0) != female)
            continue;
        std::int32_t& value = voiceSettings[row].value;
        value = GroupOn(row) ? value & ~kVoiceGenderOff : value | kVoiceGenderOff;
        std::int32_t stored = 0;
        if (StoredValue(row, stored))
            WriteCached(row);
    }
    RefreshRows(page);
}

void RowClicked(HWND page, int row)
{
    std::int32_t& value = voiceSettings[row].value;
    const bool on = win::IsDlgButtonChecked(page, voiceSwitchTable[row].control);
    value = on ? value & ~kCharacterOff : value | kCharacterOff;
    WriteCached(row);
    RefreshRow(page, row);
}

void VolumeClicked(HWND page, int row)
{
    const std::int32_t value = voiceSettings[row].value;
    popup_state_t state{page, row, (value & kCharacterOff) == 0, static_cast<std::int16_t>(value & kVolumeBits), nullptr};
    const LRESULT result = win::DialogBoxParam(VoiceVolumeTemplate(GetLocalizeInfo().resourceSet), page, PopupProc,
                                               reinterpret_cast<LPARAM>(&state));
    if (result != 1)
        return;
    RefreshCharacterVoiceSetting(static_cast<std::uint32_t>(voiceSwitchTable[row].control), state.volume, state.on);
    WriteCached(row);
    RefreshRow(page, row);
}

void RestoreVoiceDefaults(HWND page)
{
    if (!AskRestoreDefaults(page))
        return;
    S().VoiceSkip = 0;
    win::CheckDlgButton(page, kVoiceSkip, false);
    DeleteRegistryValue(u"main", u"VoiceSkip");
    DeleteRegistryValue(u"voice", u"male");
    DeleteRegistryValue(u"voice", u"female");
    voiceMale = voiceFemale = 1;
    win::CheckDlgButton(page, kMale, true);
    win::CheckDlgButton(page, kFemale, true);
    for (int row = 0; row < RowCount(); ++row) {
        RefreshCharacterVoiceSetting(static_cast<std::uint32_t>(voiceSwitchTable[row].control), 100, true);
        std::int32_t stored = 0;
        if (StoredValue(row, stored))
            WriteCached(row);
    }
    RefreshRows(page);
}

void Command(HWND page, int id)
{
    if (id == kMale || id == kFemale)
        GroupClicked(page, id == kFemale);
    else if (id == kVoiceRestore)
        RestoreVoiceDefaults(page);
    else if (id >= kVolumeButtonBase && id < kVolumeButtonBase + RowCount())
        VolumeClicked(page, id - kVolumeButtonBase);
    else if (const int row = RowOfControl(id); row >= 0)
        RowClicked(page, row);
}

}  // namespace

LRESULT VoicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case win::WM_INITDIALOG: InitVoicePage(page); return 1;
    case WM_COMMAND:
        if (HIWORD(wParam) == win::BN_CLICKED)
            Command(page, LOWORD(wParam));
        return 1;
    case WM_DESTROY:
        S().VoiceSkip = win::IsDlgButtonChecked(page, kVoiceSkip) ? 1 : 0;
        StoreMainDword(u"VoiceSkip", S().VoiceSkip, 0);
        return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
