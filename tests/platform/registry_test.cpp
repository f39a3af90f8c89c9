/*
 * Checks a settings store that answers registry-style calls from a text document of sections and
 * name=type:value lines. The document tests turn keys into text and back with to_text and parse;
 * the store tests go through set_value, query_value and delete_value, either in memory or on a
 * file. The backing in use is shared by the whole process, so each store test begins by choosing
 * one with use_memory or use_file, and the file fixture ends by going back to memory. Calls report
 * by status code, while trouble with the file goes to the problem sink.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

namespace registry = rothmel::registry;
using registry::document_t;
using registry::status_t;

// A full path as callers give it. The part below the product's own key is the section name in the
// document, so this one is stored under [main].
constexpr std::u16string_view kMain = u"Software\\QuillfenWorks\\brenmora_2\\main";

// Takes int so that the tests can list plain numbers; each is cut to its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Low byte first, so 'A' becomes 41 00. No terminator is added; a caller who wants one puts it in
// the text.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text)
{
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

// Asks for the size with a null buffer, then reads into a buffer of just that size. A missing
// value and one without bytes both come back empty, so a test that must tell them apart has to
// look at the status itself.
std::vector<std::uint8_t> Read(std::u16string_view key, std::u16string_view name, std::uint32_t* type = nullptr)
{
    std::uint32_t size = 0;
    if (registry::query_value(key, name, type, nullptr, &size) != status_t::ok)
        return {};
    // For a size of 0, data() may be null. The second call is then one more question for the size,
    // which succeeds as well.
    std::vector<std::uint8_t> data(size);
    EXPECT_EQ(registry::query_value(key, name, type, data.data(), &size), status_t::ok);
    return data;
}

status_t Write(std::u16string_view key, std::u16string_view name, std::uint32_t type,
               const std::vector<std::uint8_t>& data)
{
    return registry::set_value(key, name, type, data.data(), static_cast<std::uint32_t>(data.size()));
}

std::string Repeated(std::string_view part, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += part;
    return out;
}

// Keys here are relative to the document, without the product's path in front; an empty key is the
// top of the document.
struct TextCase {
    const char* label;
    std::u16string key;
    std::u16string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

// Values that a simple text form would lose or change. The explicit lengths keep NULs that a plain
// literal would end at: 14 covers 13 characters and the literal's own NUL, so that text ends in
// two NULs and both must survive. Three bytes are no whole number of UTF-16 units, a lone
// surrogate has no UTF-8 form, and a dword of two bytes cannot be written as a number without
// losing its size.
std::vector<TextCase> TextCases()
{
    return {
        {"dword", u"main", u"SoundVolume", REG_DWORD, Bytes({150, 0, 0, 0})},
        {"dword max", u"main", u"All", REG_DWORD, Bytes({255, 255, 255, 255})},
        {"text", u"voice", u"S_Nm", REG_SZ, Utf16Bytes(std::u16string(u"ねむか \"q\" \\ \r\n\t", 14) + u'\0')},
        {"text with inner NUL", u"voice", u"S_x", REG_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4))},
        {"text without terminator", u"voice", u"S_odd", REG_SZ, Bytes({0x41, 0x00, 0x42})},
        {"text with lone surrogate", u"voice", u"S_bad", REG_SZ, Utf16Bytes(std::u16string(u"\xD800\0", 2))},
        {"binary", u"main", u"WindowRect", REG_BINARY, Bytes({0, 1, 0x7F, 0x80, 0xFF})},
        {"empty binary", u"main", u"UserAccount", REG_BINARY, {}},
        {"dword of another size", u"main", u"Short", REG_DWORD, Bytes({1, 2})},
        {"other type", u"custom", u"Q", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"unnamed value", u"", u"", REG_DWORD, Bytes({7, 0, 0, 0})},
        {"quoted name", u"main", u"a name = \"odd\"", REG_DWORD, Bytes({1, 0, 0, 0})},
        {"nested key with odd name", u"a\\b [c]", u"v", REG_BINARY, Bytes({9})},
    };
}

TEST(RegistryDocument, TextFormKeepsEveryValueExactly)
{
    document_t doc;
    // Several cases share the key main, so create_key must return the key that is already there
    // and not replace it.
    for (const auto& c : TextCases())
        doc.create_key(c.key)->set(c.name, c.type, c.data);
    registry::parse_error_t error;
    auto again = document_t::parse(doc.to_text().value(), error);
    ASSERT_TRUE(again) << error.line << ": " << error.message << "\n" << doc.to_text().value();
    for (const auto& c : TextCases()) {
        SCOPED_TRACE(c.label);
        const registry::key_t* key = again->find_key(c.key);
        ASSERT_NE(key, nullptr);
        const registry::value_t* value = key->find(c.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(value->data, c.data);
    }
    // The document was given a\b [c] alone; the key a above it has to come into being by itself.
    EXPECT_NE(again->find_key(u"a"), nullptr) << "the key above a nested key exists";
}

TEST(RegistryDocument, TextFormIsReadable)
{
    document_t doc;
    doc.create_key(u"main")->set(u"SoundVolume", REG_DWORD, Bytes({95, 0, 0, 0}));
    doc.create_key(u"voice")->set(u"S_Nm", REG_SZ, Utf16Bytes(std::u16string(u"Hi\0", 3)));
    std::string text = doc.to_text().value();
    // The four bytes are one number, low byte first, written in decimal. The terminator of the
    // text below is implied by the closing quote and is not written out.
    EXPECT_NE(text.find("[main]\nSoundVolume=dword:95\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[voice]\nS_Nm=sz:\"Hi\"\n"), std::string::npos) << text;
}

TEST(RegistryDocument, HandWrittenFileIsAccepted)
{
    registry::parse_error_t error;
    // Everything a person may type differently from to_text: CRLF line ends, both comment signs,
    // indents, spaces around the equals sign and a number in hexadecimal. [Main] and [main] name
    // the same key, so the second heading adds to the first, and the lookups below find both
    // values on one key.
    auto doc = document_t::parse("# comment\r\n; another\r\n\r\n  [Main]  \r\n soundvolume = dword:0x10 \r\n"
                                 "[main]\r\nWndColorHSV=hex:01,02\r\n",
                                 error);
    ASSERT_TRUE(doc) << error.message;
    const registry::key_t* key = doc->find_key(u"MAIN");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->find(u"SoundVolume")->data, Bytes({16, 0, 0, 0}));
    EXPECT_EQ(key->find(u"wndcolorhsv")->data, Bytes({1, 2}));
}

TEST(RegistryDocument, BrokenTextNamesItsLine)
{
    struct Case {
        std::string text;
        // Counted from 1, blank lines included.
        std::size_t line;
        // A part of the message, so its wording may change around it.
        const char* message;
    };
    // Several of these miss by one: 4294967296 is 2^32, the first number too large for a dword,
    // and the last key name has 6 + 250 = 256 characters where 255 are allowed. The byte C3 opens
    // a two-byte UTF-8 sequence that the bracket after it does not complete.
    const Case cases[] = {
        {"[main]\nA=dword:abc\n", 2, "dword"},
        {"A=dword:-5\n", 1, "dword"},
        {"A=dword:4294967296\n", 1, "dword"},
        {"A=dword:1 2\n", 1, "unexpected text"},
        {"[main]\n\nA=sz:\"abc\n", 3, "unterminated"},
        {"A=sz:\"a\\qb\"\n", 1, "escape"},
        {"A=hex:0g\n", 1, "two hexadecimal digits"},
        {"A=hex:01,2\n", 1, "two hexadecimal digits"},
        {"A=hex:0102\n", 1, "commas"},
        {"A=hex(x):01\n", 1, "type number"},
        {"A=qword:1\n", 1, "unknown value type"},
        {"[main\n", 1, "section"},
        {"[main] x\n", 1, "after the section"},
        {"just words\n", 1, "name=type:value"},
        {"\xC3(=dword:1\n", 1, "UTF-8"},
        {"A=sz:\"\xFF\"\n", 1, "UTF-8"},
        {"[ok]\n[a\\b\\c\\" + std::string(250, 'x') + "]\n", 2, "longer than 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        registry::parse_error_t error;
        EXPECT_FALSE(document_t::parse(c.text, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(RegistryDocument, KeysNestAsDeepAsTheirNameLengthAllows)
{
    std::u16string deepest = u"a";
    // Each pass adds a backslash and a letter. With a limit of 255 the name grows from 1 to 1 + 2
    // * 127 = 255 characters, which makes 128 nested keys.
    while (deepest.size() + 2 <= registry::maxKeyNameUnits)
        deepest += u"\\a";
    document_t doc;
    ASSERT_NE(doc.create_key(deepest), nullptr);
    // Five characters are a\a\a, the third key from the top.
    EXPECT_NE(doc.find_key(deepest.substr(0, 5)), nullptr) << "the keys above exist";
    // A name over the limit gives null and creates nothing, as the lookup that follows confirms.
    EXPECT_EQ(doc.create_key(deepest + u"\\a"), nullptr);
    EXPECT_EQ(doc.find_key(deepest + u"\\a"), nullptr);

    registry::parse_error_t error;
    const auto again = document_t::parse(doc.to_text().value(), error);
    ASSERT_TRUE(again) << error.message;
    EXPECT_NE(again->find_key(deepest), nullptr);
}

TEST(RegistryDocument, TextLargerThanTheFileLimitIsNeitherReadNorWritten)
{
    document_t doc;
    registry::key_t* key = doc.create_key(u"main");
    // As hex text each byte takes three characters with its comma, so a block of 1 MiB becomes
    // about 3 MiB: five blocks stay below the limit of 16 MiB and the sixth passes it.
    const std::vector<std::uint8_t> block(1u << 20, 0xAB);
    for (int i = 0; i < 5; ++i)
        key->set(u"Block" + std::u16string(1, static_cast<char16_t>(u'0' + i)), REG_BINARY, block);
    ASSERT_TRUE(doc.to_text()) << "15 MiB of text";
    key->set(u"Block5", REG_BINARY, block);
    EXPECT_FALSE(doc.to_text()) << "18 MiB of text";

    registry::parse_error_t error;
    // One long comment, which would be valid at a smaller size, so only its length can get it
    // refused.
    EXPECT_FALSE(document_t::parse(std::string(registry::maxTextBytes + 1, ';'), error));
    EXPECT_NE(error.message.find("larger than 16 MiB"), std::string::npos) << error.message;
}

TEST(Registry, NamesOfKeysAndValuesIgnoreCase)
{
    // Starts an empty store, so nothing written by an earlier test is seen.
    registry::use_memory();
    ASSERT_EQ(Write(u"SOFTWARE\\quillfenworks\\Brenmora_2\\Main", u"SoundVolume", REG_DWORD, Bytes({5, 0, 0, 0})),
              status_t::ok);
    EXPECT_TRUE(registry::key_exists(kMain));
    EXPECT_EQ(Read(kMain, u"SOUNDVOLUME"), Bytes({5, 0, 0, 0}));
    // Must replace the value written above and not add a second one that differs in case. The two
    // deletions below show that there was just one.
    ASSERT_EQ(Write(kMain, u"soundvolume", REG_DWORD, Bytes({6, 0, 0, 0})), status_t::ok);
    EXPECT_EQ(Read(u"Software\\QuillfenWorks\\brenmora_2\\MAIN", u"SoundVolume"), Bytes({6, 0, 0, 0}));
    EXPECT_EQ(registry::delete_value(kMain, u"SOUNDvolume"), status_t::ok);
    EXPECT_EQ(registry::delete_value(kMain, u"SoundVolume"), status_t::not_found);
}

TEST(Registry, QueriesReportSizeTypeAndShortBuffers)
{
    registry::use_memory();
    EXPECT_FALSE(registry::key_exists(kMain)) << "a fresh store has no keys";
    // In and out: the room in the buffer before the call, the size of the data after it.
    std::uint32_t size = 4;
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(registry::query_value(kMain, u"Big", nullptr, buffer, &size), status_t::not_found);
    std::vector<std::uint8_t> big(256, 0xAB);
    ASSERT_EQ(Write(kMain, u"Big", REG_BINARY, big), status_t::ok);
    EXPECT_TRUE(registry::key_exists(u"Software\\QuillfenWorks\\brenmora_2")) << "writes create the keys above";

    std::uint32_t type = 0;
    // Set again because the call writes to it; 16 is the true room in buffer.
    size = 16;
    // A short buffer still yields the type and the full size, so the caller can make room and ask
    // again.
    EXPECT_EQ(registry::query_value(kMain, u"Big", &type, buffer, &size), status_t::more_data);
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(buffer[0], 0) << "nothing is copied into a buffer that is too small";
    EXPECT_EQ(type, REG_BINARY);
    // A null buffer only asks for the size, so the answer is ok and not more_data.
    EXPECT_EQ(registry::query_value(kMain, u"Big", nullptr, nullptr, &size), status_t::ok);
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(registry::query_value(kMain, u"Missing", nullptr, nullptr, &size), status_t::not_found);
}

TEST(Registry, KeysOutsideTheProductAreRefused)
{
    registry::use_memory();
    // The second path begins with the whole name of the product's key and adds one digit, so
    // comparing the first characters is not enough. The third ends in a backslash and so names an
    // empty key, and the last lies above the product.
    const std::u16string_view paths[] = {u"Software\\Other\\brenmora_2\\main", u"Software\\QuillfenWorks\\brenmora_22",
                                         u"Software\\QuillfenWorks\\brenmora_2\\", u"Software"};
    for (auto path : paths) {
        EXPECT_EQ(Write(path, u"A", REG_DWORD, Bytes({1, 0, 0, 0})), status_t::bad_request);
        EXPECT_FALSE(registry::key_exists(path));
    }
}

// Gives each test a folder of its own, named after the process and the test, so that runs side by
// side do not meet. SetUp does not open the file, because many tests put something there first.
class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("registry_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same number would shift the numbers of the
        // .broken- files that the tests expect.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "settings.ini";
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        registry::set_problem_sink([this](const registry::problem_t& p) { problems_.push_back(p.text); });
    }
    void TearDown() override
    {
        registry::set_problem_sink(nullptr);
        // Leaves the file behind before its folder is deleted, so later calls do not go to a path
        // that is gone.
        registry::use_memory();
        std::filesystem::remove_all(folder_);
    }
    void Use() { registry::use_file(std::u16string(file_.u16string())); }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // when the next call reads it.
    void Put(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    // Gives an empty string for a file that cannot be opened, so a search for text in it fails as
    // it should.
    std::string Contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::vector<std::string> problems_;
};

TEST_F(RegistryFile, EveryWriteIsOnDiskAtOnce)
{
    // The folder new does not exist yet; the first write has to create it along with the file.
    file_ = folder_ / "new" / "settings.ini";
    Use();
    EXPECT_FALSE(registry::key_exists(kMain));
    ASSERT_EQ(Write(kMain, u"SoundVolume", REG_DWORD, Bytes({150, 0, 0, 0})), status_t::ok);
    EXPECT_NE(Contents(file_).find("SoundVolume=dword:150"), std::string::npos);
    ASSERT_EQ(registry::delete_value(kMain, u"SoundVolume"), status_t::ok);
    EXPECT_EQ(Contents(file_).find("SoundVolume"), std::string::npos);

    ASSERT_EQ(Write(kMain, u"Language", REG_DWORD, Bytes({0x11, 4, 0, 0})), status_t::ok);
    // Going to memory and back drops what the store had loaded, so the read below can only be
    // answered from the file.
    registry::use_memory();
    Use();
    EXPECT_EQ(Read(kMain, u"language"), Bytes({0x11, 4, 0, 0})) << "a new run reads what was saved";
    EXPECT_TRUE(problems_.empty());
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary file is left";
}

TEST_F(RegistryFile, ChangesMadeByOthersAreSeen)
{
    Put("[custom]\nKeyCustom=hex:01\n");
    Use();
    EXPECT_EQ(Read(u"Software\\QuillfenWorks\\brenmora_2\\custom", u"KeyCustom"), Bytes({1}));
    // Use is not called again: the store itself has to notice that the file has changed since the
    // last read.
    Put("[custom]\nKeyCustom=hex:02,03,04\n");
    EXPECT_EQ(Read(u"Software\\QuillfenWorks\\brenmora_2\\custom", u"KeyCustom"), Bytes({2, 3, 4}));
}

TEST_F(RegistryFile, BrokenFileIsKeptAsideAndReplaced)
{
    // The third text is built with a length because it starts with a NUL, where a plain literal
    // would end. The last two are there for their depth, which must lead to a refusal and not
    // exhaust the stack.
    const std::string broken[] = {
        "[main]\nSoundVolume=dword:1\nWndColor=sz:\"99FF",  // truncated
        "[main]\nSoundVolume=dword:banana\n",                 // wrong type
        std::string("\x00\x01\x02\xFF", 4),                      // garbage
        "[" + Repeated("\\", 300000) + "]\n",                 // nested far too deep
        "[a" + Repeated("\\a", 20000) + "]\nA=dword:1\n",     // a long chain of keys
    };
    // Earlier backups stay in the folder, so the number in the expected name goes up with each
    // pass.
    int n = 0;
    for (const auto& text : broken) {
        SCOPED_TRACE(text.substr(0, 40));
        ++n;
        // Exactly one problem is expected for each text, so those of the pass before must go.
        problems_.clear();
        Put(text);
        Use();
        // The first question makes the store read the file and report it. The second finds it
        // already set aside, and the count below would be 2 if it were reported again.
        EXPECT_FALSE(registry::key_exists(kMain)) << "defaults are used";
        EXPECT_FALSE(registry::key_exists(kMain)) << "asking again reports nothing new";
        auto backup = folder_ / ("settings.ini.broken-" + std::to_string(n));
        ASSERT_TRUE(std::filesystem::exists(backup));
        EXPECT_EQ(Contents(backup), text) << "the player's file is kept";
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find("settings.ini"), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find("error"), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find(backup.filename().string()), std::string::npos) << problems_[0];

        ASSERT_EQ(Write(kMain, u"SafetyQuit", REG_DWORD, Bytes({1, 0, 0, 0})), status_t::ok);
        EXPECT_NE(Contents(file_).find("SafetyQuit=dword:1"), std::string::npos) << "a new file replaces it";
    }
}

// A FIFO would block the read for ever, a device never end it: neither is read, and either is set
// aside as a broken file is. A link to a regular file is read through.
TEST_F(RegistryFile, OnlyRegularFilesAreReadOthersAreSetAside)
{
    const struct {
        const char* kind;
        std::function<void(const std::filesystem::path&)> make;
        // Whether the settings must be read through what make puts at the path.
        bool read;
    } cases[] = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"link to a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         false},
        {"link to a regular file",
         [this](const std::filesystem::path& p) {
             std::ofstream(folder_ / "elsewhere.ini") << "[main]\nLanguage=dword:1041\n";
             std::filesystem::create_symlink(folder_ / "elsewhere.ini", p);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptied for each kind, so the backup is number 1 every time.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        problems_.clear();
        c.make(file_);
        Use();
        // Asking for a key is also what makes the store look at the file, so the problems can be
        // checked only after it.
        EXPECT_EQ(registry::key_exists(kMain), c.read);
        if (c.read) {
            EXPECT_TRUE(problems_.empty());
            continue;
        }
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find("settings.ini: error: not a regular file; kept as "), std::string::npos)
            << problems_[0];
        // symlink_status looks at the link itself. A plain exists would follow it to the device
        // and say nothing about whether the link was moved.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder_ / "settings.ini.broken-1")));
        ASSERT_EQ(Write(kMain, u"SafetyQuit", REG_DWORD, Bytes({1, 0, 0, 0})), status_t::ok);
        // Shows that the write made a new file at this path and did not go through an old link or
        // pipe.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file_)));
    }
}

TEST_F(RegistryFile, LineOfTheFaultIsReported)
{
    Put("[main]\nA=dword:1\nB=dword:x\n");
    Use();
    EXPECT_FALSE(registry::key_exists(kMain));
    ASSERT_EQ(problems_.size(), 1u);
    // The number in brackets is the line, counted from 1; the bad value is on the third.
    EXPECT_NE(problems_[0].find("settings.ini(3): error: "), std::string::npos) << problems_[0];
}

TEST_F(RegistryFile, ChangeThatWouldPassTheFileLimitIsNotKept)
{
    Use();
    const std::vector<std::uint8_t> block(1u << 20, 0xAB);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Write(kMain, u"Block" + std::u16string(1, static_cast<char16_t>(u'0' + i)), REG_BINARY, block),
                  status_t::ok);
    // The sixth block brings the text to about 18 MiB, past the limit of 16 MiB, so the save is
    // refused.
    EXPECT_EQ(Write(kMain, u"Block5", REG_BINARY, block), status_t::save_failed);
    // The value must leave the store's memory too, or it would answer with something the file does
    // not hold.
    EXPECT_TRUE(Read(kMain, u"Block5").empty()) << "the change is not kept";
    ASSERT_FALSE(problems_.empty());
    EXPECT_NE(problems_.back().find("too large"), std::string::npos) << problems_.back();
    // The file still holds the last version that fitted.
    EXPECT_LE(std::filesystem::file_size(file_), registry::maxTextBytes);
}

TEST_F(RegistryFile, FailedSaveChangesNothing)
{
    std::filesystem::create_directories(file_);  // a folder where the file should be
    Use();
    // A folder cannot be replaced by a file of the same name, so the save has to fail.
    EXPECT_EQ(Write(kMain, u"A", REG_DWORD, Bytes({1, 0, 0, 0})), status_t::save_failed);
    // The write had to create the key main as well, and that is undone together with the value.
    EXPECT_FALSE(registry::key_exists(kMain));
    ASSERT_FALSE(problems_.empty());
    // The last problem is examined because other reports may come before the one about saving.
    EXPECT_NE(problems_.back().find("cannot save"), std::string::npos);
}

}  // namespace
