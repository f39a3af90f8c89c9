/*
 * Runs UpdateDownload against a local test server and compares its final progress with the files
 * left on disk. A download works in two passes over the address list, first asking for the sizes
 * and then fetching the contents. File names are taken from the addresses and checked before
 * anything is requested. The work goes on in the background after Start, so a test calls Join
 * before it trusts the final state or looks at the folder.
 */
#include "launcher/update_download.h"
#include "net/net_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::CannedReply;
using rothmel::nettest::CutReply;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;
using rothmel::nettest::StalledReply;

class UpdateDownloadTest : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        downloads_ = folder_ / "downloads";
        std::filesystem::create_directories(downloads_);
    }

    // Join waits for the background work to end, so the progress returned here is final, whether
    // the download succeeded or failed.
    update_progress_t DownloadAll(std::vector<std::string> addresses)
    {
        UpdateDownload download(std::move(addresses), downloads_);
        download.Start();
        download.Join();
        return download.Progress();
    }

    // Returns an empty string for a missing file as well as for an empty one. Where the difference
    // matters, a test also has to ask whether the file exists.
    std::string Stored(const std::string& name) const
    {
        std::ifstream file(downloads_ / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path downloads_;
};

TEST_F(UpdateDownloadTest, FetchesEveryFileInOrderWithOneOverallMeasure)
{
    server_->Answer("/files/a.bin", Reply(200, std::string(3000, 'a')));
    // An empty file adds nothing to the total but must still be created, which is why b.bin is
    // checked with exists further down.
    server_->Answer("/files/b.bin", Reply(200, ""));
    server_->Answer("/files/c.bin", Reply(200, std::string(1000, 'c')));
    const update_progress_t progress =
        DownloadAll({Url("files/a.bin"), Url("files/b.bin?v=2"), Url("files/c.bin")});
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.failure, update_failure_t::none);
    // 3000 + 0 + 1000 bytes. The total covers the whole list and not just the current file, so the
    // measure reaches 1000 per mille once, at the very end.
    EXPECT_EQ(progress.totalSize, 4000u);
    EXPECT_EQ(progress.totalReceived, 4000u);
    EXPECT_EQ(progress.PerMille(), 1000);
    EXPECT_EQ(Stored("a.bin"), std::string(3000, 'a'));
    EXPECT_TRUE(std::filesystem::exists(downloads_ / "b.bin"));
    EXPECT_EQ(Stored("c.bin"), std::string(1000, 'c'));
    std::vector<std::string> targets;
    for (const auto& request : server_->Requests())
        targets.push_back(request.target);
    // Three addresses make six requests. The query "?v=2" is sent to the server both times but is
    // not part of the local name b.bin.
    EXPECT_EQ(targets, (std::vector<std::string>{"/files/a.bin", "/files/b.bin?v=2", "/files/c.bin", "/files/a.bin",
                                                 "/files/b.bin?v=2", "/files/c.bin"}))
        << "sizes first, then the files, in the update's order";
}

// The server sees the path already reduced to "/x", while the local name is the last segment, "x".
// Had the ".." been applied to the local path too, the file would have landed in folder_, one
// level above downloads_.
TEST_F(UpdateDownloadTest, AFileArrivesUnderItsLastSegmentInsideTheFolder)
{
    server_->Answer("/x", Reply(200, "payload"));
    const update_progress_t progress = DownloadAll({Url("files/../x")});
    EXPECT_EQ(progress.failure, update_failure_t::none);
    EXPECT_EQ(Stored("x"), "payload");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "x"));
}

struct update_failure_case_t {
    const char* label;
    CannedReply reply;
    std::string address;  // below the server; "http:" and "https://host/" cases are whole
    update_failure_t failure;
    // Whether the server may see a request at all. False means that the address is turned down
    // beforehand.
    bool requested;
};

TEST_F(UpdateDownloadTest, ACutOrHostileReplyFailsWithoutAFileOutsideTheFolder)
{
    const update_failure_case_t cases[] = {
        {"cut short", CutReply("half", 10), "files/cut.bin", update_failure_t::address, true},
        {"not found", Reply(404, "no such file"), "files/missing.bin", update_failure_t::connect, true},
        {"plain http", Reply(200, "x"), "http://127.0.0.1/files/plain.bin", update_failure_t::connect, false},
        {"no name", Reply(200, "x"), "files/", update_failure_t::local, false},
        {"only dots", Reply(200, "x"), "files/...", update_failure_t::local, false},
    };
    for (const update_failure_case_t& entry : cases) {
        SCOPED_TRACE(entry.label);
        // The server keeps its requests across the loop, so each case compares with the count
        // taken just before it.
        const std::size_t before = server_->Requests().size();
        const std::string address = entry.address.starts_with("http:") ? entry.address : Url(entry.address);
        server_->Answer("/" + entry.address, entry.reply);
        const update_progress_t progress = DownloadAll({address});
        EXPECT_TRUE(progress.finished);
        EXPECT_EQ(progress.failure, entry.failure);
        EXPECT_EQ(server_->Requests().size() > before, entry.requested);
    }
    EXPECT_EQ(Stored("missing.bin"), "") << "an error page is never kept as a file";
    // Besides the download folder, ca.pem is the one entry allowed here; any other would be a file
    // that got out of downloads_.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_TRUE(entry.path() == downloads_ || entry.path().filename() == "ca.pem") << entry.path();
}

TEST_F(UpdateDownloadTest, TwoFilesOfOneNameAreRefusedBeforeAnyDownload)
{
    server_->Answer("/files/a.bin", Reply(200, "first"));
    server_->Answer("/other/A.BIN", Reply(200, "second"));
    const update_progress_t progress = DownloadAll({Url("files/a.bin"), Url("other/A.BIN")});
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.failure, update_failure_t::local);
    EXPECT_FALSE(std::filesystem::exists(downloads_ / "a.bin"));
    EXPECT_FALSE(std::filesystem::exists(downloads_ / "A.BIN"));
}

TEST_F(UpdateDownloadTest, CancellingDeletesThePartlyDownloadedFiles)
{
    server_->Answer("/files/a.bin", Reply(200, "first"));
    server_->Answer("/files/b.bin", StalledReply(std::string(4000, 'b'), 1000));
    UpdateDownload download({Url("files/a.bin"), Url("files/b.bin")}, downloads_);
    download.Start();
    // Waits at most 300 times 10 ms, about three seconds. The first file has 5 bytes, so a count
    // of 1000 can only belong to b.bin, which stalls there with 3000 bytes still to come.
    for (int round = 0; round < 300 && download.Progress().fileReceived < 1000; ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(download.Progress().fileName, "b.bin");
    // The first file is already complete at this point, so the empty folder at the end shows that
    // cancelling removes finished files along with the partial one.
    EXPECT_TRUE(std::filesystem::exists(downloads_ / "a.bin"));
    download.Cancel();
    // Cancel is called while the transfer is still running, so the folder is examined only after
    // Join.
    download.Join();
    EXPECT_TRUE(download.Progress().cancelled);
    EXPECT_TRUE(std::filesystem::is_empty(downloads_));
}

} // namespace
