// The game's mouse cursor drawn from a sheet of cursor pictures (as the window system's colour
// cursor, or as a quad the frame draws last), its modes and animation, the automatic glide toward
// a target, the dialog-box mode that lets system dialogs appear over the game, and the request
// for a text-entry dialog, and the help balloons of dialog controls.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/hresult.h"
#include "platform/win/win_types.h"

// One record of "mainCursor.dat" (360 bytes each).
struct CursorRecord {
    std::u16string imageName;  // "*..." means the system arrow
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    struct { std::int32_t x = 0, y = 0; } hotSpot[16];
    struct { std::int32_t frames = 0; std::uint32_t milliseconds = 0; } animation[16];
    bool SystemArrow() const { return !imageName.empty() && imageName[0] == u'*'; }
};
inline constexpr std::size_t cursorRecordBytes = 360;

// Records of a cursor file; the remainder after the last whole record is ignored.
std::vector<CursorRecord> ParseCursorRecords(std::span<const std::uint8_t> file);
// What is wrong with a cursor file of that many bytes and its records, one text per fault: a
// remainder or no record at all, a cell size that is not positive, a negative frame count.
std::vector<std::string> DescribeCursorTableProblems(std::size_t bytes, const std::vector<CursorRecord>& records);

extern std::vector<CursorRecord> cursorTable;
extern std::int32_t cursorIndex;
extern std::int32_t appliedCursorIndex;
extern std::int32_t requestedCursorMode;
extern std::int32_t appliedCursorMode;
extern double cursorAnimTime;
extern std::int32_t hwCursorWanted;
extern std::int32_t hwCursorShown;
extern std::int32_t dialogBoxNesting;

// The cell of mode and frame within the sheet.
struct CursorCell {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
CursorCell CursorCellOf(const CursorRecord& record, int mode, int frame);
// The animation frame after `seconds` of mode m (0 with fewer than 2 frames; a frame time of 0
// counts as one frame).
int CursorFrameAt(const CursorRecord& record, int mode, double seconds);

std::int32_t SetCursorMode(std::int32_t mode);
std::int32_t UpdateCursor(double delta);
void ShowHardwareCursor(bool show, bool force);
void ReleaseCursorResources();
void GlideCursor(double delta);
void SetCursorGlideTarget(std::int32_t x, std::int32_t y);
// Forgets the glide in progress and aims at a new target ({-1, -1}: none).
void RestartCursorGlide(std::int32_t x, std::int32_t y);
// A glide target is set.
bool CursorGlideActive();
HRESULT EnableDialogBox(bool enable);
// Gives a dialog control a help text, shown as a balloon while "BalloonEnable" is on. A control
// keeps the first text it was given.
void SetBalloonHelp(HWND control, std::u16string_view text);
// The hot spot of the requested mode and whether a software cursor image is there to draw.
bool SoftwareCursorVisible(std::int32_t& hotX, std::int32_t& hotY);

// The text-entry request of message 1047.
struct INPUTTEXTINFO {
    std::u16string firstText;
    std::u16string secondText;
    std::int32_t maxLength = 0x7FFFFFFF;
    std::int32_t state = 0;  // 1 while shown, 3 when done, 4 when a newer request replaced it
    std::int32_t reserved = 0;
};
std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string_view first, std::u16string_view second);
std::shared_ptr<INPUTTEXTINFO>& CurrentTextInputRequest();
