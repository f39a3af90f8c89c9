// Streamed music: a hidden window of class "MUSIC" owns the piece being played. Other code talks
// to it with messages; it starts one worker thread per piece, which streams a wave file through
// a 256 KiB ring buffer, loops it or chains a first part into a looping second part.
#pragma once
#include "platform/win/win_types.h"

#include <atomic>
#include <cstdint>
#include <string>

// The window's messages, from the first user message number (0x400) on.
inline constexpr UINT WM_MUSIC_PLAY = 0x0400;      // wParam mode 0/1/2, lParam wide name
inline constexpr UINT WM_MUSIC_STOP = 0x0401;
inline constexpr UINT WM_MUSIC_PAUSE = 0x0402;     // wParam 1 pause, 0 resume
inline constexpr UINT WM_MUSIC_VOLUME = 0x0403;    // wParam 0 .. 10000
inline constexpr UINT WM_MUSIC_POSITION = 0x0404;  // result: milliseconds played
inline constexpr UINT_PTR kMusicFadeTimer = 2;
inline constexpr std::uint32_t kMusicRingBytes = 0x40000;

// The music state shared by the window (main thread) and its worker thread.
extern std::atomic<HWND> music_window;
extern std::atomic<std::int32_t> music_enabled;
extern std::atomic<std::int32_t> music_playing;
extern std::atomic<std::int32_t> music_paused;
extern std::atomic<std::int32_t> music_mode;
extern std::atomic<std::int32_t> music_target;
extern std::atomic<std::int32_t> music_level;
extern std::atomic<std::int32_t> music_cap;
extern std::atomic<std::uint32_t> music_start_time;

// Creates the window owned by the main window; null when there is no sound device.
HWND CreateMusicWindow(HWND owner);
// Ends the worker thread and destroys the window.
void DestroyMusicWindow();

// The name the worker recorded for the piece it plays (the second part's name once chained).
std::u16string GetMusicName();

// Play request: what callers send as WM_MUSIC_PLAY.
void PlayMusic(std::int32_t mode, const std::u16string& fileName);
void StopMusic();
void PauseMusic(bool pause);
void FadeMusicTo(std::int32_t milliseconds, std::int32_t target);
// Sets music_target and sends the volume message.
void SetMusicVolume(std::int32_t volume);
std::uint32_t GetMusicPosition();
// Sets the playing piece's volume again from its level, its cap and the volume channels; called
// from any thread (it takes the sound lock, as the worker does).
void ApplyMusicChannels();
