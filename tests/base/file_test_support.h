// Test folders for the file layer: each test gets a fresh folder holding the program folder
// ("program") and a temporary folder; the documents folder, where the debug log lives, is one
// per process so that the log path stays valid for every test of the run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files_test {

std::u16string Wide(std::string_view utf8);
std::string Narrow(std::u16string_view text);
std::vector<std::uint8_t> Bytes(std::string_view text);

void WriteHostFile(const std::string& path, std::string_view content);
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);
// Names in a host folder, sorted.
std::vector<std::string> ListHostFolder(const std::string& path);

class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path below this test's program folder.
    std::string program(const std::string& relative = {}) const;
    std::u16string programWide(const std::string& relative = {}) const;
    // The debug log written since the test began (UTF-8).
    std::string logSinceStart() const;
    // Makes tag the current language.
    static void SetLanguage(const std::u16string& tag);
    // Builds program/<name> from the archive bytes.
    void WriteArchive(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

    std::string root_;

private:
    std::size_t logStart_ = 0;
};

}  // namespace files_test
