// Widgets on the recording device with a private data folder: image table records, image font
// records and pictures written by the test.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "framework/recording_device.h"
#include "ui/image_records.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::test {

// The colour the display tests clear their screen to.
inline constexpr D3DCOLOR kBackground = 0xFF000040;

imageinf_t image_record(std::int32_t id, const std::string& file, float x0, float y0, float x1, float y1,
                        float originX = NAN, float originY = NAN);
charcodeinf_entry_t glyph_entry(std::int32_t code, std::int32_t imageId, float xOffset, float advance, float right);
charcodeinf_entry_t kerning_entry(std::uint16_t first, std::uint16_t second, float adjustment);
charcodeinf_t font_record(std::int32_t fontId, const std::vector<charcodeinf_entry_t>& entries);

// The data folder of the program folder now set, with forward slashes.
std::string data_folder_path();
// bmp\<name>.png of the data folder, from ARGB pixels.
void write_picture(const std::string& name, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint32_t>& argb);

class widget_fixture_t : public ::testing::Test {
protected:
    widget_fixture_t();
    ~widget_fixture_t() override;

    // bmp\<name>.png, filled with one colour.
    void write_picture(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t argb) const;
    std::string folder() const { return folder_path_; }

    data_folder_t data_;
    recording_device_t rec_;

private:
    std::string folder_path_;
};

}  // namespace rothmel::test
