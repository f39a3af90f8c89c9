// Title tests' makers: item and animation records as the data files store them, and a save
// folder of the test's own for the gallery's flag file.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "system/title/title_records.h"

namespace title_test {

std::vector<std::uint8_t> ItemBytes(const TitleItemRecord& record);
std::vector<std::uint8_t> AnimationBytes(const TitleAnimation& animation);
// A record of one cell of w x h at (x, y) without pictures, results as given.
TitleItemRecord PlainItem(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t left = -1,
                          std::int32_t right = -1);

// The save folder and the program folder under a temporary folder, for one test.
class title_folder_t {
public:
    title_folder_t();
    ~title_folder_t();
    title_folder_t(const title_folder_t&) = delete;
    title_folder_t& operator=(const title_folder_t&) = delete;

    std::filesystem::path root;
    std::filesystem::path saves() const;
    // data\<name>.dat of the program folder.
    void WriteData(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // bmp\title\<name>.png of the program folder, one colour.
    void WritePicture(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t argb) const;

private:
    std::string saved_data_home_;
    bool had_data_home_ = false;
};

}  // namespace title_test
