/*
 * Builds the texts that explain why the start script could not be run, by testing the archives on
 * disk at the moment the text is wanted. The test opens an archive and goes no further than its
 * headers and index, so an archive can pass it and still hold a damaged member. A missing script
 * leads to a scan of all matching archives, an unreadable one to a lookup of the single archive
 * that provides it.
 */
#include "app/game_data_check.h"

#include <vector>

#include "base/archive.h"
#include "base/archive_index.h"
#include "base/error_text.h"
#include "base/file.h"
#include "base/localized_path.h"
#include "platform/fs.h"

namespace {

constexpr std::u16string_view kInstallAgain = u"\nPlease install the game again.";

// Widens byte by byte without a code page, so the result is right only for ASCII input.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// 0 when the archive's headers and index read whole, else the first error met.
std::uint32_t CheckArchive(const std::u16string& path)
{
    _CFile file;
    if (!file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL))
        return file.lastError;
    PakIndex index;
    if (const std::uint32_t error = ReadPakIndex(file, index)) return error;
    std::vector<PakIndexEntry> entries;
    return ParsePakIndex(index, entries);
}

}  // namespace

std::u16string DescribeDamagedArchives(std::u16string_view pattern)
{
    std::vector<rothmel::platform::find_data_t> found;
    // A failed search gives the same empty text as a folder of intact archives;
    // MissingStartScriptText searches again to tell the two apart.
    if (rothmel::platform::FindFiles(pattern, found) != 0) return {};
    const std::u16string folder(pattern.substr(0, rothmel::platform::FileNamePosition(pattern)));
    std::u16string text;
    for (const auto& file : found) {
        if ((file.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const std::u16string path = folder + file.name;
        if (const std::uint32_t error = CheckArchive(path))
            text += rothmel::platform::FromHostPath(rothmel::platform::ToHostPath(path)) + u": " +
                    Wide(FormatErrorText(HRESULT_FROM_WIN32(error))) + u"\n";
    }
    return text;
}

std::u16string MissingStartScriptText(std::u16string_view script, std::u16string_view pattern)
{
    std::u16string text =
        u"The game cannot start: its start script \"" + LocalizedHostPath(script) + u"\" was not found.\n\n";
    const std::u16string damaged = DescribeDamagedArchives(pattern);
    std::vector<rothmel::platform::find_data_t> found;
    rothmel::platform::FindFiles(pattern, found);
    const std::u16string host = rothmel::platform::FromHostPath(rothmel::platform::ToHostPath(pattern));
    // Damage is named first, since a damaged archive may be the one that holds the script.
    if (!damaged.empty())
        text += u"These game data archives are damaged:\n" + damaged;
    else if (found.empty())
        text += u"The game data archive is missing: nothing matches " + host + u".\n";
    else
        text += u"No game data archive matching " + host + u" holds it.\n";
    return text + std::u16string(kInstallAgain);
}

std::u16string UnreadableStartScriptText(std::u16string_view script)
{
    ResolvedPath resolved;
    GetLocalizedPath(resolved, script, nullptr);
    std::u16string text = u"The game cannot start: its start script \"" + LocalizedHostPath(script) +
                          u"\" cannot be read.\n\n";
    // The lookup takes the resolved path, not the name passed in. With no archive found, the text
    // just says that the script cannot be read.
    const std::u16string archive = ArchiveProvidingMember(resolved.path);
    if (!archive.empty())
        text += u"Its member of this game data archive is damaged:\n" + rothmel::platform::HostPathText(archive) + u"\n";
    return text + std::u16string(kInstallAgain);
}
