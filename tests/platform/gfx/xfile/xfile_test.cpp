/*
 * Opens .x text held in memory and checks the objects, bytes and error messages that the reader
 * gives back. Open creates the file object, enumerates the text and keeps the result and last
 * error in the fixture, while a log sink collects what is logged. Tests then fetch data objects,
 * lock them to read their bytes, and release each one themselves; TearDown releases the
 * enumeration and the file. The refusal tests compare one expected message with both the last
 * error and the log, using small generators for input that is deeply nested or expands enormously.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile.h"
#include "platform/gfx/xfile/xfile_lexer.h"

namespace rothmel::gfx {
namespace {

// What Open produced. The result starts as E_FAIL so that it cannot be mistaken for success before
// a file has been opened.
struct opened_t {
    ID3DXFile* file = nullptr;
    ID3DXFileEnumObject* objects = nullptr;
    HRESULT result = E_FAIL;
    std::string error;
};

class xfile_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogSink([this](std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: the enumeration came from the file object.
        SafeRelease(opened_.objects);
        SafeRelease(opened_.file);
        // Drops the lambda that captured this before the fixture goes away.
        SetLogSink({});
    }

    // Meant to be called once per test, since it overwrites the pointers that TearDown releases.
    // The load descriptor points into text, which must stay alive during the call.
    HRESULT Open(const std::string& text)
    {
        D3DXFileCreate(&opened_.file);
        const D3DXF_FILELOADMEMORY memory{text.data(), text.size()};
        opened_.result = opened_.file->CreateEnumObject(&memory, D3DXF_FILELOAD_FROMMEMORY, &opened_.objects, "m.x");
        // Read from the file object because a failed open leaves no enumeration object to ask.
        opened_.error = opened_.file->lastError();
        return opened_.result;
    }

    // The caller owns the returned reference and must release it. A failed lookup is recorded but
    // does not stop the test, because ASSERT cannot be used in a function that returns a value.
    ID3DXFileData* Top(std::size_t index)
    {
        ID3DXFileData* data = nullptr;
        EXPECT_EQ(opened_.objects->GetChild(index, &data), S_OK);
        return data;
    }

    // Asks for the size with a null buffer, then fetches the name. The size includes the
    // terminator, which the final resize cuts off: "red" reports 4 and is trimmed to 3.
    static std::string Name(ID3DXFileData* data)
    {
        std::size_t size = 0;
        data->GetName(nullptr, &size);
        std::string name(size, '\0');
        data->GetName(name.data(), &size);
        name.resize(size - 1);
        return name;
    }

    opened_t opened_;
    std::vector<std::string> logged_;
};

constexpr const char kHeader[] = "xof 0303txt 0032\n";

TEST_F(xfile_test, LocksMembersInOrderLittleEndianWithInlineStrings)
{
    // Mixes a WORD, a counted array, a string and a nested Vector, so that padding or a string
    // stored as a pointer would shift the bytes that follow.
    const std::string text = std::string(kHeader) +
                             "template Sample { <01020304-0506-0708-090A-0B0C0D0E0F10>\n"
                             " WORD w; DWORD n; array DWORD list[n]; STRING label; Vector v; FLOAT f; }\n"
                             "Sample { 258; 2; 7, 65536; \"ab\"; 1.0; 2.0; -0.5;; 0.25; }\n";
    ASSERT_EQ(Open(text), S_OK);
    ID3DXFileData* data = Top(0);
    std::size_t size = 0;
    const void* bytes = nullptr;
    ASSERT_EQ(data->Lock(&size, &bytes), S_OK);
    // Copied before Unlock, since the locked pointer must not be used afterwards.
    const std::vector<std::uint8_t> got(static_cast<const std::uint8_t*>(bytes),
                                        static_cast<const std::uint8_t*>(bytes) + size);
    data->Unlock();
    // 258 is 0x0102, so its low byte 2 comes first. The count 2 follows directly at offset 2
    // without padding, then 7 and 65536, then "ab" with its terminator: 17 bytes. The four floats
    // added below bring the total to 33.
    std::vector<std::uint8_t> expected = {0x02, 0x01, 2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 1, 0, 'a', 'b', 0};
    for (float f : {1.0f, 2.0f, -0.5f, 0.25f}) {
        std::uint8_t raw[4];
        std::memcpy(raw, &f, 4);
        expected.insert(expected.end(), raw, raw + 4);
    }
    EXPECT_EQ(got, expected);
    data->Release();
}

TEST_F(xfile_test, EnumeratesNamesGuidsChildrenAndReferences)
{
    const std::string text = std::string(kHeader) +
                             "Material red { 1.0;0.0;0.0;1.0;; 5.0; 0;0;0;; 0;0;0;; }\n"
                             "Frame root { <AABBCCDD-0011-2233-4455-66778899AABB>\n"
                             "  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                             "  Frame child { }\n"
                             "  { red }\n"
                             "}\n";
    ASSERT_EQ(Open(text), S_OK);
    std::size_t count = 0;
    opened_.objects->GetChildren(&count);
    ASSERT_EQ(count, 2u);
    // Index 0 is the material and index 1 the frame, in file order.
    ID3DXFileData* root = Top(1);
    EXPECT_EQ(Name(root), "root");
    GUID type{};
    root->GetType(&type);
    EXPECT_TRUE(xfile::SameGuid(type, xfile::TID_D3DRMFrame));
    GUID id{};
    root->GetId(&id);
    EXPECT_EQ(xfile::GuidText(id), "{AABBCCDD-0011-2233-4455-66778899AABB}");
    root->GetChildren(&count);
    // The matrix, the nested frame and the reference in braces each count as a child.
    ASSERT_EQ(count, 3u);
    ID3DXFileData* child = nullptr;
    root->GetChild(1, &child);
    EXPECT_EQ(Name(child), "child");
    EXPECT_FALSE(child->IsReference());
    // The same pointer is reused for the next child, so this reference has to be given back first.
    child->Release();
    root->GetChild(2, &child);
    // A reference reports itself as one, yet its name and type are those of the material it points
    // to.
    EXPECT_TRUE(child->IsReference());
    EXPECT_EQ(Name(child), "red");
    child->GetType(&type);
    EXPECT_TRUE(xfile::SameGuid(type, xfile::TID_D3DRMMaterial));
    child->Release();
    // The three children have indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(root->GetChild(3, &child), D3DXFERR_NOMOREOBJECTS);
    root->Release();
}

TEST_F(xfile_test, RegisteredTemplatesAreKnownToLaterFiles)
{
    const std::string templates = std::string(kHeader) +
                                  "template MeshMaterialName { <DC475F64-B932-4f21-95D2-9254B8D0157D>\n"
                                  " DWORD nMaterials; array STRING names[nMaterials]; }";
    // Open is not used here because the templates have to be registered between creating the file
    // object and enumerating the text.
    D3DXFileCreate(&opened_.file);
    ASSERT_EQ(opened_.file->RegisterTemplates(templates.data(), templates.size()), S_OK);
    const std::string text = std::string(kHeader) + "MeshMaterialName { 2; \"a\", \"bc\"; }";
    const D3DXF_FILELOADMEMORY memory{text.data(), text.size()};
    ASSERT_EQ(opened_.file->CreateEnumObject(&memory, D3DXF_FILELOAD_FROMMEMORY, &opened_.objects), S_OK);
    ID3DXFileData* data = Top(0);
    std::size_t size = 0;
    const void* bytes = nullptr;
    data->Lock(&size, &bytes);
    // The explicit length 9 is needed because the bytes contain zeros, where a plain C string
    // would end. They are the count 2 in 4 bytes, "a" with its terminator in 2 and "bc" with its
    // terminator in 3.
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), std::string("\x02\0\0\0a\0bc\0", 9));
    data->Unlock();
    data->Release();
}

// One refused input. The text is a std::string because many cases are put together at run time.
struct bad_case_t {
    const char* what;
    std::string text;
    const char* message; // the whole logged line
};

class xfile_bad_input_test : public xfile_test, public ::testing::WithParamInterface<bad_case_t> {};

// The message must reach the caller through lastError and the log alike, and no enumeration object
// may be handed out.
TEST_P(xfile_bad_input_test, FailsWithPathLineAndMessage)
{
    EXPECT_EQ(Open(GetParam().text), D3DXFERR_PARSEERROR);
    EXPECT_EQ(opened_.objects, nullptr);
    EXPECT_EQ(opened_.error, GetParam().message);
    ASSERT_FALSE(logged_.empty());
    EXPECT_EQ(logged_.back(), GetParam().message);
}

std::string Nested(int depth)
{
    std::string text = kHeader;
    for (int i = 0; i < depth; ++i) {
        text += "Frame {\n";
    }
    for (int i = 0; i < depth; ++i) {
        text += "}\n";
    }
    return text;
}

// Frames that each reference the previous one `references` times, `levels` deep.
std::string ReferencedFrames(int levels, int references)
{
    std::string text = std::string(kHeader) + "Frame f0 { }\n";
    for (int i = 1; i <= levels; ++i) {
        text += "Frame f" + std::to_string(i) + " {";
        for (int r = 0; r < references; ++r) {
            text += " { f" + std::to_string(i - 1) + " }";
        }
        text += " }\n";
    }
    return text;
}

// Empty templates, each with ten members of the one before, `levels` deep, and one object of
// the last.
std::string TenfoldTemplates(int levels)
{
    // T0 has no members, so the templates built on it take up no data and a check against the file
    // size alone would not stop them. With 8 levels, T8 contains 10^8 members of type T0.
    std::string text = std::string(kHeader) + "template T0 { <00000000-0000-0000-0000-000000000100> }\n";
    for (int i = 1; i <= levels; ++i) {
        // Pads i to two digits so that the last GUID group keeps its 12 digits, which works for up
        // to 99 levels. The level also makes each GUID unique.
        text += "template T" + std::to_string(i) + " { <00000000-0000-0000-0000-0000000001" +
                (i < 10 ? "0" : "") + std::to_string(i) + ">";
        for (int m = 0; m < 10; ++m) {
            text += " T" + std::to_string(i - 1) + " m" + std::to_string(m) + ";";
        }
        text += " }\n";
    }
    return text + "Frame f { T" + std::to_string(levels) + " x { } }\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, xfile_bad_input_test,
    ::testing::Values(
        bad_case_t{"binary", "xof 0303bin 0032\x01\x02", "m.x(byte 16): error: unexpected token 513"},
        bad_case_t{"compressed", "xof 0303tzip0032", "m.x(byte 16): error: compressed file without its inflated size"},
        bad_case_t{"unknown form", "xof 0303zzz 0032", "m.x(1): error: unknown .x format 'zzz '"},
        bad_case_t{"no header", "hello", "m.x(1): error: not a .x file (no \"xof \" header)"},
        bad_case_t{"unknown template", std::string(kHeader) + "\nFrame a {\n Bogus { }\n}",
                   "m.x(4): error: unknown template 'Bogus'"},
        bad_case_t{"unknown reference", std::string(kHeader) + "Frame a {\n{ missing }\n}",
                   "m.x(3): error: unknown reference 'missing'"},
        bad_case_t{"forward reference", std::string(kHeader) + "Frame a { { b } }\nFrame b { }",
                   "m.x(2): error: unknown reference 'b'"},
        bad_case_t{"bad guid", std::string(kHeader) + "template T {\n <1234-XYZ> }",
                   "m.x(3): error: bad GUID <1234-XYZ>"},
        bad_case_t{"count beyond data", std::string(kHeader) + "Mesh { 4000000000; 1;2;3;; }",
                   "m.x(2): error: array 'vertices' claims 4000000000 elements, more than the file holds"},
        bad_case_t{"nesting", Nested(70), "m.x(66): error: data objects nested deeper than 64"},
        // 65536 units and one for every 64 tokens of the file.
        bad_case_t{"doubling references", ReferencedFrames(16, 2),
                   "m.x(17): error: references and template members expand the file past its budget of 65538"},
        bad_case_t{"tenfold templates", TenfoldTemplates(8),
                   "m.x(11): error: references and template members expand the file past its budget of 65540"},
        bad_case_t{"reference chain", ReferencedFrames(100, 1),
                   "m.x(66): error: references nest data objects deeper than 64"},
        bad_case_t{"closed template child", std::string(kHeader) + "TextureFilename { \"a\"; Frame { } }",
                   "m.x(2): error: 'Frame' is not allowed inside 'TextureFilename'"},
        bad_case_t{"listed children", std::string(kHeader) + "MeshMaterialList { 1; 1; 0;; Frame { } }",
                   "m.x(2): error: 'Frame' is not allowed inside 'MeshMaterialList'"},
        bad_case_t{"unterminated string", std::string(kHeader) + "TextureFilename { \"abc",
                   "m.x(2): error: unterminated string"},
        bad_case_t{"word out of range", std::string(kHeader) + "Boolean { 70000; }",
                   "m.x(2): error: value 70000 out of range for 'truefalse'"},
        bad_case_t{"real for integer", std::string(kHeader) + "Boolean { 1.5; }",
                   "m.x(2): error: expected an integer for 'truefalse', found '1.5'"},
        bad_case_t{"truncated", std::string(kHeader) + "Frame a {\n",
                   "m.x(3): error: expected a child object, a reference or '}' before the end of the file"},
        bad_case_t{"stray character", std::string(kHeader) + "Frame a { @ }",
                   "m.x(2): error: unexpected character 0x40"},
        bad_case_t{"template guid clash", std::string(kHeader) + "template Frame { <00000000-0000-0000-0000-000000000001> }",
                   "m.x(2): error: template 'Frame' declared again with another GUID"}),
    [](const ::testing::TestParamInfo<bad_case_t>& info) {
        // Spaces are turned into underscores because test names may not contain them, so a new
        // case should use just letters, digits and spaces in what.
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

} // namespace
} // namespace rothmel::gfx
