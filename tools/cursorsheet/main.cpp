// cursorsheet: draws the sheet picture of a cursor table's record.
//   cursorsheet TABLE.dat NAME OUT.png    the sheet of the records whose image is NAME
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/win/utf16.h"
#include "tools/cursorsheet/cursor_sheet.h"

namespace {

using namespace rothmel;

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream-buffer iterators take the bytes as they are; formatted reading would skip those that
    // look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    // A bare file name has no parent path, and there is then no folder to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes the buffered bytes out while a failure can still be reported; left to the
    // destructor, it would go unnoticed.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// The one record the sheet is drawn for; every other record naming it must fit the same sheet.
const CursorRecord& SheetRecord(const std::vector<CursorRecord>& records, const std::string& name)
{
    const std::u16string wanted = win::Utf16FromUtf8(name);
    // Comparing later records with the first is enough, since records that match the first also
    // match one another. The result points into the caller's list, which must outlive it.
    const CursorRecord* first = nullptr;
    for (const CursorRecord& record : records) {
        if (record.imageName != wanted) continue;
        if (!first)
            first = &record;
        else if (!cursorsheet::SameSheet(*first, record))
            throw std::runtime_error("records naming \"" + name + "\" differ in cells, hot spots or frames");
    }
    if (!first) throw std::runtime_error("no record names the picture \"" + name + "\"");
    return *first;
}

void Run(const std::string& tablePath, const std::string& name, const std::string& outPath)
{
    const std::vector<std::uint8_t> table = ReadFile(tablePath);
    // Zero bytes would pass the remainder test, so an empty table is checked for on its own.
    if (table.empty() || table.size() % cursorRecordBytes != 0)
        throw std::runtime_error("not a cursor table: " + std::to_string(table.size()) + " bytes");
    // The parsed records are a temporary that lives to the end of this statement. The record must
    // be used up by the drawing here; a reference kept for later would dangle.
    const cursorsheet::sheet_t sheet = cursorsheet::DrawCursorSheet(SheetRecord(ParseCursorRecords(table), name));
    std::vector<std::uint8_t> png;
    std::string error;
    // Rows are packed without padding at four bytes a pixel, so a sheet 128 pixels wide has a
    // stride of 512. The file is written after the encoding succeeds, so an earlier error leaves
    // an existing picture as it was.
    if (!image::EncodeImage(image::file_format::png, sheet.argb.data(), static_cast<std::uint32_t>(sheet.width) * 4,
                            static_cast<std::uint32_t>(sheet.width), static_cast<std::uint32_t>(sheet.height), png,
                            error))
        throw std::runtime_error(error);
    WriteFile(outPath, png);
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's own name counts as the first of the four.
    if (argc != 4) {
        std::fputs("usage: cursorsheet TABLE.dat NAME OUT.png\n", stderr);
        return 2;
    }
    try {
        Run(argv[1], argv[2], argv[3]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cursorsheet: %s: error: %s\n", argv[1], error.what());
        return 1;
    }
}
