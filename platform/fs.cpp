// Folder operations in the Windows manner: attributes, listings with wildcards, folder
// creation, temporary files, moves and durable replacement.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/file_time.h"
#include "platform/fs.h"

namespace rothmel::platform {
namespace {

// The read-only flag follows the owner's write bit alone, not whether this process may write. A
// regular file of mode 0444 gives FILE_ATTRIBUTE_READONLY, and a folder of mode 0555 gives
// FILE_ATTRIBUTE_DIRECTORY and FILE_ATTRIBUTE_READONLY together.
std::uint32_t AttributesFrom(const struct stat& info)
{
    std::uint32_t attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!S_ISREG(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL stands only by itself: a writable regular file has set no bit so far,
    // and 0 is never returned.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

find_data_t FindDataFrom(std::u16string name, const struct stat& info)
{
    find_data_t data;
    data.name = std::move(name);
    data.attributes = AttributesFrom(info);
    // A folder's st_size depends on the file system and says nothing about its content, so folders
    // report 0.
    data.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
    data.lastWriteTime = FileTimeFromUnixTime(info.st_mtim);
    return data;
}

// Works on the text alone and never asks the disk: "/a/b/" gives "/a", "/a" gives "/", and a bare
// "a" gives "." for the current folder.
std::string ParentOf(const std::string& host)
{
    std::string path = host;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Call it directly after the failed stat, since it starts from errno. ENOENT does not tell whether
// the last component or a folder before it is missing, so the parent is looked up: if it is a
// folder only the file is missing, otherwise the path is.
win32_error_t StatError(const std::string& host)
{
    // The stat of the parent below may overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
        struct stat parent {};
        const bool folderThere = ::stat(ParentOf(host).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode);
        return folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    return Win32ErrorFromErrno(error);
}

win32_error_t SyncHostFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Win32ErrorFromErrno(errno);
    const int result = ::fsync(fd);
    // close may change errno, so the result of fsync is kept first.
    const int error = errno;
    ::close(fd);
    // fsync gives EINVAL where the file system cannot sync a folder; that counts as success, so a
    // move does not fail for it.
    return result == 0 || error == EINVAL ? 0 : Win32ErrorFromErrno(error);
}

// Takes host paths but goes through file_t, which wants game paths, hence the conversions back to
// UTF-16. Only the content is copied, in pieces of 64 KiB; the source's times and permissions are
// not carried over.
win32_error_t CopyHostFile(const std::string& from, const std::string& to)
{
    file_t source, target;
    if (const win32_error_t error = source.open(FromHostPath(from), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0))
        return error;
    if (const win32_error_t error = target.open(FromHostPath(to), GENERIC_WRITE, 0, CREATE_ALWAYS, 0))
        return error;
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
        std::uint32_t got = 0, put = 0;
        if (const win32_error_t error = source.read(chunk.data(), static_cast<std::uint32_t>(chunk.size()), got))
            return error;
        // A read that succeeds with no bytes marks the end of the file; an empty source ends here
        // in the first round.
        if (got == 0)
            break;
        if (const win32_error_t error = target.write(chunk.data(), got, put))
            return error;
    }
    // MoveFile unlinks the source once this function succeeds, so the copy must have reached the
    // disk by then.
    if (const win32_error_t error = target.flush())
        return error;
    return target.close();
}

std::uint32_t RandomNumber()
{
    std::uint32_t value = 0;
    // getrandom reports failure as -1, and the process number mixed with the time then serves
    // instead. The value need not be unique: CreateTempFile lets the file system refuse a name
    // that is taken.
    if (::getrandom(&value, sizeof value, 0) != sizeof value)
        value = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^ static_cast<std::uint32_t>(::time(nullptr));
    return value;
}

}  // namespace

// Sees the number only, not the path: ENOENT becomes ERROR_FILE_NOT_FOUND even when a folder is
// missing. Callers that need the difference after a stat use StatError.
win32_error_t Win32ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return 0;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EIO: return ERROR_IO_DEVICE;
    // An unlisted errno must still give a nonzero value, because callers take 0 for success.
    default: return ERROR_GEN_FAILURE;
    }
}

