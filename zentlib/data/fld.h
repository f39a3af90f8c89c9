// FLD table files and the read-only tables built on them. A table is one static object that
// knows its file and record type, reads the file on first use under its own lock, keeps the
// records in place inside the file image and orders them for binary search.
//
// Record types are packed structs of the file's exact layout (alignment 1), so records are
// used where they lie in the image whatever their size.
#pragma once
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/local_buffer.h"

static_assert(std::endian::native == std::endian::little, "FLD records are little-endian in place");

namespace rothmel {

namespace fld_detail {
// Neither ordering nor preparation: records stay as the file has them.
struct no_operate {};
}  // namespace fld_detail

// Header magics, read as 32-bit values.
inline constexpr std::uint32_t fld0_magic = 0x30444C46;  // "FLD0"
inline constexpr std::uint32_t fld1_magic = 0x31444C46;  // "FLD1"

// The checks of an FLD image: the first record and the record count, (null, 0) when the image
// is refused. Every failed check writes one report line naming file_name.
std::pair<std::uint8_t*, std::int64_t> parse_fld_image(std::uint8_t* first, std::uint8_t* last,
                                                       std::u16string_view file_name, std::size_t record_size);

// A table file read whole: the image and the records inside it (both null when empty).
struct fld_file_t {
    local_bytes_t image;
    std::uint8_t* begin = nullptr;
    std::uint8_t* end = nullptr;
};

// Reads the data file of that name (data kind, ".dat") and checks it.
fld_file_t load_fld_file(std::u16string_view file_name, bool with_header, std::size_t record_size);

template <class Record = void, class Compare = fld_detail::no_operate, class Policy = fld_detail::no_operate>
class fld_t;

// What every table shares: file name, lock, load state and the image.
template <>
class fld_t<void, fld_detail::no_operate, fld_detail::no_operate> {
public:
    constexpr explicit fld_t(const char16_t* file_name) : file_name_(file_name) {}
    fld_t(const fld_t&) = delete;
    fld_t& operator=(const fld_t&) = delete;
    virtual ~fld_t() = default;

    // Reads the records on first use; a missing or broken file leaves the table empty.
    void ensure_loaded();
    // Marks the table for re-reading and frees its records.
    void invalidate();

    std::u16string_view file_name() const { return file_name_; }
    bool needs_load() const { return needs_load_.load(std::memory_order_acquire); }

protected:
    virtual void load() = 0;
    virtual void unload();
    // Takes a freshly read file as the table's records.
    void install(fld_file_t file);

    std::uint8_t* begin_bytes() const { return begin_; }
    std::uint8_t* end_bytes() const { return end_; }

    const char16_t* file_name_;
    std::mutex mutex_;
    bool with_header_ = true;
    std::atomic<bool> needs_load_{true};
    local_bytes_t image_;
    std::uint8_t* begin_ = nullptr;
    std::uint8_t* end_ = nullptr;
};

using fld_base_t = fld_t<>;

// A table of one record type: ordered by Compare (stable) after Policy prepared the records.
template <class Record, class Compare, class Policy>
class fld_t : public fld_base_t {
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1,
                  "records are used in place: packed and trivially copyable");

public:
    using record_type = Record;
    using fld_base_t::fld_base_t;

    // The records; each call loads the table first.
    const Record* begin()
    {
        ensure_loaded();
        return reinterpret_cast<const Record*>(begin_bytes());
    }
    const Record* end()
    {
        ensure_loaded();
        return reinterpret_cast<const Record*>(end_bytes());
    }
    std::size_t size() { return static_cast<std::size_t>(end() - begin()); }

    // Mutable access for the preparations that change loaded records in place.
    Record* mutable_begin()
    {
        ensure_loaded();
        return reinterpret_cast<Record*>(begin_bytes());
    }
    Record* mutable_end()
    {
        ensure_loaded();
        return reinterpret_cast<Record*>(end_bytes());
    }

protected:
    void load() override
    {
        fld_file_t file = load_fld_file(file_name(), with_header_, sizeof(Record));
        if (file.begin != file.end) {
            auto* first = reinterpret_cast<Record*>(file.begin);
            auto* last = reinterpret_cast<Record*>(file.end);
            if constexpr (!std::is_same_v<Policy, fld_detail::no_operate>)
                Policy{}(first, last);
            if constexpr (!std::is_same_v<Compare, fld_detail::no_operate>)
                std::stable_sort(first, last, Compare{});
        }
        install(std::move(file));
    }
};

}  // namespace rothmel
