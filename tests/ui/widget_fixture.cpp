/*
 * Builds the table records and PNG pictures that widget tests read from their data folder. The
 * record helpers return values for a test to write as tables, while pictures go straight to the
 * bmp folder. The fixture drops loaded image fonts both before and after a test, so glyphs from
 * one test's tables don't turn up in another.
 */
#include "widget_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/image/image.h"
#include "ui/image_records.h"

namespace rothmel::test {

imageinf_t image_record(std::int32_t id, const std::string& file, float x0, float y0, float x1, float y1,
                        float originX, float originY)
{
    imageinf_t record = blank<imageinf_t>();
    record.id = id;
    record.origin_x = originX;
    record.origin_y = originY;
    record.x0 = x0;
    record.y0 = y0;
    record.x1 = x1;
    record.y1 = y1;
    // A longer name is cut to the field, and one that fills it has no terminating zero.
    std::memcpy(record.file_name, file.data(), std::min(file.size(), sizeof record.file_name));
    return record;
}

charcodeinf_entry_t glyph_entry(std::int32_t code, std::int32_t imageId, float xOffset, float advance, float right)
{
    return {code, imageId, xOffset, advance, right};
}

charcodeinf_entry_t kerning_entry(std::uint16_t first, std::uint16_t second, float adjustment)
{
    // The leading -1 lands where a glyph entry keeps its code and marks the entry as a pair.
    charcodeinf_kerning_t pair{-1, first, second, adjustment, {}};
    charcodeinf_entry_t entry;
    std::memcpy(&entry, &pair, sizeof entry);
    return entry;
}

charcodeinf_t font_record(std::int32_t fontId, const std::vector<charcodeinf_entry_t>& entries)
{
    charcodeinf_t record = blank<charcodeinf_t>();
    record.id = fontId;
    for (std::size_t i = 0; i < std::size(record.entries); ++i) {
        // Spare slots become empty kerning pairs, because a zeroed entry would read as a glyph
        // with code 0. Entries beyond the array are dropped.
        record.entries[i] = i < entries.size() ? entries[i] : kerning_entry(0, 0, 0);
    }
    return record;
}

std::string data_folder_path()
{
    std::u16string root = GetDataRoot();
    for (char16_t& c : root) {
        if (c == u'\\') c = u'/';
    }
    // Narrows unit by unit, which holds for ASCII paths only.
    return std::string(root.begin(), root.end());
}

void write_picture(const std::string& name, std::uint32_t width, std::uint32_t height,
                   const std::vector<std::uint32_t>& argb)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(image::EncodeImage(image::file_format::png, argb.data(), width * 4, width, height, bytes, error));
    std::filesystem::create_directories(data_folder_path() + "bmp");
    std::ofstream(data_folder_path() + "bmp/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// folder_path_ is declared after data_, so the path is read once data_ has been constructed.
widget_fixture_t::widget_fixture_t() : folder_path_(data_folder_path())
{
    widget::forget_image_fonts();
    std::filesystem::create_directories(folder_path_ + "bmp");
}

widget_fixture_t::~widget_fixture_t()
{
    widget::forget_image_fonts();
}

void widget_fixture_t::write_picture(const std::string& name, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t argb) const
{
    // The qualifier is needed: the member of the same name hides the free function.
    test::write_picture(name, width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

}  // namespace rothmel::test
