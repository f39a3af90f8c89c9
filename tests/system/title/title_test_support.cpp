/*
 * Builds the raw bytes of title item and animation records at the offsets the data files use, and
 * gives a test a temporary folder tree to put such files in. Each record maker starts from a
 * zeroed buffer of the full record size and stores little-endian fields into it, so gaps between
 * fields stay zero. The folder class redirects settings that the whole process shares: an
 * environment variable, the program folder, the file name tables and the title flag data. Its
 * destructor sets them again, so two of its objects must not be alive at the same time.
 */
#include "system/title/title_test_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "base/file_names.h"
#include "platform/byte_order.h"
#include "platform/fs.h"
#include "platform/image/image.h"
#include "system/title/title_flags.h"

namespace title_test {

namespace {

using rothmel::platform::StoreLittleEndian;

// Nothing checks the range: the four bytes from offset on must lie inside the buffer. The cast
// keeps the two's complement pattern, so -1 is stored as FF FF FF FF.
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value)
{
    StoreLittleEndian(bytes.data() + offset, static_cast<std::uint32_t>(value), 4);
}

// Stores the bit pattern, not a converted number: 1.0f is 0x3F800000 and lands as 00 00 80 3F.
void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t offset, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    StoreLittleEndian(bytes.data() + offset, bits, 4);
}

// Text fields are 32 bytes wide. Shorter text ends in the zeros already there; text of 32 bytes or
// more is cut and fills the field without a terminator.
void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    std::memcpy(bytes.data() + offset, text.data(), std::min<std::size_t>(text.size(), 32));
}

}  // namespace

std::vector<std::uint8_t> ItemBytes(const TitleItemRecord& r)
{
    std::vector<std::uint8_t> bytes(kTitleItemRecordBytes, 0);
    Put(bytes, 0, r.id);
    for (std::size_t s = 0; s < 3; ++s) {
        // An empty name is written as "*", so a default record does not yield an all-zero text
        // field. The three names lie at 4, 36 and 68 and end at 100, where the number fields
        // begin.
        PutText(bytes, 4 + 32 * s, r.pictures[s].empty() ? "*" : r.pictures[s]);
        Put(bytes, 148 + 8 * s, r.picture_origin[s][0]);
        Put(bytes, 152 + 8 * s, r.picture_origin[s][1]);
    }
    // The order of this list is the file layout: entry i goes to 100 + 4 * i, from layer at 100 to
    // y at 144. Moving an entry moves its bytes.
    const std::int32_t fields[] = {r.layer, r.flags, r.count_a, r.count_b, r.most_cells, r.arrangement,
                                   r.cell_width, r.cell_height, r.step_x, r.step_y, r.x, r.y};
    for (std::size_t i = 0; i < std::size(fields); ++i) Put(bytes, 100 + 4 * i, fields[i]);
    PutText(bytes, 172, r.script.empty() ? "*" : r.script);
    PutText(bytes, 204, r.label.empty() ? "*" : r.label);
    Put(bytes, 236, r.left_result);
    Put(bytes, 240, r.right_result);
    Put(bytes, 244, r.gating);
    Put(bytes, 248, r.page_filter);
    return bytes;
}

std::vector<std::uint8_t> AnimationBytes(const TitleAnimation& a)
{
    std::vector<std::uint8_t> bytes(kTitleAnimationBytes, 0);
    Put(bytes, 0, a.id);
    Put(bytes, 4, static_cast<std::int32_t>(a.state_mask));
    PutFloat(bytes, 8, a.start);
    PutFloat(bytes, 12, a.duration);
    PutFloat(bytes, 16, a.current);
    Put(bytes, 20, a.kind);
    Put(bytes, 24, a.curve);
    Put(bytes, 28, a.reverse);
    for (std::size_t k = 0; k < 4; ++k) PutFloat(bytes, 32 + 4 * k, a.parameters[k]);
    return bytes;
}

TitleItemRecord PlainItem(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t left, std::int32_t right)
{
    TitleItemRecord r;
    r.count_a = r.count_b = r.most_cells = 1;
    r.cell_width = w;
    r.cell_height = h;
    r.x = x;
    r.y = y;
    r.left_result = left;
    r.right_result = right;
    r.script = "title";
    return r;
}

title_folder_t::title_folder_t()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/title_test_XXXXXX";
    root = mkdtemp(pattern);
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer getenv gave. The flag tells an unset variable from an empty one.
    if (const char* home = std::getenv("XDG_DATA_HOME")) {
        had_data_home_ = true;
        saved_data_home_ = home;
    }
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    std::filesystem::create_directories(root / "program" / "data");
    rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath((root / "program").string()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    ResetTitleFlagData();
}

title_folder_t::~title_folder_t()
{
    ResetTitleFlagData();
    if (had_data_home_) setenv("XDG_DATA_HOME", saved_data_home_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    rothmel::platform::SetProgramFolder(u"");
    // The tree goes last, once the environment and the program folder no longer point into it.
    std::filesystem::remove_all(root);
}

// Only composes the path. The two middle parts must match the name given to InitFileNameTables.
std::filesystem::path title_folder_t::saves() const { return root / "home" / "QuillfenWorks" / "brenmora_2" / "save"; }

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read right after the call. An existing file of that name is replaced.
void title_folder_t::WriteData(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    std::ofstream(root / "program" / "data" / (name + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void title_folder_t::WritePicture(const std::string& name, std::uint32_t width, std::uint32_t height, std::uint32_t argb) const
{
    const std::filesystem::path folder = root / "program" / "bmp" / "title";
    // The constructor makes only the data folder, so the picture folder is made here; a repeated
    // call finds it and goes on.
    std::filesystem::create_directories(folder);
    // Widening one factor first keeps the product from wrapping in 32 bits.
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
    std::vector<std::uint8_t> bytes;
    std::string error;
    rothmel::image::EncodeImage(rothmel::image::file_format::png, pixels.data(), width * 4, width, height, bytes, error);
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace title_test
