/*
 * Reads tables of fixed-size records from files and manages when a table's image is loaded,
 * dropped and replaced. load_fld_file fetches the image, parse_fld_image checks its header and
 * finds the records, and install hands image and range to the table. The range points into the
 * image, so the two have to be kept and released together.
 */
#include "zentlib/data/fld.h"

#include <cstring>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "zentlib/data/data_file_kind.h"
#include "zentlib/data/log_lines.h"

namespace rothmel {

namespace {

constexpr std::string_view source = "zentlib/zentFLD";

// Copies the bytes, so p needs no alignment; the value is read in the host's byte order.
std::uint32_t load_u32(const std::uint8_t* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

// Both versions start with a magic and the total size. Version 0 has its records from byte 8;
// version 1 adds a record size and a count, with records from byte 16. The result points into the
// caller's buffer, and a null pointer means the image was refused.
std::pair<std::uint8_t*, std::int64_t> parse_fld_image(std::uint8_t* first, std::uint8_t* last,
                                                       std::u16string_view file_name, std::size_t record_size)
{
    const auto length = static_cast<std::uint64_t>(last - first);
    if (length < 8) {
        log_line_t(source, 129, log_line_t::error) << "unknown file format. " << file_name;
        return {nullptr, 0};
    }
    const std::uint32_t total = load_u32(first + 4);
    if (total != length) {
        log_line_t(source, 134, log_line_t::error)
            << "file size." << " read size:" << length << " wrote size:" << total << " " << file_name;
        return {nullptr, 0};
    }
    if (record_size == 0)
        return {nullptr, 0};
    const std::uint32_t magic = load_u32(first);
    // The division drops a partial record at the end.
    if (magic == fld0_magic)
        return {first + 8, static_cast<std::int64_t>((length - 8) / record_size)};
    if (magic != fld1_magic) {
        log_line_t(source, 175, log_line_t::error) << "unknown file version. " << file_name;
        return {nullptr, 0};
    }
    // Checked before the subtraction below, which is unsigned and would wrap.
    if (length < 16) {
        log_line_t(source, 154, log_line_t::error)
            << "header size." << " read size:" << length << " header size:" << 16 << " " << file_name;
        return {nullptr, 0};
    }
    std::uint8_t* records = first + 16;
    std::int64_t count = static_cast<std::int64_t>((length - 16) / record_size);
    const std::uint32_t recorded_size = load_u32(first + 8);
    if (recorded_size != record_size && count != 0) {
        log_line_t(source, 162, log_line_t::error)
            << "element size." << " request size:" << record_size << " recorded size:" << recorded_size << " "
            << file_name;
        // Goes on rather than returning, so a count mismatch is logged as well.
        records = nullptr;
    }
    const auto recorded_count = static_cast<std::int32_t>(load_u32(first + 12));
    if (recorded_count != count) {
        log_line_t(source, 167, log_line_t::warning)
            << "element count." << " read count:" << count << " recorded count:" << recorded_count << " "
            << file_name;
        // The smaller count wins: 116 bytes with 20-byte records hold 5, so a recorded 3 gives 3
        // and a recorded 7 gives 5. A negative recorded count passes through, and load_fld_file
        // treats it as no records.
        count = std::min<std::int64_t>(count, recorded_count);
    }
    return {records, count};
}

fld_file_t load_fld_file(std::u16string_view file_name, bool with_header, std::size_t record_size)
{
    fld_file_t file;
    // Gives CreateFileName a terminated string, which a view does not promise.
    const std::u16string name(file_name);
    const std::u16string path = CreateFileName(data_file_kind, name.c_str());
    std::uint32_t size = 0;
    file.image = LoadFile(path, &size);
    // Also keeps a record size of 0 from reaching the division below.
    if (!file.image || size == 0 || record_size == 0)
        return file;
    std::uint8_t* first = file.image.get();
    std::pair<std::uint8_t*, std::int64_t> records{first, static_cast<std::int64_t>(size / record_size)};
    if (with_header)
        records = parse_fld_image(first, first + size, file_name, record_size);
    if (records.first != nullptr && records.second >= 1) {
        file.begin = records.first;
        file.end = records.first + static_cast<std::size_t>(records.second) * record_size;
    }
    return file;
}

void fld_base_t::ensure_loaded()
{
    if (!needs_load_.load(std::memory_order_acquire))
        return;
    const std::lock_guard lock(mutex_);
    // Tested again under the lock, as another thread may have cleared the flag while this one
    // waited.
    if (needs_load_.load(std::memory_order_relaxed)) {
        // Cleared first: a load that throws leaves the table counted as loaded.
        needs_load_.store(false, std::memory_order_release);
        load();
    }
}

// Does nothing when a load is already pending; otherwise the next ensure_loaded reads the file
// again.
void fld_base_t::invalidate()
{
    const std::lock_guard lock(mutex_);
    if (!needs_load_.load(std::memory_order_relaxed)) {
        needs_load_.store(true, std::memory_order_release);
        unload();
    }
}

void fld_base_t::unload()
{
    image_.reset();
    begin_ = nullptr;
    end_ = nullptr;
}

void fld_base_t::install(fld_file_t file)
{
    // An empty range also drops the records held before, and the new image is freed with the
    // parameter.
    if (file.begin == file.end) {
        unload();
        return;
    }
    image_ = std::move(file.image);
    begin_ = file.begin;
    end_ = file.end;
}

}  // namespace rothmel