win32_error_t GetFileAttributes(std::u16string_view path, std::uint32_t& attributes)
{
    // Set before the first return, so that a caller who looks only at the attributes still sees
    // the failure.
    attributes = INVALID_FILE_ATTRIBUTES;
    const std::string host = ToHostPath(path);
    struct stat info {};
    if (host.empty())
        return ERROR_INVALID_NAME;
    if (::stat(host.c_str(), &info) != 0)
        return StatError(host);
    attributes = AttributesFrom(info);
    return 0;
}

win32_error_t GetFileInformation(std::u16string_view path, find_data_t& data)
{
    const std::string host = ToHostPath(path);
    struct stat info {};
    if (host.empty())
        return ERROR_INVALID_NAME;
    if (::stat(host.c_str(), &info) != 0)
        return StatError(host);
    // The search starts before the last character so that a closing slash is not taken for the
    // separator: in "data/maps/" it starts at index 8, finds the slash at 4 and leaves "maps/",
    // which the loop below trims to "maps".
    const std::size_t slash = host.find_last_of('/', host.size() > 1 ? host.size() - 2 : 0);
    std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    data = FindDataFrom(FromHostPath(name), info);
    return 0;
}

// The text after the last separator is the pattern; wildcards in the folder part are not expanded.
// The list is emptied first, so nothing from an earlier call survives a failure.
win32_error_t FindFiles(std::u16string_view pattern, std::vector<find_data_t>& found)
{
    found.clear();
    const std::size_t namePosition = FileNamePosition(pattern);
    const std::u16string_view namePattern = pattern.substr(namePosition);
    if (namePattern.empty())
        return ERROR_FILE_NOT_FOUND;
    // A plain name needs no listing. Errors pass through unchanged, so a missing folder gives
    // ERROR_PATH_NOT_FOUND here too.
    if (namePattern.find_first_of(u"*?") == std::u16string_view::npos) {
        find_data_t data;
        if (const win32_error_t error = GetFileInformation(pattern, data))
            return error;
        found.push_back(std::move(data));
        return 0;
    }
    const std::u16string_view folder = pattern.substr(0, namePosition);
    const std::string hostFolder = folder.empty() ? std::string(".") : ToHostPath(folder);
    DIR* dir = ::opendir(hostFolder.c_str());
    // Only the folder itself was opened, so a missing entry here means the path, not a file.
    if (dir == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::u16string wideName = FromHostPath(name);
        if (!MatchFileWildcard(namePattern, wideName))
            continue;
        struct stat info {};
        // The lookup is relative to the open folder and follows links. An entry deleted since
        // readdir, or a link that leads nowhere, is left out instead of failing the whole listing.
        if (::fstatat(::dirfd(dir), name.c_str(), &info, 0) != 0)
            continue;
        found.push_back(FindDataFrom(std::move(wideName), info));
    }
    ::closedir(dir);
    // readdir promises no order. Names that differ only in case, such as "A.dat" and "a.dat", are
    // equal when upper-cased, so the exact name decides and the result stays the same from call to
    // call.
    std::sort(found.begin(), found.end(), [](const find_data_t& a, const find_data_t& b) {
        const std::u16string upperA = ToUpperText(a.name), upperB = ToUpperText(b.name);
        return upperA != upperB ? upperA < upperB : a.name < b.name;
    });
    return found.empty() ? ERROR_FILE_NOT_FOUND : 0;
}

