// paktool: packs a folder into a .pak archive, lists an archive and extracts it.
//
//   paktool pack DIR OUT.pak      every file and folder of DIR; names stored in UTF-8
//   paktool list FILE.pak         one line per member: path with backslashes, a tab, its size
//   paktool extract FILE.pak DIR  recreates the folders and files below DIR
//
// Archives are read only through the game's own archive reader.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/archive_index.h"
#include "base/file.h"
#include "platform/codepage.h"
#include "platform/file_time.h"
#include "platform/fs.h"
#include "tools/paktool/pak_writer.h"

namespace {

// The returned 1 is the exit status, so a command can print its reason and end in a single
// statement. Usage returns 2 instead, which lets a script tell a failed run from wrong arguments.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "paktool: %s\n", message.c_str());
    return 1;
}

std::string ToUtf8(const std::u16string& text)
{
    // The length is passed explicitly, so the count that comes back covers the text alone, without
    // a terminator. The first call, with no buffer, only asks how many bytes are needed; the
    // second fills a string of exactly that size. A result of zero or less skips the second call
    // and gives an empty string.
    const int length = static_cast<int>(text.size());
    const int needed = rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                                             nullptr);
    std::string out(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0)
        rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
    return out;
}

// The reason and its number, which tells the cases the reason groups apart.
std::string ArchiveErrorText(std::uint32_t error)
{
    return std::string(PakErrorText(error)) + " (error " + std::to_string(error) + ")";
}

// An opened archive with its checked entries in pre-order.
struct opened_archive_t {
    // Stays open after the index has been read, because Extract streams the members' data from it
    // later.
    _CFile file;
    PakIndex index;
    std::vector<PakIndexEntry> entries;
};

// Both index steps report 0 for success, and the entries are parsed only when the index itself
// could be read. On failure, error holds the path with the reason, and archive may be partly
// filled, so callers must not use it then.
bool OpenForReading(const std::string& path, opened_archive_t& archive, std::string& error)
{
    const std::u16string widePath = rothmel::platform::FromHostPath(path);
    if (!archive.file.open(widePath, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN)) {
        error = path + ": " + ArchiveErrorText(archive.file.lastError);
        return false;
    }
    std::uint32_t result = ReadPakIndex(archive.file, archive.index);
    if (result == 0)
        result = ParsePakIndex(archive.index, archive.entries);
    if (result != 0) {
        error = path + ": " + ArchiveErrorText(result);
        return false;
    }
    return true;
}

// Calls visit(entry, path components joined by separator) for every entry, in pre-order.
template <class Visit>
void ForEachPath(const std::vector<PakIndexEntry>& entries, char separator, Visit visit)
{
    std::vector<std::string> stack;
    for (const PakIndexEntry& entry : entries) {
        // In pre-order an entry's ancestors are the first depth names on the stack, so cutting it
        // to that length drops the folders already left. After folder a (depth 0) and its
        // subfolder b (depth 1), an entry c at depth 0 empties the stack and its path is just c.
        stack.resize(entry.depth);
        std::string path;
        for (const std::string& folder : stack)
            path += folder + separator;
        const std::string name = ToUtf8(entry.name);
        path += name;
        visit(entry, path);
        // Pushed only after the visit, so that a folder's own path does not hold its name twice;
        // its children, one level deeper, then find it on the stack.
        if (entry.record.is_folder())
            stack.push_back(name);
    }
}

int Pack(const std::string& folder, const std::string& output)
{
    paktool::pak_tree_t tree;
    std::string error;
    // The output path is handed over as the file to skip: when OUT.pak already exists inside DIR,
    // it would otherwise be packed into its own successor.
    if (!paktool::ReadFolderTree(folder, tree, error, output))
        return Fail(error);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = paktool::BuildPak(tree);
    } catch (const std::exception& failure) {
        return Fail(output + ": " + failure.what());
    }
    if (SaveFile(rothmel::platform::FromHostPath(output), bytes.data(), bytes.size(), true) == 0)
        return Fail(output + ": cannot write the archive");
    return 0;
}

