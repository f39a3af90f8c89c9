// The file operations and clocks the save slots go through. The game uses the disk and the
// program's clocks; tests put a temporary folder, a fixed clock or a failing copy in their place.
// Linux has no sharing violations, so every operation tries once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rothmel::saves {

class slot_storage_t {
public:
    virtual ~slot_storage_t() = default;

    // The last-write time (FILETIME) of an existing file; nothing when it does not exist.
    virtual std::optional<std::uint64_t> FileTime(std::u16string_view path);
    // The upper-cased names of the entries a wildcard pattern matches in one folder (none when the
    // folder is missing); nothing when the folder cannot be listed.
    virtual std::optional<std::unordered_set<std::u16string>> UpperFileNames(std::u16string_view pattern);
    virtual bool ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes);
    // The first bytes of a file (all of a shorter one) and the size of the whole file.
    virtual bool ReadFileHead(std::u16string_view path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                              std::uint64_t& size);
    // Replaces the file durably (written, synced, renamed over it, folder synced).
    virtual bool WriteFile(std::u16string_view path, std::span<const std::uint8_t> bytes);
    // A missing file counts as deleted.
    virtual bool DeleteFile(std::u16string_view path);
    // Copies over the destination; copying a missing source deletes the destination, so that
    // restoring the backup of a file that was missing removes the file again.
    virtual bool CopyFile(std::u16string_view destination, std::u16string_view source);

    // Now as a FILETIME, and the program's elapsed-seconds clock.
    virtual std::uint64_t SystemTime();
    virtual double ElapsedSeconds();
};

// The disk and the program's clocks.
slot_storage_t& DiskSlotStorage();

}  // namespace rothmel::saves