win32_error_t CreateDirectories(std::u16string_view folder)
{
    std::string host = ToHostPath(folder);
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    if (host.empty())
        return ERROR_INVALID_NAME;
    struct stat info {};
    if (::stat(host.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ERROR_ALREADY_EXISTS;
    // Starting at 1 skips a leading '/', which would give an empty first part. "/a/b/c" makes
    // "/a", then "/a/b", then "/a/b/c"; the last round has slash == npos, for which substr yields
    // the whole path.
    for (std::size_t slash = host.find('/', 1);; slash = host.find('/', slash + 1)) {
        const std::string part = host.substr(0, slash);
        // EEXIST is expected for parents already present, and also covers another process making
        // the same folder meanwhile.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return Win32ErrorFromErrno(errno);
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir gives when a file holds the name, so the final path is checked to
    // be a folder.
    if (::stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return ERROR_ALREADY_EXISTS;
    return 0;
}

// path is assigned only on success; ReplaceThroughTempFile relies on this to know whether there is
// a file to delete.
win32_error_t CreateTempFile(std::u16string_view folder, std::u16string_view prefix, std::u16string& path)
{
    std::string hostFolder = folder.empty() ? std::string(".") : ToHostPath(folder);
    while (hostFolder.size() > 1 && hostFolder.back() == '/')
        hostFolder.pop_back();
    struct stat info {};
    if (::stat(hostFolder.c_str(), &info) != 0)
        return ERROR_PATH_NOT_FOUND;
    if (!S_ISDIR(info.st_mode))
        return ERROR_DIRECTORY;
    const std::string hostPrefix = ToHostPath(prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char number[16];
        // The mask keeps 24 bits, so there are one to six digits without leading zeros: 0x00ABCD
        // gives "ABCD". IsReplaceTempName accepts exactly this form, so the two must change
        // together.
        std::snprintf(number, sizeof number, "%X", RandomNumber() & 0xFFFFFFu);
        const std::string name = hostFolder + (hostFolder == "/" ? "" : "/") + hostPrefix + number + ".tmp";
        // O_EXCL makes the check and the creation one step, so two processes can never both get
        // the same file. Only EEXIST is worth another number; other errors would recur and end the
        // loop.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            path = FromHostPath(name);
            return 0;
        }
        if (errno != EEXIST)
            return Win32ErrorFromErrno(errno);
    }
    return ERROR_FILE_EXISTS;
}

win32_error_t MoveFile(std::u16string_view from, std::u16string_view to, std::uint32_t flags)
{
    const std::string source = ToHostPath(from);
    const std::string target = ToHostPath(to);
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0)
        return StatError(source);
    // POSIX rename replaces an existing file without asking, read-only or not, so the Windows
    // refusals have to be tested beforehand.
    if (::stat(target.c_str(), &info) == 0) {
        // Windows refuses to replace folders and read-only files.
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
            return ERROR_ALREADY_EXISTS;
        if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0)
            return ERROR_ACCESS_DENIED;
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        // rename cannot cross file systems and says so with EXDEV. Only then, and only when the
        // caller allows it, is the file copied and the source removed.
        if (errno != EXDEV || (flags & MOVEFILE_COPY_ALLOWED) == 0)
            return Win32ErrorFromErrno(errno);
        if (const win32_error_t error = CopyHostFile(source, target))
            return error;
        ::unlink(source.c_str());
    }
    // The new name is an entry of the target's folder, so it is that folder, not the file, that is
    // synced.
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0)
        return SyncHostFolder(ParentOf(target));
    return 0;
}

win32_error_t DeleteFile(std::u16string_view path)
{
    const std::string host = ToHostPath(path);
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0)
        return StatError(host);
    if (S_ISDIR(info.st_mode))
        return ERROR_ACCESS_DENIED;
    return ::unlink(host.c_str()) == 0 ? 0 : Win32ErrorFromErrno(errno);
}

win32_error_t RemoveDirectory(std::u16string_view path)
{
    const std::string host = ToHostPath(path);
    // rmdir takes only empty folders; one with entries gives ERROR_DIR_NOT_EMPTY.
    return ::rmdir(host.c_str()) == 0 ? 0 : Win32ErrorFromErrno(errno);
}

win32_error_t SyncFolder(std::u16string_view folder) { return SyncHostFolder(ToHostPath(folder)); }

namespace {

// Shared by creation and cleanup. After a change, files left behind under the old prefix would no
// longer be recognised.
constexpr std::u16string_view kReplaceTempPrefix = u"QLW";

// The form CreateTempFile gives the replacement's temporary files: the prefix, one to six
// upper-case hexadecimal digits, ".tmp".
bool IsReplaceTempName(std::u16string_view name)
{
    constexpr std::u16string_view extension = u".tmp";
    // The length test demands at least one digit: "QLW.tmp" has 7 units and fails, while
    // "QLW1A2B.tmp" has 11 and leaves "1A2B" to check.
    if (name.size() <= kReplaceTempPrefix.size() + extension.size() || !name.starts_with(kReplaceTempPrefix) ||
        !name.ends_with(extension))
        return false;
    const std::u16string_view digits =
        name.substr(kReplaceTempPrefix.size(), name.size() - kReplaceTempPrefix.size() - extension.size());
    return digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char16_t c) {
               return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
           });
}

}  // namespace

