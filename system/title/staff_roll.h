// The staff roll: lines of text in five sizes and pictures that scroll up in step with the
// music, still pictures that fade in and out at the top, and a fade to the background at the
// end. Its clock is the music's play time, so the data's times are milliseconds of the music.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/process.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"

inline constexpr std::size_t kStaffRecordBytes = 265;
inline constexpr std::size_t kStaffFontCount = 5;

struct staff_record_t {
    std::int32_t kind = 0;
    std::int32_t value = 0;
    char alignment = 0;
    std::string text;
};
// Whole records; empty when the size is 0 or not a multiple of the record size.
std::vector<staff_record_t> ParseStaffRecords(std::span<const std::uint8_t> file);

// The roll's clock in milliseconds: the music's play time, or the wall clock while no music can
// play; tests put their own clock here.
std::function<std::uint32_t()>& StaffMusicClock();

class CStaffRoll {
public:
    struct line_t {
        double start = 0, end = 0;
        std::size_t font = 0;
        std::int32_t x = 0;
        std::u16string text;
    };
    struct picture_t {
        double start = 0, end = std::numeric_limits<double>::infinity();
        double fade_in = 0, fade_out = 0;
        std::int32_t kind = 0;
        std::int32_t x = 0;
        std::u16string path;
        std::unique_ptr<D3DTexture, smart_ptr::releaser_t> texture;
    };

    CStaffRoll();
    bool Load(const std::u16string& fileName);
    // Lays the records out; false for a refused file.
    bool LoadRecords(const std::vector<staff_record_t>& records);
    // Advances and draws; true when the roll has ended.
    bool Draw();
    double Clock() const;
    // The clock has reached the end time; or, for a roll without its end record, nothing is
    // left to show.
    bool Ended(double clock) const;

    std::vector<line_t> pending_lines, shown_lines;
    std::vector<picture_t> pending_pictures, shown_pictures;
    double created_at = 0;
    double end_time = std::numeric_limits<double>::infinity();
    double extra = 0;
    std::array<font_holder_t, kStaffFontCount> fonts;
    std::array<std::int32_t, kStaffFontCount> line_heights{};
};

class CStaffProcess : public CProcess {
public:
    CStaffProcess();
    ~CStaffProcess() override;
    std::int32_t Update(double delta) override;
    std::int32_t Draw() override;
};

struct staff_state_t {
    std::vector<std::unique_ptr<CStaffRoll>> tracks;
    CStaffProcess* process = nullptr;
    bool light = false;
    std::uint32_t skip = 0;
    bool finished = false;
    double fade = std::numeric_limits<double>::infinity();
};
staff_state_t& StaffState();

// Starts the roll of the staff roll file over a dark or a light background; false when the
// file does not load (the roll then runs empty).
bool BeginStaffRoll(const std::u16string& fileName, bool light);