int List(const std::string& path)
{
    opened_archive_t archive;
    std::string error;
    if (!OpenForReading(path, archive, error))
        return Fail(error);
    // Folders print no line, so an empty folder does not appear in the listing. The sizes come
    // from the index; no member is unpacked.
    ForEachPath(archive.entries, '\\', [](const PakIndexEntry& entry, const std::string& member) {
        if (!entry.record.is_folder())
            std::printf("%s\t%llu\n", member.c_str(), static_cast<unsigned long long>(entry.record.size));
    });
    return 0;
}

void SetModified(const std::string& path, std::uint64_t fileTime)
{
    // A FILETIME counts from 1601, so smaller values lie before 1970. Zero, which the packer
    // stores when it could not read a file's time, is among them; such a file keeps the time at
    // which it was extracted.
    if (fileTime < rothmel::platform::kFileTimeOfUnixEpoch)
        return;
    const timespec modified = rothmel::platform::UnixTimeFromFileTime(fileTime);
    const timespec times[2] = {modified, modified};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

int Extract(const std::string& path, const std::string& folder)
{
    opened_archive_t archive;
    std::string error;
    if (!OpenForReading(path, archive, error))
        return Fail(error);
    if (rothmel::platform::CreateDirectories(rothmel::platform::FromHostPath(folder)) != 0)
        return Fail(folder + ": cannot create the folder");
    std::vector<std::uint8_t> chunk(kPakChunkSize);
    // ForEachPath cannot be stopped from inside, so after the first failure each later visit
    // returns at once. What was extracted before the failure stays on disk.
    int result = 0;
    ForEachPath(archive.entries, '/', [&](const PakIndexEntry& entry, const std::string& member) {
        if (result != 0)
            return;
        // With an empty last component the target would end in a slash and name the surrounding
        // folder instead of a file.
        if (entry.name.empty()) {
            result = Fail(path + ": a member without a name cannot be extracted");
            return;
        }
        const std::string target = folder + "/" + member;
        const std::u16string wideTarget = rothmel::platform::FromHostPath(target);
        // Pre-order visits a folder before its contents, so the parent exists by the time a
        // member's file is opened.
        if (entry.record.is_folder()) {
            if (rothmel::platform::CreateDirectories(wideTarget) != 0)
                result = Fail(target + ": cannot create the folder");
            return;
        }
        // Streamed: a member's claimed size is only as large as its packed data allows, which
        // can still be far more than memory holds.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            result = Fail(target + ": cannot write");
            return;
        }
        const std::uint32_t read = StreamPakMember(
            archive.file, archive.index.dataStart, entry.record, 0xFFFFFFFFu, chunk.data(),
            [&out](const std::uint8_t* bytes, std::uint32_t count) -> std::uint32_t {
                out.write(reinterpret_cast<const char*>(bytes), count);
                return out ? 0 : ERROR_WRITE_FAULT;
            });
        // Closing flushes the stream's last bytes, so a full disk may show only here, and out must
        // be tested afterwards. The time is also set after the close, since a later write would
        // change it again.
        out.close();
        // A partly written file is removed. A result of 0 together with a failed stream means that
        // the final flush failed, which is reported as a write error like ERROR_WRITE_FAULT; other
        // codes are blamed on the archive.
        if (read != 0 || !out) {
            std::remove(target.c_str());
            result = read == ERROR_WRITE_FAULT || read == 0 ? Fail(target + ": cannot write")
                                                           : Fail(path + ": " + member + ": " + ArchiveErrorText(read));
            return;
        }
        SetModified(target, entry.record.lastWriteTime);
    });
    return result;
}

int Usage()
{
    std::fputs("usage: paktool pack DIR OUT.pak\n"
               "       paktool list FILE.pak\n"
               "       paktool extract FILE.pak DIR\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's name is left out, so the counts below include the command word: pack and
    // extract need 3, list needs 2. Anything else ends in Usage.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "pack")
        return Pack(args[1], args[2]);
    if (args.size() == 2 && args[0] == "list")
        return List(args[1]);
    if (args.size() == 3 && args[0] == "extract")
        return Extract(args[1], args[2]);
    return Usage();
}
