// Fixtures of the save-slot tests: a temporary save folder, a clock the test sets, a file layer
// that fails its n-th copy or delete and counts whole reads, and makers of save files and pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system/saves/slot_directory.h"

namespace rothmel::saves::test {

class test_storage_t : public slot_storage_t {
public:
    std::optional<std::uint64_t> FileTime(std::u16string_view path) override;
    bool CopyFile(std::u16string_view destination, std::u16string_view source) override;
    bool WriteFile(std::u16string_view path, std::span<const std::uint8_t> bytes) override;
    bool DeleteFile(std::u16string_view path) override;
    bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) override;
    std::uint64_t SystemTime() override { return now; }
    double ElapsedSeconds() override { return elapsed; }

    std::uint64_t now = 1;
    double elapsed = 0.0;
    int copies = 0;
    int fail_copy_at = 0;   // 1-based; 0 never fails
    int deletes = 0;
    int fail_delete_at = 0;  // 1-based; 0 never fails
    int whole_reads = 0;     // files read whole, not only their head
    bool fail_writes = false;
    std::map<std::u16string, std::uint64_t> times;  // last-write times set by the test
};

std::vector<std::uint8_t> FileBytes(const std::u16string& path);

// A 24-bit bitmap of 4 x 2 pixels, as the capture's bitmap writer makes one.
std::vector<std::uint8_t> SmallBitmap(std::uint8_t shade = 0x40);

class SavesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A valid save of slot with a caption, its file time set to time.
    void WriteSave(int slot, std::uint64_t time, const std::u16string& caption = u"caption");
    void WritePicture(int slot);
    // Every file in the save folder with its bytes.
    std::map<std::string, std::vector<std::uint8_t>> FolderFiles() const;
    // The same without the work files a copy or swap leaves behind.
    std::map<std::string, std::vector<std::uint8_t>> SlotFiles() const;

    std::filesystem::path folder_;
    test_storage_t storage_;
    std::unique_ptr<slot_directory_t> directory_;
};

}  // namespace rothmel::saves::test
