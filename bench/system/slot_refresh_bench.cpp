// The slot directory's refresh over a full save folder (111 saves of 200 KiB documents) against
// the least it could do: read each file's first 4 KiB (as much as the directory reads of a save)
// and inflate the first 272 bytes of its block with zlib.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/zip.h"
#include "system/saves/slot_directory.h"

namespace {

using namespace rothmel;
using namespace rothmel::saves;

constexpr std::size_t kDocumentSize = 200 * 1024;
constexpr std::size_t kHeadReadSize = 4096;

// A save folder filled once per process, removed at exit.
class full_save_folder_t {
public:
    full_save_folder_t()
        : path_(std::filesystem::temp_directory_path() / ("slot_refresh_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        slot_directory_t directory(path_.u16string(), DiskSlotStorage());
        // Words of a small alphabet: a document that compresses about as well as stored sections.
        std::mt19937 random(7);
        save_point_t point;
        set_save_caption(point.header, u"Lantern Caves, the entrance");
        set_save_text(point.header.script, "opening");
        set_save_text(point.header.label, "top");
        point.data.resize(kDocumentSize);
        for (std::uint8_t& byte : point.data) byte = static_cast<std::uint8_t>('a' + random() % 16);
        for (int slot = 0; slot < slot_count; ++slot) {
            if (!WriteSaveFile(directory.SlotFileName(slot), point)) throw std::runtime_error("cannot write a save");
            files_.push_back(std::filesystem::path(directory.SlotFileName(slot)));
        }
    }
    ~full_save_folder_t() { std::filesystem::remove_all(path_); }

    std::u16string path() const { return path_.u16string(); }
    const std::vector<std::filesystem::path>& files() const { return files_; }

private:
    std::filesystem::path path_;
    std::vector<std::filesystem::path> files_;
};

const full_save_folder_t& Folder()
{
    static const full_save_folder_t folder;
    return folder;
}

void BM_RefreshSlotRecords(benchmark::State& state)
{
    slot_directory_t directory(Folder().path(), DiskSlotStorage());
    for (auto _ : state) {
        directory.RefreshSlotRecords(true);
        benchmark::DoNotOptimize(directory.Record(slot_count - 1).exists);
    }
    if (!directory.Record(0).exists) state.SkipWithError("the saves were not read");
}
BENCHMARK(BM_RefreshSlotRecords)->Unit(benchmark::kMillisecond);

void BM_ReadAndInflateHeaders(benchmark::State& state)
{
    std::vector<std::uint8_t> head(save_header_size);
    const std::vector<std::filesystem::path>& files = Folder().files();
    for (auto _ : state) {
        for (const std::filesystem::path& file : files) {
            const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            std::vector<std::uint8_t> bytes(kHeadReadSize);
            const ssize_t read = ::read(descriptor, bytes.data(), bytes.size());
            ::close(descriptor);
            if (read != static_cast<ssize_t>(bytes.size())) state.SkipWithError("a save's head was not read");
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = const_cast<Bytef*>(bytes.data() + kZipBlockHeaderSize);
            stream.avail_in = static_cast<uInt>(bytes.size() - kZipBlockHeaderSize);
            stream.next_out = head.data();
            stream.avail_out = static_cast<uInt>(head.size());
            inflate(&stream, Z_SYNC_FLUSH);
            inflateEnd(&stream);
            benchmark::DoNotOptimize(head.data());
        }
    }
}
BENCHMARK(BM_ReadAndInflateHeaders)->Unit(benchmark::kMillisecond);

}  // namespace
