/*
 * Checks how a kind number and a name become a full path, for program data through CreateFileName
 * and for user files through CreateSaveFileName. The expected paths are built from the folders
 * that FileLayerTest sets up, so nothing depends on the machine's own folders. Refused names,
 * unknown kinds and paths that are too long come back as empty strings; the buffer forms return an
 * error code instead. Some tests also look for the error in the debug log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_names.h"
#include "base/file_test_support.h"
#include "base/localized_path.h"

namespace files_test {
namespace {

using ::testing::HasSubstr;

class FileNames : public FileLayerTest {
protected:
    std::u16string Root() const { return programWide() + u"\\"; }
    // CreateFileName leaves this marker in the path it returns, so the expected names contain it
    // and no language folder.
    std::u16string Marker() const { return std::u16string(kLocalizeMarker); }
    // Valid only after SetUp, which sets the variable for the whole process.
    std::u16string Documents() const { return Wide(std::getenv("XDG_DATA_HOME")); }
};

TEST_F(FileNames, DataKindsPlaceNamesUnderTheProgramFolder)
{
    // Kinds 8 and 17 choose the extension by looking for the file, so these two must exist before
    // the cases are built. The picture lies in plain bmp, yet it is found for a name that carries
    // the marker.
    WriteHostFile(program("sound/se001.ogg"), "ogg");
    WriteHostFile(program("bmp/pic.png"), "png");
    struct Case {
        const char* name;
        std::u16string actual;
        std::u16string expected;
    };
    const Case cases[] = {
        {"marker and extension", CreateFileName(4, u"btActor"), Root() + Marker() + u"data\\btActor.dat"},
        {"music number", CreateFileName(1, 3), Root() + u"music\\bgm03a.wav"},
        {"kind 0 as given", CreateFileName(0, u"*.pak"), Root() + u"*.pak"},
        {"document prefix", CreateFileName(3, u"ja-JP\\support.txt"), Root() + u"doc\\" + Marker() + u"ja-JP\\support.txt"},
        {"existing .ogg kept", CreateFileName(8, u"se001"), Root() + u"sound\\se001.ogg"},
        {"missing .ogg falls back to .wav", CreateFileName(8, u"se999"), Root() + u"sound\\se999.wav"},
        {"existing picture", CreateFileName(17, u"pic"), Root() + Marker() + u"bmp\\pic.png"},
        {"missing picture falls back to .jpg", CreateFileName(17, u"none"), Root() + Marker() + u"bmp\\none.jpg"},
        {"own extension kept", CreateFileName(17, u"photo.jpg"), Root() + Marker() + u"bmp\\photo.jpg"},
        {"name formats", CreateFileName(22, u"cave"), Root() + u"mesh\\map\\caveway.x"},
        {"a dot ends an extension", CreateFileName(4, u"name."), Root() + Marker() + u"data\\name."},
        {"a blank after the dot does not", CreateFileName(4, u"v1. final"), Root() + Marker() + u"data\\v1. final.dat"},
        {"unknown kind", CreateFileName(99, u"x"), u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(c.actual), Narrow(c.expected)) << c.name;
}

TEST_F(FileNames, SaveKindsPlaceNamesUnderTheUserFolders)
{
    // This folder and "saves" for kind 2 are the two names that SetUp passes to
    // InitFileNameTables.
    const std::u16string first = Documents() + u"\\QuillfenWorks\\brenmora_2\\";
    EXPECT_EQ(CreateSaveFileName(1, 980), first + u"save\\save980.dat");
    EXPECT_EQ(CreateSaveFileName(0, u"brenmora_2.log"), first + u"brenmora_2.log");
    EXPECT_EQ(CreateSaveFileName(0, u""), first);
    // Save numbers are padded to three digits, so 7 becomes save007 while 980 stays as it is.
    EXPECT_EQ(CreateSaveFileName(2, 7), Documents() + u"\\saves\\save\\save007.dat");
    // Kind 3 takes a folder and a name and places them under TMPDIR, which SetUp points into the
    // test's own folder.
    EXPECT_EQ(CreateSaveFileName(3, u"work", u"part"), Wide(root_ + "/tmp") + u"\\work\\part.tmp");
    EXPECT_EQ(CreateSaveFileName(4, u"face.png"), first + u"edit\\face.png");

    SetSecondSaveFolder(u"other\\place");
    EXPECT_EQ(CreateSaveFileName(2, 1), Documents() + u"\\other\\place\\save\\save001.dat");
    SetSecondSaveFolder(u"");
    // GetSaveFolder counts differently from CreateSaveFileName: its 3 is the second save folder,
    // here the bare documents folder because the name was just emptied, and not the temporary
    // folder.
    EXPECT_EQ(GetSaveFolder(3), Documents() + u"\\");
    EXPECT_EQ(GetSaveFolder(9), u"");
}

TEST_F(FileNames, BufferFormsReportErrors)
{
    char16_t buffer[600];
    EXPECT_EQ(CreateFileNameTo(buffer, 600, 4, u"x"), S_OK);
    EXPECT_EQ(std::u16string(buffer), Root() + Marker() + u"data\\x.dat");
    EXPECT_EQ(CreateFileNameTo(buffer, 600, 99, u"x"), kFileKindNotFound);
    EXPECT_EQ(CreateFileNameTo(buffer, 5, 4, u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
    // A path that does not fit leaves an empty string, never a cut path that might name another
    // file.
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(CreateFileNameTo(nullptr, 5, 4, u"x"), E_INVALIDARG);
    EXPECT_EQ(CreateSaveFileNameTo(buffer, 600, 1, 5), S_OK);
    // 8007007a is the value of STRSAFE_E_INSUFFICIENT_BUFFER, from the five-character buffer
    // above.
    EXPECT_THAT(logSinceStart(), HasSubstr("error: CreateFileName: 8007007a"));
    // Names longer than the room after the root fail and log.
    EXPECT_EQ(CreateFileName(4, std::u16string(300, u'a').c_str()), u"");
}

// Names from scripts, data and saves cannot leave their root.
TEST_F(FileNames, NamesCannotLeaveTheirRoot)
{
    struct Case {
        const char16_t* name;
        bool allowed;
    };
    // A name is refused when a whole part of it is "..", with either slash as separator, or when
    // it starts at a root or a drive. Dots inside a part, as in "a..b" or "...", are ordinary
    // characters.
    const Case cases[] = {
        {u"..\\settings", false},    {u"a\\..\\..\\x", false},   {u"../x", false},
        {u"/etc/passwd", false},     {u"\\root", false},         {u"C:\\Windows\\x", false},
        {u"..", false},              {u"a..b", true},            {u"sub\\name", true},
        {u"...", true},              {u".\\here", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(IsConfinedName(c.name), c.allowed);
        // Kind 0 puts the name directly behind the root, so both functions must refuse exactly
        // what IsConfinedName refuses.
        EXPECT_EQ(CreateFileName(0, c.name).empty(), !c.allowed);
        EXPECT_EQ(CreateSaveFileName(0, c.name).empty(), !c.allowed);
    }
    // Behind a kind's folder a rooted name is just a deeper name; ".." still cannot climb out.
    EXPECT_EQ(CreateFileName(4, u"/etc/passwd"), Root() + Marker() + u"data\\/etc/passwd.dat");
    EXPECT_EQ(CreateFileName(4, u"..\\..\\x"), u"");
    EXPECT_EQ(CreateSaveFileName(4, u"..\\x"), u"");
    // The folder argument is checked as well as the name.
    EXPECT_EQ(CreateSaveFileName(3, u"..", u"x"), u"");
    EXPECT_THAT(logSinceStart(), HasSubstr("error: CreateFileName: 80070005"));
}

TEST_F(FileNames, AnsiNamesForFormats)
{
    char16_t name[514];
    CopyAnsiToWideName(name, "*.pak");
    EXPECT_EQ(std::u16string(name), u"*.pak");
    // Three characters of two bytes each. The second bytes 5A, 5B and 75 are ASCII values on their
    // own, so the text comes out right only when the bytes are decoded in pairs.
    CopyAnsiToWideName(name, "\x83\x5A\x81\x5B\x83\x75");  // セーブ in the Japanese code page
    EXPECT_EQ(std::u16string(name), u"セーブ");
    // 600 characters do not fit into 514 units, and the name is emptied, not cut.
    CopyAnsiToWideName(name, std::string(600, 'a').c_str());
    EXPECT_EQ(name[0], u'\0');
}

}  // namespace
}  // namespace files_test
