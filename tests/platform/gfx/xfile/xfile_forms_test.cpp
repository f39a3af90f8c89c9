// The binary and compressed forms of .x files: every form our writer makes reads back to the
// tree of its text twin, and truncated or hostile files are refused with a reason.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/gfx/xfile/xfile_binary.h"
#include "platform/gfx/xfile/xfile_document.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_tree_text.h"
#include "platform/gfx/xfile/xfile_writer.h"

namespace rothmel::gfx::xfile {
namespace {

// Every primitive type, nested templates, arrays sized by members and fixed, strings in arrays,
// restricted templates, object GUIDs, references by name and by GUID, and a reference by GUID to
// an object whose name an earlier one holds.
constexpr const char kSample[] = R"(xof 0303txt 0032
template Kinds { <0A0B0C0D-0001-0002-0003-040506070809>
 WORD w; DWORD d; SWORD sw; SDWORD sd; CHAR c; UCHAR uc; BYTE b; FLOAT f; DOUBLE g;
 STRING s; LPSTR lp; CSTRING cs; UNICODE u; }
template Grid { <0A0B0C0D-0001-0002-0003-04050607080A>
 DWORD rows; array Vector cells[rows][2]; array CSTRING labels[rows]; array SWORD offsets[3];
 [Kinds, Material] }
template Anything { <0A0B0C0D-0001-0002-0003-04050607080B> DOUBLE weight; [...] }
Material red { 1.0;0.0;0.0;1.0;; 5.0; 0;0;0;; 0;0;0;; }
Kinds k { 65535; 4294967295; -32768; -2147483648; -128; 255; 7; 0.1; 0.375;
 "plain"; "long pointer"; "c text"; "hé €😀"; }
Grid grid { <11111111-2222-3333-4444-555555555555>
 2; 1;2;3;, 4;5;6;, -7.5;8e-3;9e20;, 0;0;0;; "a", "bc"; -1, 0, 1;
 { red }
 Kinds { 0; 0; 0; 0; 0; 0; 0; 0; 0; ""; ""; ""; ""; }
}
Anything { 2.5; { <11111111-2222-3333-4444-555555555555> } { k } Frame inner { } }
Frame dup { }
Frame dup { <22222222-2222-3333-4444-555555555555> }
Frame { { <22222222-2222-3333-4444-555555555555> } { dup } }
)";

// Parses text or binary alike. The check is not fatal, because a function that returns a value
// cannot hold a fatal one, so after a failure the caller goes on with whatever the document then
// holds. The name m.x is what error messages begin with.
document_t Parse(const std::string& file)
{
    document_t document;
    std::string error;
    EXPECT_TRUE(ParseDocument(file, StandardTemplates(), "m.x", document, error)) << error;
    return document;
}

std::string Write(const document_t& document, file_form form, bool doubles)
{
    std::string out;
    std::string error;
    EXPECT_TRUE(WriteDocument(document, write_options_t{form, doubles}, out, error)) << error;
    return out;
}

// doubles asks for floating-point values of 64 bits instead of 32, and header is the exact 16
// bytes the file must begin with.
struct form_case_t {
    const char* name;
    file_form form;
    bool doubles;
    const char* header;
};

class xfile_forms_test : public ::testing::TestWithParam<form_case_t> {};

// Goes from text to tree, to a file of the form under test, and back to a tree. The sample's
// DOUBLE values, 0.375 and 2.5, are exact in 32 bits, so the forms without 64-bit floats can carry
// them too.
TEST_P(xfile_forms_test, ReadsBackToTheTreeOfItsTextTwin)
{
    const document_t text = Parse(kSample);
    const std::string file = Write(text, GetParam().form, GetParam().doubles);
    ASSERT_EQ(file.substr(0, 16), GetParam().header);
    const document_t again = Parse(file);
    // The trees are compared as text, since the two documents own different objects. Identity of
    // objects is checked apart, by pointer within the one document.
    EXPECT_EQ(Dump(again), Dump(text));
    // The seven top-level objects are red, k, grid, the Anything, the two named dup and the last
    // Frame. The indexes below rest on this order.
    ASSERT_EQ(again.objects.size(), 7u);
    // A reference reaches the object defined before, not a copy.
    EXPECT_EQ(again.objects[2]->children[0], again.objects[0].get());
    // The Anything refers to grid by its GUID, not by name.
    EXPECT_EQ(again.objects[3]->children[0], again.objects[2].get());
    // The GUID picks the second dup, although the first holds the same name.
    EXPECT_EQ(again.objects[6]->children[0], again.objects[5].get());
    // By name alone, the first object called dup is the one found.
    EXPECT_EQ(again.objects[6]->children[1], again.objects[4].get());
    // Files of the format's version 3.2 read alike.
    EXPECT_EQ(Dump(Parse(std::string(file).replace(4, 4, "0302"))), Dump(text));
    // Written as text once more, each form gives the same text.
    EXPECT_EQ(Write(again, file_form::text, false), Write(text, file_form::text, false));
}

// The name of each case becomes the end of its test's name, so names must differ and keep to
// letters, digits and underscores. The compressed headers have no space before the float size
// because bzip fills all four characters of the form.
INSTANTIATE_TEST_SUITE_P(Forms, xfile_forms_test,
                         ::testing::Values(form_case_t{"text", file_form::text, false, "xof 0303txt 0032"},
                                           form_case_t{"binary", file_form::binary, false, "xof 0303bin 0032"},
                                           form_case_t{"binary64", file_form::binary, true, "xof 0303bin 0064"},
                                           form_case_t{"compressed", file_form::compressed, false, "xof 0303bzip0032"},
                                           form_case_t{"compressed64", file_form::compressed, true,
                                                       "xof 0303bzip0064"}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> Bytes(const data_object_t& object) { return object.bytes; }

TEST(xfile_forms, StringKindsLayOutInlineAndUnicodeAsUtf16)
{
    const document_t document = Parse(kSample);
    const std::vector<std::uint8_t> bytes = Bytes(*document.objects[1]);
    // The members before the strings lie packed without padding, in the order of the template: w,
    // d, sw, sd, c, uc, b, f and g, 27 bytes in all.
    const std::size_t strings = 2 + 4 + 2 + 4 + 1 + 1 + 1 + 4 + 8;
    // The length is given because the literal has nulls inside it: 6 bytes for the first string,
    // 13 for the second and 7 for the third, each with its terminator.
    const std::string narrow("plain\0long pointer\0c text\0", 26);
    ASSERT_GE(bytes.size(), strings + narrow.size());
    EXPECT_EQ(std::string(bytes.begin() + strings, bytes.begin() + strings + narrow.size()), narrow);
    const std::vector<std::uint8_t> wide(bytes.begin() + strings + narrow.size(), bytes.end());
    // The euro sign is 0x20AC, low byte first, and the emoji lies outside the 16-bit range and
    // becomes the surrogate pair 0xD83D 0xDE00. The terminator is two bytes wide as well.
    EXPECT_EQ(wide, (std::vector<std::uint8_t>{'h', 0, 0xE9, 0, ' ', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
    // Negative values of the signed kinds in two's complement.
    EXPECT_EQ(platform::LoadU16(bytes.data() + 6), 0x8000);
    // The offset follows from the members before it: w takes bytes 0 to 1, d 2 to 5 and sw 6 to 7,
    // so sd starts at 8 and c at 12.
    EXPECT_EQ(platform::LoadU32(bytes.data() + 8), 0x80000000u);
    EXPECT_EQ(bytes[12], 0x80);
}

// Binary files put together token by token, for the files our writer never makes.
class binary_file_t {
public:
    // An empty header gives a bare run of tokens, which is how the bodies and block headers of
    // compressed files are built.
    explicit binary_file_t(const char* header = "xof 0303bin 0032") : bytes_(header) {}

    binary_file_t& Token(binary_token id)
    {
        Word(static_cast<std::uint16_t>(id));
        return *this;
    }
    // A name is its token, a DWORD length and the bytes with no terminator, so Frame takes 2 + 4 +
    // 5 = 11 bytes. The byte positions in the expected errors are sums of this kind.
    binary_file_t& Name(std::string_view name)
    {
        Token(binary_token::name);
        Dword(static_cast<std::uint32_t>(name.size()));
        bytes_ += name;
        return *this;
    }
    // claimed puts a false count in front of the values, for lists that promise more than they
    // hold. Zero stands for the real count, so a claim of zero cannot be made.
    binary_file_t& Integers(std::vector<std::uint32_t> values, std::uint32_t claimed = 0)
    {
        Token(binary_token::integer_list);
        Dword(claimed != 0 ? claimed : static_cast<std::uint32_t>(values.size()));
        for (std::uint32_t value : values) {
            Dword(value);
        }
        return *this;
    }
    // A string token, its bytes and its end (`endBytes` 4 as the format gives it, 2 in older files).
    binary_file_t& String(std::string_view text, binary_token end, std::size_t endBytes = 4)
    {
        Token(binary_token::string);
        Dword(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
        // The two endings differ only in width: the same token number as a DWORD, or as the WORD
        // that Token writes.
        return endBytes == 4 ? Dword(static_cast<std::uint32_t>(end)) : Token(end);
    }
    binary_file_t& Word(std::uint16_t value)
    {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>(value >> 8);
        return *this;
    }
    binary_file_t& Dword(std::uint32_t value)
    {
        // The low half goes first, so together with Word the four bytes come out in little-endian
        // order on any machine.
        Word(static_cast<std::uint16_t>(value));
        return Word(static_cast<std::uint16_t>(value >> 16));
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Frames that each reference the previous one twice, `levels` deep.
binary_file_t DoublingReferences(int levels)
{
    binary_file_t file;
    file.Name("Frame").Name("f0").Token(binary_token::open_brace).Token(binary_token::close_brace);
    // The last frame reaches f0 along 2 to the power levels paths. With 16 levels that is 65536
    // paths from a file of only 810 bytes, so a reader that follows each reference does far more
    // work than the file's size suggests.
    for (int i = 1; i <= levels; ++i) {
        file.Name("Frame").Name("f" + std::to_string(i)).Token(binary_token::open_brace);
        for (int r = 0; r < 2; ++r) {
            file.Token(binary_token::open_brace).Name("f" + std::to_string(i - 1)).Token(binary_token::close_brace);
        }
        file.Token(binary_token::close_brace);
    }
    return file;
}

// A compressed file of the given blocks: each its stated inflated size and its raw deflate data.
struct block_t {
    // The block header has 16 bits for this, so a block can state at most 65535 bytes.
    std::uint16_t size;
    std::string packed;
    std::uint16_t packedSize = 0; // what the block header claims; 0 for the real size
};

// Packs the data in one go. A block packed with a dictionary can be inflated only by a reader that
// supplies the same bytes, here the block before it.
std::string Deflate(const std::string& data, std::string_view dictionary = {})
{
    z_stream stream{};
    // Negative window bits make zlib write raw deflate data, without its own header and checksum,
    // which is what follows the CK signature.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // For raw deflate the dictionary leaves no mark in the output, and it has to be set before the
    // data is compressed.
    if (!dictionary.empty()) {
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size()));
    }
    // deflateBound gives room for the worst case, so the single Z_FINISH call below can finish.
    // The string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Lays the file out as given, without checking that the sizes agree, so that cases can lie in each
// field. The stated size is at byte 16, after the header, and the first block at byte 20.
std::string Compressed(std::uint32_t stated, const std::vector<block_t>& blocks)
{
    binary_file_t file("xof 0303bzip0032");
    file.Dword(stated);
    std::string out = file.bytes();
    for (const block_t& block : blocks) {
        binary_file_t header("");
        // The packed size counts the two signature bytes as well as the deflate data, hence the +
        // 2. Each block so costs 6 bytes beyond its data: two WORDs and CK.
        header.Word(block.size).Word(block.packedSize != 0 ? block.packedSize
                                                           : static_cast<std::uint16_t>(block.packed.size() + 2));
        out += header.bytes() + "CK" + block.packed;
    }
    return out;
}

// A binary body of one empty frame, as a compressed file's blocks carry it.
const std::string kFrameBody = [] {
    // The body is 22 bytes: 11 for the name Frame, 7 for the name f and 2 for each brace. The
    // block sizes in the cases below depend on this number.
    binary_file_t body("");
    body.Name("Frame").Name("f").Token(binary_token::open_brace).Token(binary_token::close_brace);
    return body.bytes();
}();

// what ends the test's name, and message is the whole error text, position included, not a part of
// it.
struct bad_case_t {
    const char* what;
    std::string file;
    std::string message;
};

// Blocks of 32 KiB of zeros, each a few bytes of deflate that copies from the block before:
// 4,000 of them would inflate to 125 MiB, but the file states the limit of 64 MiB and is
// refused at the block that passes it, after inflating no more than that.
bad_case_t BombCase()
{
    const std::string zeros(32768, '\0');
    const block_t first{32768, Deflate(zeros)};
    const block_t next{32768, Deflate(zeros, zeros)};
    // Every block is first made a copy of the one that leans on a dictionary, and then the front
    // is replaced, since the first block has none before it to copy from.
    std::vector<block_t> blocks(4000, next);
    blocks.front() = first;
    // 64 MiB is exactly 2048 blocks of 32 KiB, so the 2049th is the first that goes too far.
    const std::size_t blocksThatFit = (64u << 20) / 32768;
    // The position is that block's start: 20 bytes of header and stated size, the first block,
    // then 2047 more. It is worked out from the packed lengths because those depend on zlib.
    const std::size_t at = 20 + (6 + first.packed.size()) + (blocksThatFit - 1) * (6 + next.packed.size());
    return bad_case_t{"dictionary_bomb", Compressed(64u << 20, blocks),
                      "m.x(byte " + std::to_string(at) +
                          "): error: compressed block inflates the file past its stated 67108864 bytes"};
}

class xfile_bad_forms_test : public ::testing::TestWithParam<bad_case_t> {};

TEST_P(xfile_bad_forms_test, IsRefusedWithItsReasonAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    document_t document;
    std::string error;
    EXPECT_FALSE(ParseDocument(GetParam().file, StandardTemplates(), "m.x", document, error));
    EXPECT_EQ(error, GetParam().message);
    // A refusal has to come early. The time limit catches a reader that makes room for a claimed
    // count, or expands everything, before it finds the fault.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Errors point at the start of the token or block at fault. In count_past_the_file that is 16 + 10
// + 2 = 28, and its 0x40000000 values of 4 bytes would come to 0 in 32-bit arithmetic. The
// doubling references stop at byte 732, the first reference inside f15. block_without_signature
// states 5 packed bytes and has 5, so just the signature is wrong. The size past the limit is
// refused from its own field, with no block behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, xfile_bad_forms_test,
    ::testing::Values(
        bad_case_t{"count_past_the_file",
                   binary_file_t().Name("Mesh").Token(binary_token::open_brace).Integers({1, 2}, 0x40000000).bytes(),
                   "m.x(byte 28): error: a list of integers runs past the end of the file"},
        bad_case_t{"name_past_the_file", binary_file_t().Token(binary_token::name).Dword(1000).bytes() + "Frame",
                   "m.x(byte 16): error: a name runs past the end of the file"},
        bad_case_t{"cut_token", binary_file_t().Name("Frame").bytes() + "\x0a",
                   "m.x(byte 27): error: a token runs past the end of the file"},
        bad_case_t{"unknown_token", binary_file_t().Name("Frame").Word(99).bytes(),
                   "m.x(byte 27): error: unexpected token 99"},
        bad_case_t{"lone_dot", binary_file_t().Token(binary_token::dot).Token(binary_token::close_bracket).bytes(),
                   "m.x(byte 16): error: a '.' that does not begin \"...\""},
        bad_case_t{"string_without_its_end",
                   binary_file_t().Name("TextureFilename").Token(binary_token::open_brace).Token(binary_token::string)
                           .Dword(1).bytes() + "a" + binary_file_t("").Token(binary_token::close_brace).bytes(),
                   "m.x(byte 39): error: a string not ended by ';' or ','"},
        bad_case_t{"truncated_object",
                   binary_file_t().Name("Frame").Token(binary_token::open_brace).bytes(),
                   "m.x(byte 29): error: expected a child object, a reference or '}' before the end of the file"},
        bad_case_t{"unknown_template", binary_file_t().Name("Bogus").Token(binary_token::open_brace).bytes(),
                   "m.x(byte 16): error: unknown template 'Bogus'"},
        bad_case_t{"void_member",
                   binary_file_t().Token(binary_token::template_keyword).Name("T").Token(binary_token::open_brace)
                       .Token(binary_token::guid).Dword(1).Dword(2).Dword(3).Dword(4)
                       .Token(binary_token::void_type).Name("v").Token(binary_token::semicolon).bytes(),
                   "m.x(byte 45): error: a VOID member holds no value"},
        bad_case_t{"doubling_references", DoublingReferences(16).bytes(),
                   "m.x(byte 732): error: references and template members expand the file past its budget of 65538"},
        bad_case_t{"block_past_the_file", Compressed(100, {block_t{22, Deflate(kFrameBody), 500}}),
                   "m.x(byte 20): error: compressed block of 500 bytes runs past the end of the file"},
        bad_case_t{"block_without_signature", binary_file_t("xof 0303bzip0032").Dword(10).Dword(0x00050005).bytes() +
                                                  "XXabc",
                   "m.x(byte 20): error: compressed block lacks its \"CK\" signature"},
        bad_case_t{"stated_size_past_the_limit", Compressed(0xFFFFFFFF, {}),
                   "m.x(byte 16): error: compressed file would inflate to 4294967295 bytes, more than the limit of "
                   "67108864"},
        BombCase(),
        bad_case_t{"block_larger_than_stated",
                   Compressed(100, {block_t{10, Deflate(kFrameBody)}}),
                   "m.x(byte 20): error: compressed block inflates past its stated 10 bytes"},
        bad_case_t{"block_smaller_than_stated",
                   Compressed(100, {block_t{60, Deflate(kFrameBody)}}),
                   "m.x(byte 20): error: compressed block inflates to 22 bytes, not its stated 60"},
        bad_case_t{"not_deflate", Compressed(100, {block_t{22, "\xff\xff\xff\xff"}}),
                   "m.x(byte 20): error: compressed block is not valid deflate data"},
        bad_case_t{"cut_deflate", Compressed(100, {block_t{22, Deflate(kFrameBody).substr(0, 8)}}),
                   "m.x(byte 20): error: compressed block ends before its stated 22 bytes"},
        bad_case_t{"fewer_bytes_than_stated", Compressed(100, {block_t{22, Deflate(kFrameBody)}}),
                   "m.x(byte 48): error: compressed file inflates to 22 bytes, not its stated 100"}),
    [](const auto& info) { return std::string(info.param.what); });

// A template of a count and that many DWORDs, for files of many values.
binary_file_t CountedValues(std::uint32_t count)
{
    binary_file_t file;
    file.Token(binary_token::template_keyword).Name("Values").Token(binary_token::open_brace)
        .Token(binary_token::guid).Dword(1).Dword(2).Dword(3).Dword(4)
        .Token(binary_token::dword).Name("count").Token(binary_token::semicolon)
        .Token(binary_token::array).Token(binary_token::dword).Name("values").Token(binary_token::open_bracket)
        .Name("count").Token(binary_token::close_bracket).Token(binary_token::semicolon)
        .Token(binary_token::close_brace);
    // The object is left open after its count: the caller has to add that many values and the
    // closing brace.
    file.Name("Values").Token(binary_token::open_brace).Integers({count});
    return file;
}

// Each value in a list of its own: reading such a file costs time in proportion to its size
// (4 MB of lists once took hours, the token vector growing by one list at a time).
TEST(xfile_forms, ManyOneValueListsReadInTimeProportionalToTheFile)
{
    // Each list of one value takes 2 + 4 + 4 = 10 bytes, so the lists alone make 4,000,000 bytes
    // while the token count stays below the reader's limit.
    const std::uint32_t count = 400000;
    binary_file_t file = CountedValues(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        file.Integers({i});
    }
    file.Token(binary_token::close_brace);
    ASSERT_GT(file.bytes().size(), 4000000u);
    // The clock starts once the file is built, so only reading it is timed.
    const auto start = std::chrono::steady_clock::now();
    const document_t document = Parse(file.bytes());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(document.objects.size(), 1u);
    const std::vector<std::uint8_t>& bytes = document.objects[0]->bytes;
    // The object holds the count and then the values, one DWORD each. The last value is therefore
    // at offset 4 * count and is 399999.
    ASSERT_EQ(bytes.size(), 4u * (count + 1));
    EXPECT_EQ(platform::LoadU32(bytes.data() + 4u * count), count - 1);
}

TEST(xfile_forms, FilesOfMoreTokensThanTheLimitAreRefused)
{
    // One token past the limit is enough to be refused, so each file below is the smallest of its
    // kind that fails.
    const std::size_t over = kMaxTokens + 1;
    // The values of a list count as tokens too. The list is refused at its own start, byte 16,
    // although its zeros are really there, so the reason is the limit and not a cut file.
    binary_file_t longList;
    longList.Token(binary_token::integer_list).Dword(static_cast<std::uint32_t>(over));
    binary_file_t semicolons;
    for (std::size_t i = 0; i < over; ++i) {
        semicolons.Token(binary_token::semicolon);
    }
    const std::string reason = "error: the file holds more than 4194304 tokens";
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {longList.bytes() + std::string(4 * over, '\0'), "m.x(byte 16): " + reason},
        {semicolons.bytes(), "m.x(byte " + std::to_string(16 + 2 * kMaxTokens) + "): " + reason},
        {"xof 0303txt 0032\n" + std::string(over, ';'), "m.x(2): " + reason},
    };
    for (const auto& c : cases) {
        document_t document;
        std::string error;
        EXPECT_FALSE(ParseDocument(c.file, StandardTemplates(), "m.x", document, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(xfile_forms, AStringEndsWithADwordAndOlderFilesWithAWord)
{
    // The Frame behind the string shows that reading went on at the right byte. Taking a WORD
    // ending for a DWORD would swallow the closing brace, and the other way round would leave two
    // zero bytes to be read as a token.
    const auto file = [](binary_token end, std::size_t endBytes) {
        return binary_file_t().Name("TextureFilename").Token(binary_token::open_brace)
            .String("a.png", end, endBytes).Token(binary_token::close_brace).Name("Frame").Name("after")
            .Token(binary_token::open_brace).Token(binary_token::close_brace).bytes();
    };
    const std::string ends[] = {file(binary_token::semicolon, 4), file(binary_token::comma, 4),
                                file(binary_token::semicolon, 2), file(binary_token::comma, 2)};
    for (const std::string& bytes : ends) {
        const document_t document = Parse(bytes);
        ASSERT_EQ(document.objects.size(), 2u);
        EXPECT_EQ(document.objects[0]->bytes, (std::vector<std::uint8_t>{'a', '.', 'p', 'n', 'g', 0}));
        EXPECT_EQ(document.objects[1]->name, "after");
    }
    // The writer ends a string with the DWORD.
    const std::string written = Write(Parse(ends[2]), file_form::binary, false);
    // The token number of a semicolon is 0x14, written here in four bytes. The length 9 is given
    // because the literal holds nulls: five letters and the DWORD.
    EXPECT_NE(written.find(std::string("a.png\x14\0\0\0", 9)), std::string::npos);
}

TEST(xfile_forms, CompressedBlocksReadTheBlockBeforeAsTheirDictionary)
{
    // The cut at 11 falls right after the name Frame, so neither block is a whole object and the
    // second is packed against the bytes of the first.
    const std::string second = Deflate(kFrameBody.substr(11), kFrameBody.substr(0, 11));
    // The stated size is that of the whole inflated file: 16 bytes of header and the 22 of the
    // body.
    const std::string file = Compressed(16 + 22, {block_t{11, Deflate(kFrameBody.substr(0, 11))},
                                                  block_t{11, second}});
    const document_t document = Parse(file);
    ASSERT_EQ(document.objects.size(), 1u);
    EXPECT_EQ(document.objects[0]->name, "f");
}

TEST(xfile_forms, ThirtyTwoBitFloatsCannotCarryEveryDouble)
{
    // The text 0.375 occurs once in the sample, as the DOUBLE of k. It is exact in 32 bits and 0.1
    // is not, so the swap alone makes the difference.
    const document_t document = Parse(std::string(kSample).replace(std::string(kSample).find("0.375"), 5, "0.1"));
    std::string out;
    std::string error;
    // The writer refuses such a value instead of rounding it. The FLOAT of 0.1 in the same object
    // is no obstacle, since it is a 32-bit value from the start.
    EXPECT_FALSE(WriteDocument(document, write_options_t{file_form::binary, false}, out, error));
    EXPECT_EQ(error, "a DOUBLE value that a 32-bit float cannot hold needs 64-bit floats");
    EXPECT_TRUE(WriteDocument(document, write_options_t{file_form::binary, true}, out, error)) << error;
}

TEST(xfile_forms, TextCannotCarryWhatOnlyBinaryHolds)
{
    // A binary name carries its length and may hold a space, while in text the space would end the
    // name and split it in two.
    const document_t odd = Parse(binary_file_t().Name("Frame").Name("two words").Token(binary_token::open_brace)
                                     .Token(binary_token::close_brace).bytes());
    std::string out;
    std::string error;
    // The default options write text, as the error shows, and the same document goes through in
    // binary form below.
    EXPECT_FALSE(WriteDocument(odd, write_options_t{}, out, error));
    EXPECT_EQ(error, "the name 'two words' cannot be written in a text file");
    EXPECT_TRUE(WriteDocument(odd, write_options_t{file_form::binary, false}, out, error)) << error;
}

} // namespace
} // namespace rothmel::gfx::xfile
