// Test support for the data layer: a private program folder whose data files the tests
// write, the log lines the loaders report, and FLD images built from records.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/log_stream.h"
#include "platform/fs.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/tables.h"

namespace rothmel::test {

using bytes_t = std::vector<std::uint8_t>;

// Collects what the program writes to its log stream while it lives.
class log_capture_t : public std::basic_streambuf<char16_t> {
public:
    log_capture_t() : previous_(LOG::get_stream().rdbuf(this)) {}
    ~log_capture_t() override { LOG::get_stream().rdbuf(previous_); }

    // The complete lines so far, without their CR LF (ASCII text).
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string line;
        for (const char16_t c : text_) {
            if (c == u'\n') {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                result.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(c));
            }
        }
        return result;
    }
    void clear() { text_.clear(); }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text_.push_back(traits_type::to_char_type(c));
        return 0;
    }
    std::streamsize xsputn(const char16_t* s, std::streamsize n) override
    {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::basic_streambuf<char16_t>* previous_;
    std::u16string text_;
};

// A fresh program folder for one test; every table and cached document starts unloaded.
class data_folder_t {
public:
    data_folder_t()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rothmel_data_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "data");
        const std::string root = root_.string();
        platform::SetProgramFolder(std::u16string(root.begin(), root.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        forget_loaded_data();
    }
    ~data_folder_t()
    {
        forget_loaded_data();
        platform::SetProgramFolder(u"");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    data_folder_t(const data_folder_t&) = delete;
    data_folder_t& operator=(const data_folder_t&) = delete;

    // data\<name>.dat
    void write(const std::string& name, const bytes_t& bytes) const
    {
        std::ofstream out(root_ / "data" / (name + ".dat"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& name) const { std::filesystem::remove(root_ / "data" / (name + ".dat")); }

private:
    static void forget_loaded_data()
    {
        for (fld_base_t* table : tables::fld_catalogue())
            table->invalidate();
        set_bt_param(nullptr);
        clear_dungeon_state();
    }

    std::filesystem::path root_;
};

inline void put_u32(bytes_t& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An FLD1 image; the header's record size and count may be given wrong on purpose.
inline bytes_t fld1_image(std::uint32_t record_size, const bytes_t& records, std::int64_t recorded_count = -1)
{
    bytes_t image{'F', 'L', 'D', '1'};
    put_u32(image, static_cast<std::uint32_t>(16 + records.size()));
    put_u32(image, record_size);
    const auto count = recorded_count >= 0 ? recorded_count : static_cast<std::int64_t>(records.size() / record_size);
    put_u32(image, static_cast<std::uint32_t>(count));
    image.insert(image.end(), records.begin(), records.end());
    return image;
}

template <class Record>
bytes_t record_bytes(const std::vector<Record>& records)
{
    bytes_t bytes(records.size() * sizeof(Record));
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

template <class Record>
bytes_t fld1_of(const std::vector<Record>& records)
{
    return fld1_image(sizeof(Record), record_bytes(records));
}

// A zeroed record to fill in.
template <class Record>
Record blank()
{
    Record record;
    std::memset(&record, 0, sizeof record);
    return record;
}

}  // namespace rothmel::test
