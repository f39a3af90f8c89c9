// The update's files fetched into the private folder on a thread of their own: first every
// file's announced size, then the files in order, each checked against its size. The files are
// only stored: nothing downloaded is opened or run here.
#pragma once
#include "platform/net/http_session.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rothmel::launcher {

enum class update_failure_t {
    none,
    connect,   // a size could not be learnt: logged only
    address,   // a file could not be fetched whole
    local,     // a file could not be written
};

struct update_progress_t {
    std::string fileName;  // the file being fetched
    std::uint64_t fileReceived = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t totalReceived = 0;
    std::uint64_t totalSize = 0;
    bool finished = false;
    bool cancelled = false;
    update_failure_t failure = update_failure_t::none;
    std::string failedAt;  // the address (without its query) or the local path

    // Received bytes of all files in thousandths of the whole (0 while the whole is unknown).
    int PerMille() const;
};

class UpdateDownload {
public:
    UpdateDownload(std::vector<std::string> addresses, std::filesystem::path folder);
    ~UpdateDownload();
    UpdateDownload(const UpdateDownload&) = delete;
    UpdateDownload& operator=(const UpdateDownload&) = delete;

    void Start();
    // The running exchange ends at once; the partly downloaded files are deleted.
    void Cancel();
    // Waits for the thread.
    void Join();
    update_progress_t Progress() const;

private:
    struct planned_file_t {
        std::string address;
        std::string name;
        std::uint64_t size = 0;
    };

    void Run();
    bool Plan(std::vector<planned_file_t>& plan);
    bool Fetch(const planned_file_t& file);
    void Fail(update_failure_t failure, std::string at);
    bool Cancelled() const { return cancelled_; }

    std::vector<std::string> addresses_;
    std::filesystem::path folder_;
    net::HttpSession session_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex lock_;
    update_progress_t progress_;
    std::thread thread_;
};

// An address as the player and the log may see it: without its query.
std::string AddressWithoutQuery(std::string_view address);

} // namespace rothmel::launcher