std::vector<std::u16string> RemoveReplaceTempFiles(std::u16string_view folder)
{
    std::u16string prefix(folder);
    if (!prefix.empty() && prefix.back() != u'\\' && prefix.back() != u'/')
        prefix += u'\\';
    std::vector<find_data_t> found;
    std::vector<std::u16string> removed;
    // No match and a folder that cannot be read both end in an empty list; the caller cannot tell
    // them apart.
    if (FindFiles(prefix + std::u16string(kReplaceTempPrefix) + u"*.tmp", found) != 0)
        return removed;
    for (const find_data_t& entry : found) {
        // The wildcard is wider than the names CreateTempFile makes: it ignores case and lets
        // anything stand for the digits, so "qlw12.tmp" or "QLWnotes.tmp" is found but kept. A
        // file that cannot be deleted is skipped and not reported.
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsReplaceTempName(entry.name) &&
            DeleteFile(prefix + entry.name) == 0)
            removed.push_back(entry.name);
    }
    return removed;
}

win32_error_t ReplaceThroughTempFile(std::u16string_view path, const replace_fill_t& fill, std::uint32_t moveFlags,
                                     replace_step_t* failedStep, std::u16string* temp)
{
    // Moved on before each action, so it names the one that failed. After success it reads move,
    // so it means something only with a nonzero result.
    replace_step_t step = replace_step_t::temp_file;
    std::u16string tempPath;
    // The temporary file goes into the target's own folder, so that the final rename normally
    // stays within one file system.
    const std::u16string folder(path.substr(0, FileNamePosition(path)));
    win32_error_t error = CreateTempFile(folder, kReplaceTempPrefix, tempPath);
    // Folders are made only once the first attempt shows that they are missing. A bare file name
    // has an empty folder part, the current folder, and nothing to create.
    if (error == ERROR_PATH_NOT_FOUND && !folder.empty()) {
        error = CreateDirectories(folder);
        if (error == 0)
            error = CreateTempFile(folder, kReplaceTempPrefix, tempPath);
    }
    if (error == 0) {
        step = replace_step_t::fill;
        error = fill(tempPath);
    }
    if (error == 0) {
        step = replace_step_t::move;
        error = MoveFile(tempPath, path, moveFlags);
    }
    // The result of the deletion is ignored so that the caller gets the error that stopped the
    // replacement.
    if (error != 0 && !tempPath.empty())
        DeleteFile(tempPath);
    if (failedStep)
        *failedStep = step;
    // After success this name no longer exists on disk, since the file was moved to the target.
    if (temp)
        *temp = std::move(tempPath);
    return error;
}

win32_error_t ReplaceFileContents(std::u16string_view path, std::span<const std::uint8_t> data)
{
    // file_t::write counts in 32 bits; a larger size would be cut by the cast below.
    if (data.size() > 0xFFFFFFFFu)
        return ERROR_FILE_TOO_LARGE;
    const auto write = [data](const std::u16string& temp) {
        file_t file;
        std::uint32_t written = 0;
        win32_error_t error = file.open(temp, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN);
        if (error == 0)
            error = file.write(data.data(), static_cast<std::uint32_t>(data.size()), written);
        // The content is synced before ReplaceThroughTempFile renames the file. In the other order
        // a crash could leave the target's name on content that never reached the disk.
        if (error == 0)
            error = file.flush();
        // Closed after a failed write too, so the file is no longer open when it is moved or
        // deleted. The first error wins; a close error counts only when all before it went well.
        const win32_error_t closeError = file.is_open() ? file.close() : 0;
        return error != 0 ? error : closeError;
    };
    return ReplaceThroughTempFile(path, write, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

win32_error_t ReadFileContents(std::u16string_view path, std::vector<std::uint8_t>& data)
{
    data.clear();
    file_t file;
    if (const win32_error_t error = file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN))
        return error;
    std::uint64_t size = 0;
    if (const win32_error_t error = file.size(size))
        return error;
    if (size > 0xFFFFFFFFu)
        return ERROR_FILE_TOO_LARGE;
    data.resize(static_cast<std::size_t>(size));
    std::uint32_t done = 0;
    if (const win32_error_t error = file.read(data.data(), static_cast<std::uint32_t>(size), done))
        return error;
    // A file that became shorter after its size was taken delivers fewer bytes; the zeros resize
    // put at the end are cut off.
    data.resize(done);
    return 0;
}

}  // namespace rothmel::platform
