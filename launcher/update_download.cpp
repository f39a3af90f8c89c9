#include "launcher/update_download.h"

#include "base/debug_log.h"
#include "launcher/update_folder.h"
#include "launcher/update_reply.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace rothmel::launcher {
namespace {

bool SuccessStatus(long status) { return status >= 200 && status < 300; }


// Owns a file descriptor.
class file_handle_t {
public:
    explicit file_handle_t(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
    }
    ~file_handle_t() { Close(); }
    file_handle_t(const file_handle_t&) = delete;
    file_handle_t& operator=(const file_handle_t&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool WriteAll(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written <= 0) return false;
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }
    bool Close()
    {
        const bool closed = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

} // namespace

int update_progress_t::PerMille() const
{
    if (totalSize == 0) return 0;
    return static_cast<int>(std::min<std::uint64_t>(totalReceived * 1000 / totalSize, 1000));
}

std::string AddressWithoutQuery(std::string_view address)
{
    return std::string(address.substr(0, address.find_first_of("?#")));
}

UpdateDownload::UpdateDownload(std::vector<std::string> addresses, std::filesystem::path folder)
    : addresses_(std::move(addresses)), folder_(std::move(folder))
{
    // A reply with CR LF line ends leaves a CR on each address, which no address may hold.
    for (std::string& address : addresses_)
        address.erase(address.find_last_not_of("\r ") + 1);
}

UpdateDownload::~UpdateDownload()
{
    Cancel();
    Join();
}

void UpdateDownload::Start()
{
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void UpdateDownload::Cancel()
{
    cancelled_ = true;
    session_.Cancel();
}

void UpdateDownload::Join()
{
    if (thread_.joinable()) thread_.join();
}

update_progress_t UpdateDownload::Progress() const
{
    std::lock_guard guard(lock_);
    return progress_;
}

void UpdateDownload::Fail(update_failure_t failure, std::string at)
{
    if (failure != update_failure_t::connect) DebugPrintf("Update download failed: %s", at.c_str());
    std::lock_guard guard(lock_);
    if (progress_.failure != update_failure_t::none) return;
    progress_.failure = failure;
    progress_.failedAt = std::move(at);
}

// The size pass: every file must have a usable local name and announce its length.
bool UpdateDownload::Plan(std::vector<planned_file_t>& plan)
{
    std::uint64_t total = 0;
    for (const std::string& address : addresses_) {
        const std::optional<std::string> name = UpdateFileName(address);
        if (!name) {
            Fail(update_failure_t::local, AddressWithoutQuery(address));
            return false;
        }
        // Two files of one name would overwrite each other (names compare as Windows does).
        if (std::any_of(plan.begin(), plan.end(), [&](const planned_file_t& file) { return SameTextIgnoringCase(file.name, *name); })) {
            DebugPrintf("Update download: two files named %s", name->c_str());
            Fail(update_failure_t::local, AddressWithoutQuery(address));
            return false;
        }
        std::int64_t length = -1;
        if (!session_.FetchLength(address, length) || !SuccessStatus(session_.Status()) || length < 0) {
            DebugPrintf("Connect failed(%ld) : %s", session_.Status(), AddressWithoutQuery(address).c_str());
            Fail(update_failure_t::connect, AddressWithoutQuery(address));
            return false;
        }
        plan.push_back({address, *name, static_cast<std::uint64_t>(length)});
        total += static_cast<std::uint64_t>(length);
    }
    std::lock_guard guard(lock_);
    progress_.totalSize = total;
    return true;
}

// One file, whole or not at all: a reply cut short, longer than announced or of a failed status
// is a failed download.
bool UpdateDownload::Fetch(const planned_file_t& file)
{
    const std::filesystem::path path = folder_ / file.name;
    {
        std::lock_guard guard(lock_);
        progress_.fileName = file.name;
        progress_.fileReceived = 0;
        progress_.fileSize = file.size;
    }
    file_handle_t out(path);
    if (!out.IsOpen()) {
        Fail(update_failure_t::local, path.string());
        return false;
    }
    bool written = true;
    std::uint64_t received = 0;
    const bool fetched = session_.Download(file.address, {}, [&](std::span<const std::uint8_t> bytes) {
        if (Cancelled() || received + bytes.size() > file.size) return false;
        written = out.WriteAll(bytes);
        received += bytes.size();
        std::lock_guard guard(lock_);
        progress_.fileReceived = received;
        progress_.totalReceived += bytes.size();
        return written;
    });
    if (Cancelled()) return false;
    if (!written || !out.Close()) {
        Fail(update_failure_t::local, path.string());
        return false;
    }
    if (!fetched || !SuccessStatus(session_.Status()) || received != file.size) {
        Fail(update_failure_t::address, AddressWithoutQuery(file.address));
        return false;
    }
    return true;
}

void UpdateDownload::Run()
{
    std::vector<planned_file_t> plan;
    bool complete = false;
    if (addresses_.empty()) {
        DebugPrintf("Update download: the update names no file");
        Fail(update_failure_t::connect, "");
    } else {
        complete = Plan(plan);
    }
    for (const planned_file_t& file : plan) {
        if (!complete || Cancelled()) break;
        complete = Fetch(file);
    }
    if (Cancelled()) CleanFolderFiles(folder_);
    std::lock_guard guard(lock_);
    progress_.cancelled = Cancelled();
    progress_.finished = true;
}

} // namespace rothmel::launcher
