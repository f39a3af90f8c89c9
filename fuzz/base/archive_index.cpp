// Archive reading from untrusted bytes: the headers, the inflated index, every record and name,
// member reads, and mounting beside the process-wide name map.
#include <algorithm>
#include <string>
#include <vector>

#include "base/archive.h"
#include "base/archive_index.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "memory_file.h"
#include "platform/fs.h"

namespace {

// One MiB. Sizes come from the input, so this bounds what a record can make the run allocate.
constexpr std::uint32_t kMaxMemberRead = 1u << 20;

void ReadEveryMember(const std::u16string& path)
{
    _CFile file;
    if (!file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0))
        return;
    PakIndex index;
    std::vector<PakIndexEntry> entries;
    if (ReadPakIndex(file, index) != 0 || ParsePakIndex(index, entries) != 0)
        return;
    std::vector<std::uint8_t> chunk(kPakChunkSize);
    for (const PakIndexEntry& entry : entries) {
        if (entry.record.is_folder())
            continue;
        // The minimum is taken in 64 bits before narrowing: a size of 0x100000001 gives 1048576,
        // where narrowing first would give 1.
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.record.size, kMaxMemberRead));
        std::vector<std::uint8_t> buffer(size);
        ReadPakMember(file, index.dataStart, entry.record, buffer.data(), size, chunk.data());
    }
}

// Unlike the reads above, a first match over the limit is skipped and not cut short.
void MountAndLookUp(const std::u16string& path)
{
    OpenArchive(path);
    ArchiveFindData found;
    if (FindArchiveEntry(found, u"*") && found.size <= kMaxMemberRead) {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(found.size));
        std::uint32_t got = 0;
        ReadArchiveMember(found.name, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &got);
    }
    // Mounts are shared by the whole process and the fuzzer calls the target repeatedly, so they
    // are undone before the next input.
    UnmountArchives();
    CloseArchiveEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const memory_file_t file(data, size);
    if (!file.valid())
        return 0;
    // Both passes open the archive by path on their own, so one refusing it does not stop the
    // other.
    ReadEveryMember(file.path());
    MountAndLookUp(file.path());
    return 0;
}
