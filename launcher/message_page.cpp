#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/window_colour.h"
#include "base/debug_log.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "launcher/message_font.h"
#include "launcher/message_page.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "launcher/text_speed_sample.h"
#include "platform/clock.h"
#include "platform/image/image.h"
#include "platform/registry_document.h"
#include "platform/win/window_system.h"
#include "script/scene/message_window_effect.h"

namespace rothmel::launcher {

namespace {

constexpr int kTextSpeed = 1253;
constexpr int kSample = 1255;
constexpr int kAutoLabel = 1259;
constexpr int kAutoSpeed = 1260;
constexpr int kFaceName = 1340;
constexpr int kChangeFont = 1339;
constexpr int kMessageRestore = 1265;
constexpr int kOpacity = 1325;
constexpr int kGradient = 1360;
constexpr const char16_t* kGradientFile = u"bmp\\dialog\\opacity.png";
constexpr UINT_PTR kSampleTimer = 3;
constexpr UINT kSampleMs = 10;
constexpr std::uint32_t kSampleText = 182;
constexpr std::uint32_t kAutoLabelText = 20;
constexpr std::int32_t kDefaultHsv[4] = {0, 0, 255, 153};
constexpr std::uint32_t kDefaultColour = 0x99FFFFFF;

// Hue, saturation, value, alpha: slider, edit box and largest number of each.
struct colour_channel_t {
    int slider;
    int edit;
    int maximum;
};
constexpr std::array<colour_channel_t, 4> kChannels = {{{1313, 1327, 359}, {1315, 1328, 255},
                                                        {1314, 1329, 255}, {kOpacity, 1251, 255}}};

struct check_value_t {
    int control;
    std::int32_t MainSettings::*value;
    const char16_t* name;
    std::int32_t defaultValue;
};
constexpr std::array<check_value_t, 6> kChecks = {{
    {1257, &MainSettings::MsgSkipUnseen, u"MsgSkipUnseen", 0},
    {1258, &MainSettings::MsgSkipLowCancel, u"MsgSkipLowCancel", 0},
    {1262, &MainSettings::MsgUseRuby, u"MsgUseRuby", 1},
    {1261, &MainSettings::MsgAutoNoVoiceToSkip, u"MsgAutoNoVoiceToSkip", 0},
    {1263, &MainSettings::MsgAlreadyColor, u"MsgAlreadyColor", 0},
    {1264, &MainSettings::MsgBtnAutoHide, u"MsgBtnAutoHide", 0},
}};

constexpr help_pair_t kMessageHelp[] = {
    {1257, 35}, {1258, 29}, {1262, 34}, {1253, 181}, {1260, 33}, {1261, 36}, {1313, 25}, {1327, 25},
    {1315, 26}, {1328, 26}, {1314, 27}, {1329, 27}, {kOpacity, 28}, {1251, 28}, {kMessageRestore, 198},
    {1263, 183}, {1264, 180}, {kChangeFont, 203}, {1347, 204}, {IDCANCEL, 14},
};

constexpr const char16_t* kMessageStoredValues[] = {u"MsgSkipUnseen",        u"MsgSkipLowCancel", u"MsgUseRuby",
                                                    u"TextSpeed",            u"MsgAutoInterval",  u"MsgAutoUnit",
                                                    u"MsgAutoNoVoiceToSkip", u"MsgAlreadyColor",  u"MsgBtnAutoHide",
                                                    u"WndColor",             u"WndColorHSV"};

std::int32_t workingHsv[4] = {0, 0, 255, 153};
std::uint32_t lastTick = 0;
bool ticking = false;

text_speed_sample_t& Sample()
{
    static text_speed_sample_t sample(SystemText(kSampleText));
    return sample;
}

void ShowSample(HWND page)
{
    const std::uint32_t now = timeGetTime();
    const double seconds = ticking ? (now - lastTick) / 1000.0 : 0.0;
    lastTick = now;
    ticking = true;
    win::SetDlgItemText(page, kSample, Sample().advance(seconds, std::min(S().TextSpeed, 12)));
}

void ShowAutoSpeed(HWND page, int index)
{
    win::SetDlgItemText(page, kAutoLabel, FormatSystemText(kAutoLabelText, SystemText(GetAutoAdvanceSpeed(index).name)));
}

// A colour channel takes a new number (clamped); controls follow, and a change recolours the
// message windows at once.
void ApplyColour(HWND page, std::size_t channel, int number)
{
    const colour_channel_t& c = kChannels[channel];
    if (!win::GetDlgItem(page, c.slider))
        return;
    const int value = std::clamp(number, 0, c.maximum);
    if (win::GetSliderPos(page, c.slider) != value)
        win::SetSliderPos(page, c.slider, value);
    int shown = 0;
    const std::u16string text = win::GetDlgItemText(page, c.edit);
    if ((ParseNumber(text, shown) && shown != value) || (value != 0 && !ParseNumber(text, shown)))
        win::SetDlgItemText(page, c.edit, NumberText(value));
    if (workingHsv[channel] == value)
        return;
    workingHsv[channel] = value;
    std::copy(std::begin(workingHsv), std::end(workingHsv), S().WndColorHSV);
    S().WndColor = HsvToArgb(workingHsv[0], workingHsv[1], workingHsv[2], workingHsv[3]);
    ApplyMessageWindowColor();
    if (mainWindow)
        win::InvalidateRect(mainWindow);
}

void ShowColour(HWND page)
{
    for (std::size_t i = 0; i < kChannels.size(); ++i) {
        win::SetSliderRange(page, kChannels[i].slider, 0, kChannels[i].maximum);
        win::SetSliderPos(page, kChannels[i].slider, workingHsv[i]);
        win::SendDlgItemMessage(page, kChannels[i].edit, win::EM_LIMITTEXT, 3, 0);
        win::SetDlgItemText(page, kChannels[i].edit, NumberText(workingHsv[i]));
    }
}

void ShowValues(HWND page)
{
    for (const check_value_t& check : kChecks)
        win::CheckDlgButton(page, check.control, S().*check.value != 0);
    win::SetSliderRange(page, kTextSpeed, 0, 12);
    win::SetSliderPos(page, kTextSpeed, S().TextSpeed);
    win::SetSliderRange(page, kAutoSpeed, 0, kAutoAdvanceSpeedCount - 1);
    const int index = FindAutoAdvanceSpeedIndex();
    win::SetSliderPos(page, kAutoSpeed, index);
    ShowAutoSpeed(page, index);
    win::SetDlgItemText(page, kFaceName, FaceName(MessageFontRecord().logfont));
}

// The gradient beside the opacity slider, from the game's data; without it the picture stays
// empty (the missing file is logged by the file layer, a broken one here).
void ShowGradient(HWND page)
{
    if (!win::GetDlgItem(page, kGradient))
        return;
    std::uint32_t size = 0;
    const local_bytes_t file = LoadFile(kGradientFile, &size);
    if (!file)
        return;
    image::image_t decoded;
    std::string error;
    if (!image::DecodeImage(file.get(), size, decoded, error) || decoded.format != D3DFMT_A8R8G8B8) {
        DebugPrintf("Message page: the opacity gradient cannot be shown: %s", error.empty() ? "not a colour picture" : error.c_str());
        return;
    }
    win::dialog_picture_t picture{static_cast<int>(decoded.info.width), static_cast<int>(decoded.info.height), {}};
    picture.argb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    std::memcpy(picture.argb.data(), decoded.data.data(), picture.argb.size() * sizeof(std::uint32_t));
    win::SetDlgItemPicture(page, kGradient, std::move(picture));
}

void InitMessagePage(HWND page)
{
    std::copy(std::begin(S().WndColorHSV), std::end(S().WndColorHSV), workingHsv);
    ShowColour(page);
    ShowValues(page);
    Sample().restart();
    ticking = false;
    ShowSample(page);
    win::SetDialogTimer(page, kSampleTimer, kSampleMs);
    ShowGradient(page);
    FitGradientToSlider(page);
    AttachHelpTexts(page, kMessageHelp);
}

void Scroll(HWND page, HWND slider)
{
    if (slider == win::GetDlgItem(page, kTextSpeed)) {
        S().TextSpeed = win::GetSliderPos(page, kTextSpeed);
    } else if (slider == win::GetDlgItem(page, kAutoSpeed)) {
        const int index = win::GetSliderPos(page, kAutoSpeed);
        const auto_advance_speed_t& row = GetAutoAdvanceSpeed(index);
        S().MsgAutoUnit = row.unit;
        S().MsgAutoInterval = row.interval;
        ShowAutoSpeed(page, index);
    } else {
        for (std::size_t i = 0; i < kChannels.size(); ++i)
            ApplyColour(page, i, win::GetSliderPos(page, kChannels[i].slider));
    }
}

void ChangeFont(HWND page)
{
    const FontDescription& current = MessageFontRecord();
    win::font_choice_t initial{FaceName(current.logfont), u"", current.logfont.lfWeight, false};
    const auto offer = [](std::u16string_view, std::u16string_view style) { return OfferedMessageFontStyle(style); };
    const std::optional<win::font_choice_t> chosen = win::ChooseDialogFont(page, initial, offer);
    if (!chosen)
        return;
    if (chosen->family.empty()) {
        win::MessageBeep(win::MB_ICONHAND);
        return;
    }
    StoreMessageFont(chosen->family, chosen->weight);
    win::SetDlgItemText(page, kFaceName, FaceName(MessageFontRecord().logfont));
}

void RestoreMessageDefaults(HWND page)
{
    if (!AskRestoreDefaults(page))
        return;
    S().WndColor = kDefaultColour;
    std::copy(std::begin(kDefaultHsv), std::end(kDefaultHsv), S().WndColorHSV);
    std::copy(std::begin(kDefaultHsv), std::end(kDefaultHsv), workingHsv);
    ShowColour(page);
    ApplyMessageWindowColor();
    if (mainWindow)
        win::InvalidateRect(mainWindow);
    for (const check_value_t& check : kChecks)
        S().*check.value = check.defaultValue;
    S().TextSpeed = 8;
    S().MsgAutoUnit = 60;
    S().MsgAutoInterval = 1000;
    DeleteRegistryValue(u"main", u"MessageFont");
    LoadMessageFont();
    ShowValues(page);
    DeleteMainValues(kMessageStoredValues);
}

void StoreMessagePage(HWND page)
{
    win::KillDialogTimer(page, kSampleTimer);
    for (const check_value_t& check : kChecks) {
        S().*check.value = win::IsDlgButtonChecked(page, check.control) ? 1 : 0;
        StoreMainDword(check.name, S().*check.value, check.defaultValue);
    }
    StoreMainDword(u"TextSpeed", S().TextSpeed, 8);
    StoreMainDword(u"MsgAutoInterval", S().MsgAutoInterval, 1000);
    StoreMainDword(u"MsgAutoUnit", S().MsgAutoUnit, 60);
    StoreMainDword(u"WndColor", static_cast<std::int32_t>(S().WndColor), static_cast<std::int32_t>(kDefaultColour));
    const bool isDefault = std::equal(std::begin(kDefaultHsv), std::end(kDefaultHsv), S().WndColorHSV);
    if (!isDefault || RegistryValueExists(u"main", u"WndColorHSV"))
        WriteRegistryValue(u"main", u"WndColorHSV", REG_BINARY, S().WndColorHSV, sizeof S().WndColorHSV);
}

void MessagePageCommand(HWND page, int id, UINT code)
{
    if (code == win::EN_UPDATE) {
        for (std::size_t i = 0; i < kChannels.size(); ++i) {
            int number = 0;
            if (id == kChannels[i].edit) {
                ParseNumber(win::GetDlgItemText(page, id), number);
                ApplyColour(page, i, number);
            }
        }
        return;
    }
    if (code != win::BN_CLICKED)
        return;
    if (id == kChangeFont)
        ChangeFont(page);
    else if (id == kMessageRestore)
        RestoreMessageDefaults(page);
}

}  // namespace

const auto_advance_speed_t& GetAutoAdvanceSpeed(int index)
{
    static const std::array<auto_advance_speed_t, kAutoAdvanceSpeedCount> rows = {{
        {37, 2000, 100}, {38, 1500, 80}, {39, 1000, 60}, {40, 700, 35}, {41, 300, 10},
    }};
    return rows[static_cast<std::size_t>(std::clamp(index, 0, kAutoAdvanceSpeedCount - 1))];
}

int FindAutoAdvanceSpeedIndex()
{
    const auto unit = static_cast<std::uint32_t>(S().MsgAutoUnit);
    for (int i = 0; i < kAutoAdvanceSpeedCount; ++i) {
        if (static_cast<std::uint32_t>(GetAutoAdvanceSpeed(i).unit) <= unit)
            return i;
    }
    for (int i = 0; i < kAutoAdvanceSpeedCount; ++i) {
        if (GetAutoAdvanceSpeed(i).unit == 60)
            return i;
    }
    return kAutoAdvanceSpeedCount / 2;
}

void FitGradientToSlider(HWND page)
{
    if (!win::GetDlgItem(page, kGradient) || !win::GetDlgItem(page, kOpacity))
        return;
    const RECT picture = win::GetDlgItemRect(page, kGradient);
    const int width = RectWidth(picture);
    const int sliderWidth = RectWidth(win::GetDlgItemRect(page, kOpacity));
    if (width <= 0 || width == sliderWidth)
        return;
    const double scale = static_cast<double>(sliderWidth) / width;
    win::SizeDlgItem(page, kGradient, sliderWidth, static_cast<int>(std::lround(RectHeight(picture) * scale)));
}

LRESULT MessagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: InitMessagePage(page); return 1;
    case win::WM_HSCROLL: Scroll(page, reinterpret_cast<HWND>(lParam)); return 1;
    case WM_COMMAND: MessagePageCommand(page, LOWORD(wParam), HIWORD(wParam)); return 1;
    case WM_TIMER:
        if (wParam == kSampleTimer)
            ShowSample(page);
        return 1;
    case WM_DESTROY: StoreMessagePage(page); return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
