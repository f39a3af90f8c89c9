// Game-pad state and capability records in the layouts of the two pad interfaces the game reads:
// the DirectInput joystick state (axes, POVs, 128 buttons) and the XInput game pad.
#pragma once
#include "platform/hresult.h"

#include <array>
#include <cstdint>

namespace platform::input {

// Sixteen raw bytes compared as a whole; pads.cpp fills them from SDL's GUID and alters the last
// byte to separate identical devices.
struct guid_t {
    std::array<std::uint8_t, 16> bytes{};
    friend bool operator==(const guid_t&, const guid_t&) = default;
};

// The DirectInput joystick state with 128 buttons (272 bytes).
struct DIJOYSTATE2 {
    std::int32_t lX, lY, lZ;
    std::int32_t lRx, lRy, lRz;
    std::int32_t rglSlider[2];
    // Hundredths of a degree clockwise from up, or POV_CENTERED.
    std::uint32_t rgdwPOV[4];
    // 0x80 while the button is down, 0 otherwise.
    std::uint8_t rgbButtons[128];
    // The velocity, acceleration and force fields from here on stay zero in pads.cpp, which fills
    // only positions, POVs and buttons.
    std::int32_t lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    std::int32_t rglVSlider[2];
    std::int32_t lAX, lAY, lAZ, lARx, lARy, lARz;
    std::int32_t rglASlider[2];
    std::int32_t lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    std::int32_t rglFSlider[2];
};
// 32 bytes of axes and sliders, 16 of POVs, 128 of buttons and 3 x 32 of derived axes make 272.
static_assert(sizeof(DIJOYSTATE2) == 272);

struct DIDEVCAPS {
    std::uint32_t dwSize;
    std::uint32_t dwFlags;
    std::uint32_t dwDevType;
    std::uint32_t dwAxes;
    std::uint32_t dwButtons;
    std::uint32_t dwPOVs;
    std::uint32_t dwFFSamplePeriod;
    std::uint32_t dwFFMinTimeResolution;
    std::uint32_t dwFirmwareRevision;
    std::uint32_t dwHardwareRevision;
    std::uint32_t dwFFDriverVersion;
};

inline constexpr std::uint32_t DIDC_ATTACHED = 0x1;
inline constexpr std::uint32_t DI8DEVTYPE_JOYSTICK = 0x14;
inline constexpr std::uint32_t DI8DEVTYPE_GAMEPAD = 0x15;
// Zero cannot mean centred, because it is the angle for up.
inline constexpr std::uint32_t POV_CENTERED = 0xFFFFFFFFu;

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = MakeHResult(0x80070005u);
inline constexpr HRESULT DIERR_NOTACQUIRED = MakeHResult(0x8007000Cu);
inline constexpr HRESULT DIERR_INPUTLOST = MakeHResult(0x8007001Eu);
inline constexpr HRESULT DIERR_UNPLUGGED = MakeHResult(0x80040209u);
// The same value as E_INVALIDARG, so callers cannot tell the two apart.
inline constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;

// Triggers run from 0 to 255; sticks are signed, with up and right positive.
struct XINPUT_GAMEPAD {
    std::uint16_t wButtons;
    std::uint8_t bLeftTrigger;
    std::uint8_t bRightTrigger;
    std::int16_t sThumbLX, sThumbLY, sThumbRX, sThumbRY;
};

// An unchanged packet number tells the caller that the pad has not changed since the last read.
struct XINPUT_STATE {
    std::uint32_t dwPacketNumber;
    XINPUT_GAMEPAD Gamepad;
};

// Here Gamepad holds a mask of the supported controls, not a live reading.
struct XINPUT_CAPABILITIES {
    std::uint8_t Type;
    std::uint8_t SubType;
    std::uint16_t Flags;
    XINPUT_GAMEPAD Gamepad;
};

inline constexpr std::uint32_t XINPUT_FLAG_GAMEPAD = 1;
inline constexpr std::uint8_t XINPUT_DEVTYPE_GAMEPAD = 1;
inline constexpr std::uint8_t XINPUT_DEVSUBTYPE_GAMEPAD = 1;

// One bit per button, combined with OR. 0x0400 and 0x0800 have no name here, so all fourteen
// together make 0xF3FF.
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
inline constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
inline constexpr std::uint16_t XINPUT_GAMEPAD_START = 0x0010;
inline constexpr std::uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
inline constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
inline constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
inline constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
inline constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
inline constexpr std::uint16_t XINPUT_GAMEPAD_A = 0x1000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_B = 0x2000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_X = 0x4000;
inline constexpr std::uint16_t XINPUT_GAMEPAD_Y = 0x8000;

// Plain unsigned codes returned by the XInput calls, unlike the HRESULTs of the DirectInput side.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_BAD_ARGUMENTS = 160;
inline constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;

}  // namespace platform::input
