/*
 * Builds full paths from a kind number and printf arguments, for data files under the program
 * folder and for save files under a folder kind. InitFileNameTables fills the two kind maps and
 * sets the suffixes, and has to run first, as a kind is looked up there. The Create functions take
 * the shared lock, then FormatPath finds the record and FormatOnce joins root, prefix, name and
 * extension, trying a fallback kind when the first file is missing. Report turns a failure into an
 * empty name and a log line. Save folders are computed on first use and cached until their suffix
 * is set again.
 */
#include "base/file_names.h"

#include <array>
#include <cstdarg>
#include <mutex>
#include <unordered_map>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "platform/codepage.h"
#include "platform/format.h"
#include "platform/fs.h"

namespace {

// clang-format off
constexpr DataKindRecord kDataKinds[] = {
    {0, 1, nullptr, u"%s", nullptr, -1},
    {1, 1, nullptr, u"music\\bgm%02da", u".wav", -1},
    {2, 1, nullptr, u"movie\\%s", u".avi", -1},
    {3, 1, u"doc\\", u"%s", nullptr, -1},
    {4, 0, u"", u"data\\%s", u".dat", -1},
    {5, 0, u"", u"sprite\\%s", u".spr", -1},
    {6, 0, u"", u"script\\%s", u".scb", -1},
    {7, 0, u"", u"script\\%s", u".lua", -1},
    {8, 0, nullptr, u"sound\\%s", u".ogg", 9},
    {9, 0, nullptr, u"sound\\%s", u".wav", -1},
    {10, 0, u"", u"voice\\%s", u".ogg", 11},
    {11, 0, u"", u"voice\\%s", u".wav", -1},
    {12, 0, nullptr, u"shader\\%s", u".fxo", 13},
    {13, 0, nullptr, u"shader\\%s", u".fx", -1},
    {14, 0, u"", u"articulated\\%s", u".sspj", 15},
    {15, 0, u"", u"articulated\\%s", u".bpj", -1},
    {16, 0, u"", u"model\\%s", u".rigmodel.json", -1},
    {17, 0, u"", u"bmp\\%s", u".png", 18},
    {18, 0, u"", u"bmp\\%s", u".jpg", -1},
    {19, 0, u"", u"bmp\\effect\\%s", u".png", -1},
    {20, 0, u"", u"mesh\\%s", u".x", -1},
    {21, 0, nullptr, u"mesh\\map\\%s", u".x", -1},
    {22, 0, nullptr, u"mesh\\map\\%sway", u".x", -1},
    {23, 0, nullptr, u"mesh\\map\\%splane", u".x", -1},
    {24, 0, u"", u"mesh\\obj\\%s", u".x", -1},
    {25, 0, u"", u"mesh\\enemy\\%s", u".x", -1},
    {26, 0, nullptr, u"mesh\\effect\\%s", u".x", -1},
    {27, 0, nullptr, u"mesh\\bmd\\%s", u".bmd", -1},
    {-1, 0, nullptr, nullptr, nullptr, -1},
};

// Save kinds 1 and 2 share one name pattern and differ in the folder kind, 1 and 3. With the
// argument 7 both give save\save007.dat below their folder. The record with kind -1 ends the list
// for InitFileNameTables.
constexpr SaveKindRecord kSaveKinds[] = {
    {0, 1, u"%s", nullptr, -1},
    {1, 1, u"save\\save%03d", u".dat", -1},
    {2, 3, u"save\\save%03d", u".dat", -1},
    {3, 2, u"%s\\%s", u".tmp", -1},
    {4, 1, u"edit\\%s", nullptr, -1},
    {-1, 0, nullptr, nullptr, -1},
};
// clang-format on

constexpr std::size_t kNameRoom = 260;

// The kind maps, the suffixes and the folder cache, under one recursive lock: the save
// builders take it again when they compute a folder.
struct file_name_tables_t {
    std::recursive_mutex lock;
    // Both maps are empty until InitFileNameTables runs, and until then every kind is unknown.
    std::unordered_map<std::int32_t, DataKindRecord> dataKinds;
    std::unordered_map<std::int32_t, SaveKindRecord> saveKinds;
    // Indexed by folder kind, 0 to 3. Folder kind 2, the temporary folder, ignores its suffix, and
    // GetSaveFolder refuses kind 0.
    std::array<std::u16string, 4> suffixes;
    std::array<std::u16string, 4> folders;
};

file_name_tables_t& Tables()
{
    static file_name_tables_t tables;
    return tables;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// "\" + text + "\"; "\" alone for an empty text.
std::u16string SuffixFrom(std::u16string_view text)
{
    std::u16string suffix;
    if (text.empty() || !IsSeparator(text.front()))
        suffix += u'\\';
    suffix += text;
    // The step above has put in a separator when the text is empty, so back() is valid, and an
    // empty text gets one separator instead of two.
    if (!IsSeparator(suffix.back()))
        suffix += u'\\';
    return suffix;
}

std::u16string ComputeSaveFolder(std::int32_t folderKind, const file_name_tables_t& tables)
{
    std::u16string folder;
    switch (folderKind) {
    case 1: folder = rothmel::platform::GetDocumentsFolder() + tables.suffixes[1]; break;
    case 2: folder = rothmel::platform::GetTempFolder(); break;
    case 3: folder = rothmel::platform::GetDocumentsFolder() + tables.suffixes[3]; break;
    default: return {};
    }
    // A suffix from SuffixFrom already ends in a separator; the temporary folder may not, and
    // names are appended straight after this.
    if (!IsSeparator(folder.back()))
        folder += u'\\';
    return folder;
}

bool HasExtension(std::u16string_view path)
{
    const std::u16string_view name = path.substr(rothmel::platform::FileNamePosition(path));
    const std::size_t dot = name.find_last_of(u'.');
    // As Windows finds extensions: the last dot of the name, unless a blank follows it.
    return dot != std::u16string_view::npos && name.find(u' ', dot) == std::u16string_view::npos;
}

// Appends text when it fits with its terminator.
HRESULT Append(char16_t* output, std::size_t size, std::size_t& length, std::u16string_view text)
{
    // The extra 1 is the terminator: with size 10 and length 4, five more characters fit and six
    // are refused. A refusal leaves output as it was.
    if (length + text.size() + 1 > size)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    std::copy(text.begin(), text.end(), output + length);
    length += text.size();
    output[length] = u'\0';
    return S_OK;
}

// Root, prefix and marker, the formatted name and the extension into output.
HRESULT FormatOnce(char16_t* output, std::size_t size, std::u16string_view root, const char16_t* prefix,
                   const char16_t* format, const char16_t* extension, va_list args)
{
    output[0] = u'\0';
    std::size_t length = 0;
    HRESULT hr = Append(output, size, length, root);
    // A null prefix and an empty one differ: null leaves out the marker as well, while an empty
    // prefix still puts kLocalizeMarker right after the root.
    if (SUCCEEDED(hr) && prefix != nullptr) {
        hr = Append(output, size, length, prefix);
        if (SUCCEEDED(hr))
            hr = Append(output, size, length, kLocalizeMarker);
    }
    if (FAILED(hr))
        return hr;
    // Each pass over the arguments works on a copy, because formatting uses a va_list up. args
    // itself stays fresh for the second pass and for a fallback kind in FormatPath.
    va_list copy;
    va_copy(copy, args);
    const int count = rothmel::platform::vformat_count(format, copy);
    va_end(copy);
    if (count < 0 || length + static_cast<std::size_t>(count) + 1 > size) {
        output[length] = u'\0';
        return count < 0 ? E_INVALIDARG : STRSAFE_E_INSUFFICIENT_BUFFER;
    }
    va_copy(copy, args);
    rothmel::platform::vformat_to(output + length, size - length, format, copy);
    va_end(copy);
    // Names from scripts, data and saves must stay inside their root.
    if (!IsConfinedName(std::u16string_view(output + length, static_cast<std::size_t>(count)))) {
        output[length] = u'\0';
        return E_ACCESSDENIED;
    }
    length += static_cast<std::size_t>(count);
    // A name that brings its own extension keeps it: for kind 17, "hero" ends as hero.png and
    // "hero.jpg" stays hero.jpg.
    if (extension != nullptr && !HasExtension(std::u16string_view(output, length)))
        return Append(output, size, length, extension);
    return S_OK;
}

const char16_t* PrefixOf(const DataKindRecord& record) { return record.prefix; }
const char16_t* PrefixOf(const SaveKindRecord&) { return nullptr; }
std::u16string RootOf(const DataKindRecord&) { return GetDataRoot(); }
std::u16string RootOf(const SaveKindRecord& record) { return GetSaveFolder(record.folderKind); }

// One kind, and its fallback kind when the first file exists nowhere; the fallback's name
// stands whether or not that file exists.
template <class Record>
HRESULT FormatPath(const std::unordered_map<std::int32_t, Record>& kinds, char16_t* output, std::size_t size,
                   std::int32_t kind, va_list args)
{
    if (output == nullptr)
        return E_INVALIDARG;
    if (size == 0)
        return STRSAFE_E_INSUFFICIENT_BUFFER;
    output[0] = u'\0';
    auto it = kinds.find(kind);
    if (it == kinds.end())
        return kFileKindNotFound;
    const Record* record = &it->second;
    const HRESULT hr =
        FormatOnce(output, size, RootOf(*record), PrefixOf(*record), record->format, record->extension, args);
    // The fallback is one step deep, as the second record's own fallbackKind is not read. For kind
    // 8 and "hit", sound\hit.ogg is tried first and sound\hit.wav is the answer when that is
    // missing.
    if (FAILED(hr) || record->fallbackKind < 0 || FileExists(output) != 0)
        return hr;
    it = kinds.find(record->fallbackKind);
    if (it == kinds.end())
        return kFileKindNotFound;
    record = &it->second;
    return FormatOnce(output, size, RootOf(*record), PrefixOf(*record), record->format, record->extension, args);
}

// Takes no lock itself; the caller holds it, because FormatPath works on a record inside the map.
HRESULT FormatDataPath(char16_t* output, std::size_t size, std::int32_t kind, va_list args)
{
    return FormatPath(Tables().dataKinds, output, size, kind, args);
}

HRESULT FormatSavePath(char16_t* output, std::size_t size, std::int32_t kind, va_list args)
{
    return FormatPath(Tables().saveKinds, output, size, kind, args);
}

// Clears the output and logs a failure, for data and save kinds alike.
HRESULT Report(HRESULT hr, char16_t* output, std::size_t size)
{
    // FormatOnce can fail with root and prefix already in output, so that part is wiped and the
    // caller sees no half-built path.
    if (FAILED(hr)) {
        if (output != nullptr && size > 0)
            output[0] = u'\0';
        // In a wide format %S takes a narrow string, which is what HResultToName returns.
        DebugPrintfW(u"error: CreateFileName: %08x %S", static_cast<unsigned>(hr), HResultToName(hr));
    }
    return hr;
}

using formatter_t = HRESULT (*)(char16_t*, std::size_t, std::int32_t, va_list);

std::u16string BuildName(formatter_t formatter, std::size_t rootLength, std::int32_t kind, va_list args)
{
    // kNameRoom has to hold prefix, marker, name, extension and terminator together; a longer path
    // fails and comes back as an empty string.
    std::u16string buffer(rootLength + kNameRoom, u'\0');
    if (FAILED(Report(formatter(buffer.data(), buffer.size(), kind, args), buffer.data(), buffer.size())))
        return {};
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}

}  // namespace

void InitFileNameTables(std::u16string_view firstSuffix, std::u16string_view secondSuffix)
{
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    tables.dataKinds.clear();
    tables.saveKinds.clear();
    for (const DataKindRecord* record = kDataKinds; record->kind >= 0; ++record)
        tables.dataKinds.emplace(record->kind, *record);
    for (const SaveKindRecord* record = kSaveKinds; record->kind >= 0; ++record)
        tables.saveKinds.emplace(record->kind, *record);
    // The suffix calls below clear entries 1 and 3 only; this also drops the cached temporary
    // folder. They take the lock again, which needs it to be recursive.
    tables.folders = {};
    SetSaveFolderSuffix(1, firstSuffix);
    SetSaveFolderSuffix(3, secondSuffix);
}

void SetSecondSaveFolder(std::u16string_view suffix) { SetSaveFolderSuffix(3, suffix); }

void SetSaveFolderSuffix(std::int32_t folderKind, std::u16string_view text)
{
    if (folderKind < 0 || folderKind > 3)
        return;
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    tables.suffixes[static_cast<std::size_t>(folderKind)] = SuffixFrom(text);
    // Without this GetSaveFolder would go on giving the path built with the old suffix.
    tables.folders[static_cast<std::size_t>(folderKind)].clear();
}

std::u16string GetSaveFolder(std::int32_t folderKind)
{
    if (folderKind < 1 || folderKind > 3)
        return {};
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    std::u16string& folder = tables.folders[static_cast<std::size_t>(folderKind)];
    if (folder.empty())
        folder = ComputeSaveFolder(folderKind, tables);
    // A copy goes out, since the cached string may change once the lock is released.
    return folder;
}

std::u16string GetDataRoot()
{
    std::u16string root = rothmel::platform::GetProgramFolder();
    if (root.empty() || !IsSeparator(root.back()))
        root += u'\\';
    return root;
}

std::u16string CreateFileName(std::int32_t kind, ...)
{
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    // An unknown kind returns empty here, without a log line from Report.
    if (tables.dataKinds.find(kind) == tables.dataKinds.end())
        return {};
    va_list args;
    va_start(args, kind);
    std::u16string name = BuildName(FormatDataPath, GetDataRoot().size(), kind, args);
    va_end(args);
    return name;
}

HRESULT CreateFileNameTo(char16_t* output, std::size_t size, std::int32_t kind, ...)
{
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    va_list args;
    va_start(args, kind);
    const HRESULT hr = Report(FormatDataPath(output, size, kind, args), output, size);
    va_end(args);
    return hr;
}

std::u16string CreateSaveFileName(std::int32_t kind, ...)
{
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    const auto it = tables.saveKinds.find(kind);
    if (it == tables.saveKinds.end())
        return {};
    va_list args;
    va_start(args, kind);
    std::u16string name = BuildName(FormatSavePath, GetSaveFolder(it->second.folderKind).size(), kind, args);
    va_end(args);
    return name;
}

HRESULT CreateSaveFileNameTo(char16_t* output, std::size_t size, std::int32_t kind, ...)
{
    file_name_tables_t& tables = Tables();
    std::lock_guard lock(tables.lock);
    va_list args;
    va_start(args, kind);
    const HRESULT hr = Report(FormatSavePath(output, size, kind, args), output, size);
    va_end(args);
    return hr;
}

void CopyAnsiToWideName(char16_t* output, const char* text)
{
    // No size is passed in, so output must have room for 514 units, terminator included. Longer
    // text fails to convert and leaves an empty string.
    constexpr int kCapacity = 514;
    if (output == nullptr)
        return;
    output[0] = u'\0';
    if (text == nullptr)
        return;
    const int written = rothmel::platform::MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, output, kCapacity);
    if (written <= 0)
        output[0] = u'\0';
}

// Refuses an absolute path and a name with ".." as a whole component, split at either separator.
// "a\..\b" is refused, while "a..b" passes.
bool IsConfinedName(std::u16string_view name)
{
    if (rothmel::platform::IsAbsolutePath(name))
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}
