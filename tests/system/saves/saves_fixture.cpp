/*
 * Backs the save-slot tests with real files in a temporary folder. The storage wrapper passes
 * calls on to slot_storage_t, but counts them, fails a chosen one or replaces a file time. SetUp
 * binds a fresh slot directory to that storage, and the writers then fill its folder with small
 * saves and pictures that the readers return as bytes for comparison.
 */
#include "system/saves/saves_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/byte_order.h"

namespace rothmel::saves::test {

std::optional<std::uint64_t> test_storage_t::FileTime(std::u16string_view path)
{
    // The real time is asked first, so an entry in times that outlives its file cannot make a
    // missing file seem present.
    const auto time = slot_storage_t::FileTime(path);
    const auto set = times.find(std::u16string(path));
    if (!time || set == times.end())
        return time;
    return set->second;
}

bool test_storage_t::CopyFile(std::u16string_view destination, std::u16string_view source)
{
    // Counting comes before the comparison, so 0 never matches. Only the n-th call fails, without
    // touching a file; later copies work again, which lets a rollback succeed.
    if (++copies == fail_copy_at)
        return false;
    return slot_storage_t::CopyFile(destination, source);
}

bool test_storage_t::DeleteFile(std::u16string_view path)
{
    if (++deletes == fail_delete_at)
        return false;
    return slot_storage_t::DeleteFile(path);
}

bool test_storage_t::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes)
{
    ++whole_reads;
    return slot_storage_t::ReadFile(path, bytes);
}

bool test_storage_t::WriteFile(std::u16string_view path, std::span<const std::uint8_t> bytes)
{
    return !fail_writes && slot_storage_t::WriteFile(path, bytes);
}

std::vector<std::uint8_t> SmallBitmap(std::uint8_t shade)
{
    // Four pixels of 3 bytes give 12, already a multiple of 4, so rows need no padding; the whole
    // is 54 + 24 = 78 bytes.
    constexpr std::uint32_t width = 4, height = 2, stride = 12;
    std::vector<std::uint8_t> bmp(54 + stride * height, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    platform::StoreU32(bmp.data() + 2, static_cast<std::uint32_t>(bmp.size()));
    platform::StoreU32(bmp.data() + 10, 54);
    platform::StoreU32(bmp.data() + 14, 40);
    platform::StoreU32(bmp.data() + 18, width);
    platform::StoreU32(bmp.data() + 22, height);
    platform::StoreU16(bmp.data() + 26, 1);
    platform::StoreU16(bmp.data() + 28, 24);
    for (std::size_t i = 54; i < bmp.size(); ++i)
        bmp[i] = static_cast<std::uint8_t>(shade + i);
    return bmp;
}

void SavesTest::SetUp()
{
    folder_ = std::filesystem::temp_directory_path() /
              ("saves_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Tests also call TearDown and SetUp between cases. That empties the folder, but storage_
    // keeps its times, counters and failure settings.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    directory_ = std::make_unique<slot_directory_t>(folder_.u16string(), storage_);
}

void SavesTest::TearDown()
{
    directory_.reset();
    std::filesystem::remove_all(folder_);
}

void SavesTest::WriteSave(int slot, std::uint64_t time, const std::u16string& caption)
{
    save_point_t point;
    set_save_caption(point.header, caption);
    set_save_text(point.header.script, "opening");
    set_save_text(point.header.label, "cave");
    point.data = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
    const std::u16string path = directory_->SlotFileName(slot);
    ASSERT_TRUE(WriteSaveFile(path, point));
    // The key must be the exact string SlotFileName returns, since FileTime looks it up unchanged.
    storage_.times[path] = time;
}

void SavesTest::WritePicture(int slot) { ASSERT_TRUE(directory_->WriteSnapshot(slot, SmallBitmap(), u"pic", 0)); }

std::map<std::string, std::vector<std::uint8_t>> SavesTest::FolderFiles() const
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        files[entry.path().filename().string()] = FileBytes(entry.path().u16string());
    return files;
}

std::map<std::string, std::vector<std::uint8_t>> SavesTest::SlotFiles() const
{
    auto files = FolderFiles();
    std::erase_if(files, [](const auto& file) { return file.first.find(".wrk") != std::string::npos; });
    return files;
}

std::vector<std::uint8_t> FileBytes(const std::u16string& path)
{
    // A missing file gives an empty vector, not an error.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rothmel::saves::test
