/*
 * Wraps a platform file handle and builds whole-file saving on it. SaveFile hands a fill step to
 * ReplaceThroughTempFile, which gives it a temporary name; the step opens that file, runs the
 * writer, syncs and closes, and reports a Windows error number, zero for a complete file.
 * SaveFileNoTmp runs the same kind of writer straight on the target, and SaveZippedFile compresses
 * first and then goes through SaveFile. Failures inside _CFile are kept in lastError, which the
 * savers use for their log lines.
 */
#include "base/file.h"

#include <string>

#include "base/debug_log.h"
#include "base/loose_files.h"
#include "base/zip.h"
#include "platform/fs.h"

namespace {

constexpr std::uint32_t kWriteFlags = FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL;

// The folder part without its trailing separator, so "save\a.dat" gives "save"; a bare name gives
// an empty string and a lone "\" is kept as the root.
std::u16string FolderOf(std::u16string_view path)
{
    std::u16string folder(path.substr(0, rothmel::platform::FileNamePosition(path)));
    if (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    return folder;
}

void LogTempName(const std::u16string& temp) { DebugPrintfW(u" + \"%s\"", temp.c_str()); }

// Runs the writer; an exception counts as failure.
int RunWriter(const FileWriter& writer, _CFile& file)
{
    try {
        return writer(file);
    } catch (...) {
        return 0;
    }
}

// Close, syncing first when asked; a failed sync or close is a failed save.
bool CloseWritten(_CFile& file, bool flush)
{
    // The handle is closed directly, since _CFile::close would sync even when flush is false and
    // drop the sync error. Closing goes ahead after a failed sync, whose error is the one kept.
    const bool synced = !flush || file.flush();
    const std::uint32_t closeError = file.handle.is_open() ? file.handle.close() : 0;
    if (closeError != 0 && file.lastError == 0)
        file.lastError = closeError;
    return synced && closeError == 0;
}

}  // namespace

_CFile::~_CFile() { close(); }

bool _CFile::open(std::u16string_view path, std::uint32_t access, std::uint32_t share, std::uint32_t disposition,
                  std::uint32_t flags)
{
    close();
    writable_ = (access & GENERIC_WRITE) != 0;
    lastError = handle.open(path, access, share, disposition, flags);
    // Only a write that met a missing folder is retried; if the folder cannot be made, lastError
    // keeps the first error.
    if (lastError == ERROR_PATH_NOT_FOUND && (access & GENERIC_WRITE) != 0) {
        const std::u16string folder = FolderOf(path);
        if (!folder.empty() && folder.size() <= 32768 && rothmel::platform::CreateDirectories(folder) == 0)
            lastError = handle.open(path, access, share, disposition, flags);
    }
    if (lastError == 0 && writable_)
        NoteLooseFileWritten(path);
    return lastError == 0;
}

int _CFile::close()
{
    if (!handle.is_open())
        return 0;
    // The sync result is not reported here; the return value speaks for the close alone.
    if (writable_)
        handle.flush();
    return handle.close() == 0 ? 1 : 0;
}

bool _CFile::seek(std::int32_t low) { return seek(low, low < 0 ? -1 : 0); }

bool _CFile::seek(std::int32_t low, std::int32_t high)
{
    // Both halves go through unsigned, or a negative low would fill the upper half with ones. Low
    // -16 with high -1 is position -16; with high 0 it is 4294967280.
    const std::int64_t position =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                  static_cast<std::uint32_t>(low));
    return seek64(position);
}

bool _CFile::seek64(std::int64_t position)
{
    // Success leaves lastError alone, here and in the calls below, so an older error stays until
    // the next open.
    const std::uint32_t error = handle.seek(position);
    if (error != 0)
        lastError = error;
    return error == 0;
}

bool _CFile::write(const void* data, std::uint32_t bytes)
{
    std::uint32_t done = 0;
    const std::uint32_t error = handle.write(data, bytes, done);
    if (error != 0)
        lastError = error;
    return error == 0;
}

bool _CFile::read(void* buffer, std::uint32_t bytes, std::uint32_t& done)
{
    const std::uint32_t error = handle.read(buffer, bytes, done);
    if (error != 0)
        lastError = error;
    return error == 0;
}

bool _CFile::size(std::uint64_t& bytes)
{
    const std::uint32_t error = handle.size(bytes);
    if (error != 0)
        lastError = error;
    return error == 0;
}

