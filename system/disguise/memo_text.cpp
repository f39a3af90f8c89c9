/*
 * Turns a memo file's bytes into text and back. Reading picks the encoding by the leading bytes,
 * while writing produces one fixed format, so a file in another encoding changes to it when the
 * memo is saved. A missing file and an unreadable one come back differently, which tells the
 * caller whether it may write.
 */
#include "system/disguise/memo_text.h"

#include <limits>

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/win/utf16.h"

namespace rothmel::disguise {

namespace {

constexpr char16_t kByteOrderMark = u'\xFEFF';

std::u16string FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bytes 41 00 give 0x0041 with the low byte first and 0x4100 when bigEndian is set.
        const std::uint8_t first = bytes[2 * i];
        const std::uint8_t second = bytes[2 * i + 1];
        text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

std::u16string FromCodePage(std::span<const std::uint8_t> bytes, std::uint32_t codePage)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const auto* narrow = reinterpret_cast<const char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // The first call only counts the units, the second converts. With an explicit length no
    // terminator is added, and a count of 0 leaves the text empty.
    std::u16string text(static_cast<std::size_t>(platform::MultiByteToWideChar(codePage, 0, narrow, length, nullptr, 0)),
                        u'\0');
    text.resize(static_cast<std::size_t>(
        platform::MultiByteToWideChar(codePage, 0, narrow, length, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark)
{
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::u16string DecodeMemoFile(std::span<const std::uint8_t> bytes, std::uint32_t codePage)
{
    std::u16string text;
    if (StartsWith(bytes, {0xFF, 0xFE}))
        text = FromUtf16(bytes.subspan(2), false);
    else if (StartsWith(bytes, {0xFE, 0xFF}))
        text = FromUtf16(bytes.subspan(2), true);
    else if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        text = win::Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
    else
        text = FromCodePage(bytes, codePage);
    return NormalizeLineEnds(text);
}

memo_read_t ReadMemoFile(std::u16string_view path, std::uint32_t codePage)
{
    platform::find_data_t info;
    const platform::win32_error_t missing = platform::GetFileInformation(path, info);
    // Only a file reported absent counts as an empty memo that may be written; with other errors a
    // save could replace a memo that exists.
    if (missing == ERROR_FILE_NOT_FOUND || missing == ERROR_PATH_NOT_FOUND)
        return {};
    std::vector<std::uint8_t> bytes;
    if (missing != 0 || info.size > kMemoFileLimit || platform::ReadFileContents(path, bytes) != 0)
        return {{}, false};
    return {DecodeMemoFile(bytes, codePage), true};
}

std::u16string NormalizeLineEnds(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u"\r\n";
            // A CR takes a following LF with it, so text already normalized comes out the same; LF
            // followed by CR counts as two line ends.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            out += u"\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Expects text without a mark, or the file would start with two. The letter A and a LF give the
// eight bytes FF FE 41 00 0D 00 0A 00.
std::vector<std::uint8_t> EncodeMemoFile(std::u16string_view text)
{
    std::u16string body(1, kByteOrderMark);
    body += NormalizeLineEnds(text);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(body.size() * 2);
    for (char16_t c : body) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

}  // namespace rothmel::disguise
