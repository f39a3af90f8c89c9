/*
 * Builds and removes the folders and process-wide settings that the file layer tests run in, and
 * converts between host bytes and UTF-16 text. SetUp makes a fresh root with program and temporary
 * folders, points the file layer at them and notes the current length of the debug log; TearDown
 * takes this back. The documents folder is made once and shared by the whole run, so the log keeps
 * growing and logSinceStart returns just the part behind the noted length.
 */
#include "base/file_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/language_tag.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace files_test {
namespace {

// mkdtemp replaces the X characters in the string itself, so the pattern afterwards holds the name
// of the folder it made.
std::string MakeTempFolder()
{
    std::string pattern = "/tmp/rothmel-files-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a test folder");
    return pattern;
}

// One documents folder per process: the debug log path is fixed on first use.
struct documents_folder_t {
    documents_folder_t() : path(MakeTempFolder())
    {
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
        // The same folder name that SetUp gives to InitFileNameTables; it exists before the log is
        // first started.
        std::filesystem::create_directories(path + "/QuillfenWorks/brenmora_2");
    }
    ~documents_folder_t()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const documents_folder_t& DocumentsFolder()
{
    // Made by the first SetUp that asks for it and removed when the process ends.
    static const documents_folder_t folder;
    return folder;
}

std::string LogFileText()
{
    return ReadHostFile(rothmel::platform::ToHostPath(GetLogFilePath()));
}

}  // namespace

std::u16string Wide(std::string_view utf8)
{
    // The conversion treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int length = static_cast<int>(utf8.size());
    // The first call, without a buffer, returns the number of units needed and the second fills
    // them. With an explicit length no terminator is counted, so the string has exactly the text's
    // size; a failed count of 0 gives an empty string.
    const int needed = rothmel::platform::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
    rothmel::platform::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, out.data(), needed);
    return out;
}

std::string Narrow(std::u16string_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed =
        rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
    return out;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

void WriteHostFile(const std::string& path, std::string_view content)
{
    // Makes missing parent folders, so a test can write at any depth below its root; an existing
    // file is replaced.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, just like an empty one; HostFileExists tells them
    // apart.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HostFileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> ListHostFolder(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // The order in which a folder is listed is unspecified, so the names are sorted to make them
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void FileLayerTest::SetUp()
{
    // Must come first: the log path is fixed on first use, and XDG_DATA_HOME has to be set by
    // then.
    DocumentsFolder();
    root_ = MakeTempFolder();
    std::filesystem::create_directories(root_ + "/program");
    std::filesystem::create_directories(root_ + "/tmp");
    ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    rothmel::platform::SetProgramFolder(Wide(root_ + "/program"));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    SetLanguage(u"en-US");
    StartDebugLogFile();
    // Taken last, so that lines written while setting up do not count as the test's own.
    logStart_ = LogFileText().size();
}

void FileLayerTest::TearDown()
{
    // Archives are released before the folder they lie in is removed.
    UnmountArchives();
    CloseArchiveEvents();
    SetLanguageTagSource(nullptr);
    rothmel::platform::SetProgramFolder(u"");
    ::unsetenv("TMPDIR");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string FileLayerTest::program(const std::string& relative) const
{
    return relative.empty() ? root_ + "/program" : root_ + "/program/" + relative;
}

std::u16string FileLayerTest::programWide(const std::string& relative) const { return Wide(program(relative)); }

std::string FileLayerTest::logSinceStart() const
{
    const std::string text = LogFileText();
    // logStart_ counts bytes, not characters. A log that has become shorter than that gives an
    // empty result.
    const std::string fresh = text.size() > logStart_ ? text.substr(logStart_) : std::string();
    std::u16string units(fresh.size() / 2, u'\0');
    // The file holds UTF-16 with the low byte first: the bytes 61 00 become the unit 0061, "a".
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<std::uint8_t>(fresh[2 * i]) |
                                         static_cast<std::uint8_t>(fresh[2 * i + 1]) << 8);
    return Narrow(units);
}

void FileLayerTest::SetLanguage(const std::u16string& tag)
{
    // The tag is captured by copy because the source is asked again after this call has returned.
    SetLanguageTagSource([tag] { return tag; });
}

void FileLayerTest::WriteArchive(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    // The size is passed along, so zero bytes inside an archive do not end it early.
    WriteHostFile(program(name), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace files_test