bool _CFile::flush()
{
    const std::uint32_t error = handle.flush();
    if (error != 0)
        lastError = error;
    return error == 0;
}

int StandardWriter::operator()(_CFile& file) const
{
    // A null block succeeds without a write, which leaves a newly created file empty.
    if (data == nullptr)
        return 1;
    // The size is tested before the cast, which would cut 0x100000001 down to 1.
    if (size > 0xFFFFFFFFu || !file.write(data, static_cast<std::uint32_t>(size))) {
        if (size > 0xFFFFFFFFu)
            file.lastError = ERROR_INVALID_PARAMETER;
        DebugPrintf("StandardWriter:_CFile::write: error. %lu", static_cast<unsigned long>(file.lastError));
        return 0;
    }
    return 1;
}

int SaveFile(std::u16string_view path, const FileWriter& writer, bool flush)
{
    const auto fill = [&writer](const std::u16string& temp) -> std::uint32_t {
        _CFile file;
        if (!file.open(temp, GENERIC_WRITE, 0, CREATE_ALWAYS, kWriteFlags)) {
            DebugPrintf("SaveFile:_CFile::open: error. %lu", static_cast<unsigned long>(file.lastError));
            LogTempName(temp);
            // Zero would tell the caller that the file was filled, so a failed open must return
            // something else.
            return file.lastError != 0 ? file.lastError : ERROR_GEN_FAILURE;
        }
        const int written = RunWriter(writer, file);
        // Save data is synced before it replaces anything, so a crash cannot leave an empty file.
        const bool closed = CloseWritten(file, true);
        if (written == 0 || !closed) {
            LogLineIfEnabled("SaveFile:writer: error. --");
            LogTempName(temp);
            return ERROR_WRITE_FAULT;
        }
        return 0;
    };
    const std::uint32_t flags =
        MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | (flush ? MOVEFILE_WRITE_THROUGH : 0u);
    rothmel::platform::replace_step_t step{};
    std::u16string temp;
    const std::uint32_t error = rothmel::platform::ReplaceThroughTempFile(path, fill, flags, &step, &temp);
    if (error != 0) {
        // Failures while filling were logged inside fill, so only the steps around it are logged
        // here.
        if (step == rothmel::platform::replace_step_t::temp_file) {
            DebugPrintf("SaveFile:GetTempFileName: error. %lu", static_cast<unsigned long>(error));
            DebugPrintfW(u" + \"%s\"", rothmel::platform::HostPathText(path).c_str());
        } else if (step == rothmel::platform::replace_step_t::move) {
            DebugPrintf("SaveFile:MoveFileEx: error. %lu", static_cast<unsigned long>(error));
            LogTempName(temp);
        }
        return 0;
    }
    // open noted just the temporary name, so the target is noted once the move has succeeded.
    NoteLooseFileWritten(path);
    // The rename itself is made durable too, flush or not.
    if (!flush) {
        const std::u16string folder = FolderOf(path);
        rothmel::platform::SyncFolder(folder.empty() ? std::u16string(u".") : folder);
    }
    return 1;
}

int SaveFile(std::u16string_view path, const void* data, std::size_t size, bool flush)
{
    return SaveFile(path, FileWriter(StandardWriter{data, size}), flush);
}

int SaveFileNoTmp(std::u16string_view path, const FileWriter& writer, bool flush)
{
    _CFile file;
    // CREATE_ALWAYS empties an existing target at once, so a later failure loses its old content.
    if (!file.open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, kWriteFlags)) {
        DebugPrintf("SaveFileNoTmp:_CFile::open: error. %lu", static_cast<unsigned long>(file.lastError));
        return 0;
    }
    const int written = RunWriter(writer, file);
    const bool closed = CloseWritten(file, flush);
    if (written == 0 || !closed) {
        LogLineIfEnabled("SaveFileNoTmp:writer: error. --");
        return 0;
    }
    return 1;
}

int SaveZippedFile(std::u16string_view path, const void* data, std::uint32_t size, bool flush)
{
    std::uint32_t total = 0;
    const local_bytes_t block = ByteToZip(Z_DEFAULT_COMPRESSION, data, size, &total);
    if (!block) {
        LogLineIfEnabled("SaveZippedFile:ByteToZip: error. --");
        return 0;
    }
    const int saved = SaveFile(path, block.get(), total, flush);
    if (saved == 0)
        LogLineIfEnabled("SaveZippedFile:SaveFile: error. --");
    return saved;
}
