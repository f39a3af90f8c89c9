/*
 * Checks the parsing of the update server's text reply without any network: the status number, the
 * offer's fields, the revision letter and the local name derived from an address.
 */
#include "launcher/update_reply.h"

#include <gtest/gtest.h>

namespace {

using namespace rothmel::launcher;

// A repeated name keeps its first value, while a repeated major takes the last, so 1 becomes 3.
// Keys match in either case, and a line without "=" is skipped without ending the file list.
TEST(UpdateReplyParse, ReadsTheOfferInReplyOrderAndKeepsCarriageReturns)
{
    const std::string reply =
        "101\r\nname=Patch\r\nmajor=1\r\nminor=2\r\nrevision=2\r\nFILE=https://h/a.bin\r\nfile=https://h/b.bin\r\n"
        "comment line\r\nfile=https://h/c.bin\r\nexec=setup.exe\r\nname=Second\r\nmajor=3\r\n";
    EXPECT_EQ(UpdateReplyStatus(reply), kUpdateAvailable);
    const UpdateOffer offer = ParseUpdateOffer(reply);
    EXPECT_EQ(offer.name, "Patch\r");
    EXPECT_EQ(offer.major, 3);
    EXPECT_EQ(offer.minor, 2);
    EXPECT_EQ(offer.revision, 2);
    EXPECT_EQ(offer.files, (std::vector<std::string>{"https://h/a.bin\r", "https://h/b.bin\r", "https://h/c.bin\r"}));
}

TEST(UpdateReplyParse, StatusOfOtherReplies)
{
    EXPECT_EQ(UpdateReplyStatus("100"), 100);
    EXPECT_EQ(UpdateReplyStatus(""), 0);
    // Leading line breaks and blanks are skipped, and reading stops at the first character after
    // the digits.
    EXPECT_EQ(UpdateReplyStatus("\r\n  101 x"), 101);
    EXPECT_TRUE(ParseUpdateOffer("").files.empty());
}

// Letters count from 1, so 27 is one past 'z' and gives a blank, as 0 and -1 do.
TEST(UpdateReplyParse, RevisionLetters)
{
    EXPECT_EQ(RevisionLetter(0), ' ');
    EXPECT_EQ(RevisionLetter(1), 'a');
    EXPECT_EQ(RevisionLetter(2), 'b');
    EXPECT_EQ(RevisionLetter(27), ' ');
    EXPECT_EQ(RevisionLetter(-1), ' ');
}

// The query goes first, or "?x=/y" would yield "y". Leading dots and dashes are stripped, which
// leaves nothing of "..", and the CR kept by the offer parser is removed here.
TEST(UpdateReplyParse, LocalNamesAreTheLastSegmentOnly)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://h/dir/setup.bin", "setup.bin"},
        {"../x", "x"},
        {"https://h/a/..", std::nullopt},
        {"https://h/.hidden", "hidden"},
        {"https://h/--option", "option"},
        {"https://h/file.bin?x=/y", "file.bin"},
        {"https://h/file.bin\r", "file.bin"},
        {"https://h/dir/", std::nullopt},
        {"https://h/a\\b", std::nullopt},
    };
    for (const auto& [address, expected] : cases) EXPECT_EQ(UpdateFileName(address), expected) << address;
    // The length of 24 is 19 characters, the NUL and ".txt". Without it the string would end at
    // the NUL and look like a plain setup.bin.
    EXPECT_EQ(UpdateFileName(std::string("https://h/setup.bin\0.txt", 24)), std::nullopt) << "a NUL would cut the name";
}

} // namespace
