// The variable list of the viewer and its values.
#include <filesystem>
#include <fstream>

#include "script/host/script_variables.h"
#include "script/host/variable_viewer.h"
#include "script/script_test_support.h"

namespace {

using VariableViewerTest = ScriptTest;

// The list files written further down hold this same line as UTF-8 bytes, so a change here must be
// made there too.
const std::u16string kSection = u"\u30B0\u30ED\u30FC\u30D0\u30EB\u5909\u6570\u30A4\u30F3\u30C7\u30C3\u30AF\u30B9";

TEST_F(VariableViewerTest, EntriesFollowTheSectionLine)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::pair<std::string, std::u16string>> entries;
    };
    // Names count from the section line up to "end", and lines may end in \r\n or \n. In the LONE
    // case the parser reads on to the next comment, passing over NEXT: one entry comes out, LONE
    // with "shared", and NEXT gets no row. At the end of the text the comment stays empty.
    const Case cases[] = {
        {"entries after the section only", u"BEFORE // ignored\r\n" + kSection + u"\r\nMAX_HP // hit points\r\nGold// money\r\n",
         {{"MAX_HP", u"hit points"}, {"Gold", u"money"}}},
        {"no section line", u"MAX_HP // hit points\r\n", {}},
        {"end stops the list", kSection + u"\nA // first\nend\nB // never\n", {{"A", u"first"}}},
        {"comment lines are skipped", kSection + u"\n// note\n_x1 //  spaced\n", {{"_x1", u"spaced"}}},
        {"a name without a comment takes the next one", kSection + u"\nLONE\nNEXT // shared\n",
         {{"LONE", u"shared"}}},
        {"a name at the very end", kSection + u"\nLAST", {{"LAST", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VariableListEntry> list = ParseVariableList(c.text, kSection);
        // Stops here on a different count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(list.size(), c.entries.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].name, c.entries[i].first);
            EXPECT_EQ(list[i].comment, c.entries[i].second);
        }
    }
}

TEST_F(VariableViewerTest, OpeningListsTheFileAndRefreshShowsCurrentValues)
{
    // Binary mode keeps the line ends as written. The first line names code page 65001, which is
    // UTF-8, the encoding of the section line after it.
    std::ofstream(std::filesystem::path(folder_) / "script" / "_variable.esc", std::ios::binary)
        << "// codepage 65001\n\xE3\x82\xB0\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xAB"
           "\xE5\xA4\x89\xE6\x95\xB0\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB9\n"
           "Gold // money\nMissing // not set\n";
    ScriptVariables.clear();
    SetVar("Gold", 255);
    OpenVariableViewer();
    ASSERT_TRUE(IsVariableViewerOpen());
    // A reference, not a copy: the checks after the refresh read the new values through it, so
    // RefreshVariableViewer has to update this same list.
    const auto& rows = VariableViewerRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dec, "255");
    // The hex column shows the 32-bit value in eight lower-case digits: 255 is 000000ff, and -1
    // further down is ffffffff.
    EXPECT_EQ(rows[0].hex, "000000ff");
    EXPECT_EQ(rows[0].comment, u"money");
    // A listed name without a variable still gets its row and shows 0.
    EXPECT_EQ(rows[1].dec, "0");
    EXPECT_EQ(rows[1].hex, "00000000");
    SetVar("Gold", -1);
    // A changed variable is checked in the rows after this call.
    RefreshVariableViewer();
    EXPECT_EQ(rows[0].dec, "-1");
    EXPECT_EQ(rows[0].hex, "ffffffff");
    // The viewer is shared by the program, so it is closed before the next test.
    CloseVariableViewer();
    EXPECT_FALSE(IsVariableViewerOpen());
}

TEST_F(VariableViewerTest, AVeryLongCodePageLineIsRead)
{
    // The code page number is followed by 100,000 more characters on the same line. The whole line
    // has to be passed over for the section line, and so the one row, to be found.
    std::ofstream(std::filesystem::path(folder_) / "script" / "_variable.esc", std::ios::binary)
        << "// codepage 65001 " << std::string(100'000, 'x') << "\n"
        << "\xE3\x82\xB0\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xAB"
           "\xE5\xA4\x89\xE6\x95\xB0\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB9\n"
           "Gold // money\n";
    OpenVariableViewer();
    // Stops on an empty list, where reading the first row would be out of range.
    ASSERT_EQ(VariableViewerRows().size(), 1u);
    EXPECT_EQ(VariableViewerRows()[0].name, "Gold");
    CloseVariableViewer();
}

}  // namespace
