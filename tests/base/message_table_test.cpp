/*
 * Checks how JSON lists of messages become numbered texts, with built-in lists as the fallback.
 * The first tests decode single values; the next load a table from a parsed root object and look
 * texts up through a source that pairs the table with its built-in list. The last group exercises
 * the process-wide lists, which are read from a local.json on disk, and does so in child
 * processes. Loading comes before lookup throughout, and a table's state tells whether its list
 * was taken (1), refused (-1) or not yet tried (0).
 */
#include "base/message_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/archive.h"
#include "base/builtin_messages.h"
#include "base/file_names.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;

picojson::value Parse(const std::string& text)
{
    picojson::value value;
    std::string error = ParseJsonText("test", text, value);
    // A parse error fails the test without stopping it; the value is returned either way.
    EXPECT_EQ(error, "") << text;
    return value;
}

std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

TEST(MessageTable, ValuesBecomeTexts)
{
    struct Case {
        const char* json;
        HRESULT result;
        const char16_t* text;
    };
    // Whole numbers keep all their digits, while fractions are cut to six significant ones:
    // 3.14159265 gives 3.14159. Objects come out without spaces and with sorted keys, so b before
    // a in the input ends as a before b. A JSON null yields S_FALSE with an empty text, unlike the
    // empty string, which is S_OK.
    const Case cases[] = {
        {R"("Save")", S_OK, u"Save"},
        {R"("セーブ\u2665")", S_OK, u"セーブ♥"},
        {R"("\ud83d\ude00")", S_OK, u"😀"},
        {R"("")", S_OK, u""},
        {"null", S_FALSE, u""},
        {"12", S_OK, u"12"},
        {"-9223372036854775808", S_OK, u"-9223372036854775808"},
        {"1.5", S_OK, u"1.5"},
        {"3.14159265", S_OK, u"3.14159"},
        {"1e20", S_OK, u"1e+20"},
        {"2.0", S_OK, u"2"},
        {"true", S_OK, u"true"},
        {"false", S_OK, u"false"},
        {R"({"a": 1})", S_OK, u"{\"a\":1}"},
        {R"({"b": [1, "x"], "a": null})", S_OK, u"{\"a\":null,\"b\":[1,\"x\"]}"},
        {R"([1, 2])", S_OK, u"[1,2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting from a non-empty text proves that null clears it too, rather than leaving it
        // untouched.
        std::u16string text = u"old";
        EXPECT_EQ(ValueToText(Parse(c.json), text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(MessageTable, ArraysStandForTheirFirstElement)
{
    struct Case {
        const char* json;
        HRESULT result;
        const char16_t* text;
    };
    // One level of array is peeled off: [[1, 2], 3] gives its first element, [1, 2], which is then
    // written out as JSON. An empty array has no first element, so it returns an error and leaves
    // an empty text.
    const Case cases[] = {
        {R"(["A", "B"])", S_OK, u"A"},
        {R"([null, "B"])", S_FALSE, u""},
        {R"([[1, 2], 3])", S_OK, u"[1,2]"},
        {"[]", MakeHResult(0x8000000Bu), u""},
        {R"("plain")", S_OK, u"plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::u16string text = u"old";
        EXPECT_EQ(DecodeMessageEntry(Parse(c.json), text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

// A "system" list of ten elements over the built-in texts.
class LoadedTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = Parse(R"({"system": [null, ["A", "B"], [], 12, false, {"a": 1}, "", null, "Eight", "Nine"],
                          "app": "not a list"})");
        source_.table.Load(true, &root_.get<picojson::object>());
        ASSERT_EQ(source_.table.State(), 1);
    }

    // Declared ahead of source_ and therefore destroyed after it, so the object handed to Load
    // outlives the table.
    picojson::value root_;
    LocalMessageSource source_{LocalMessageTable("system"), BuiltinSystemMessages()};
};

TEST_F(LoadedTable, TextsComeFromTheTableThenTheBuiltInList)
{
    struct Case {
        std::uint32_t n;
        const char16_t* text;  // nullptr: GetLocalText gives null
    };
    const Case cases[] = {
        {0, nullptr},         // null element, no built-in text either
        {1, u"A"},            // first element of an array
        {2, u""},             // an empty array fails to decode: empty, not the built-in text
        {3, u"12"},
        {4, u"false"},
        {5, u"{\"a\":1}"},
        {6, u""},             // an empty string is a text
        {7, nullptr},         // null element over number 7's built-in text
        {8, u"Eight"},
        {9, u"Nine"},         // over the built-in "▼"
        {13, u"\u3000 \t\r\n"},  // beyond the array: built-in
        {235, u"Error"},
        {240, nullptr},
        {250, nullptr},
        {251, nullptr},       // beyond both
        {100000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Number 7 is null in the loaded list but has a built-in text, so the expectation is
        // fetched from the built-in list. Number 0 is null in both and stays null.
        const char16_t* expected = c.n == 7 ? BuiltinSystemMessages().texts[7] : c.text;
        EXPECT_EQ(Text(GetLocalText(source_, c.n)), Text(expected));
        // The second lookup differs in one point: where the first gives null, it gives an empty
        // text.
        EXPECT_EQ(std::u16string(GetLocalTextOrEmpty(source_, c.n)), expected ? expected : u"");
    }
}

TEST_F(LoadedTable, TextsAreDecodedOnceAndStayWhereTheyAre)
{
    const char16_t* first = GetLocalText(source_, 8);
    EXPECT_EQ(GetLocalText(source_, 8), first);
    // Set to true beforehand, so the check below shows that a successful lookup clears it.
    bool missing = true;
    EXPECT_EQ(source_.table.GetText(8, missing)->c_str(), first);
    EXPECT_FALSE(missing);
    EXPECT_EQ(source_.table.GetText(0, missing), nullptr);
    EXPECT_FALSE(missing) << "a null element is not missing";
    // The pointer and the flag are separate answers. A failed decode gives an empty text with the
    // flag set, a null element gives null with the flag clear, and a number past the end gives
    // null with the flag set. The fallback to built-in texts follows the pointer, which is why
    // number 2 stays empty.
    EXPECT_NE(source_.table.GetText(2, missing), nullptr);
    EXPECT_TRUE(missing) << "an element that failed to decode is missing";
    EXPECT_EQ(source_.table.GetText(10, missing), nullptr);
    EXPECT_TRUE(missing);
}

TEST_F(LoadedTable, DecodeErrorsAreLoggedOnce)
{
    ::testing::internal::CaptureStderr();
    GetLocalText(source_, 2);
    GetLocalText(source_, 2);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, ::testing::HasSubstr("Error: 'local.json': system: 2: Decode error. (0x8000000b)"));
    // First and last occurrence coincide when there is exactly one. They would also match if there
    // were none, so the substring check above is needed as well.
    EXPECT_EQ(log.find("Decode error"), log.rfind("Decode error")) << log;
}

TEST_F(LoadedTable, ThreadsAgreeOnEveryText)
{
    // Sized before the threads start, because each thread keeps a reference to its own element and
    // a reallocation would move it.
    std::vector<std::vector<const char16_t*>> seen(8);
    std::vector<std::thread> threads;
    for (auto& texts : seen)
        threads.emplace_back([&] {
            // Covers the ten loaded elements and ten numbers past them. Pointers are collected,
            // not characters, so threads that ask for the same text at once must end up with the
            // same stored copy.
            for (std::uint32_t n = 0; n < 20; ++n)
                texts.push_back(GetLocalText(source_, n));
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& texts : seen)
        EXPECT_EQ(texts, seen[0]);
}

TEST(MessageTable, TablesWithoutTheirListUseBuiltInTexts)
{
    // "system" is present but is an object, so its "0" entry must not be used; "app" is absent
    // altogether.
    picojson::value root = Parse(R"({"system": {"0": "x"}, "saveload": ["a"]})");
    struct Case {
        const char* label;
        const picojson::object* root;
    };
    const Case cases[] = {{"no local.json", nullptr}, {"list not an array", &root.get<picojson::object>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LocalMessageSource source{LocalMessageTable("system"), BuiltinSystemMessages()};
        source.table.Load(true, c.root);
        // A refused list is settled as -1, and lookups then go straight to the built-in texts.
        EXPECT_EQ(source.table.State(), -1);
        EXPECT_EQ(Text(GetLocalText(source, 237)), u"Question");
        EXPECT_EQ(GetLocalText(source, 0), nullptr);
        EXPECT_EQ(std::u16string(GetLocalTextOrEmpty(source, 0)), u"");
    }
    LocalMessageSource missing{LocalMessageTable("app"), BuiltinAppMessages()};
    missing.table.Load(true, &root.get<picojson::object>());
    EXPECT_EQ(missing.table.State(), -1) << "a list that is not there";
    EXPECT_EQ(Text(GetLocalText(missing, 17)), u"整頓しない");
}

TEST(MessageTable, LoadWaitsForTheArchives)
{
    picojson::value root = Parse(R"({"pad_xinput": ["Ａ"]})");
    LocalMessageSource source{LocalMessageTable("pad_xinput"), BuiltinPadXInputMessages()};
    // With false the root is ignored even though it holds the list: the state stays 0, so the
    // second call can still load it.
    source.table.Load(false, &root.get<picojson::object>());
    EXPECT_EQ(source.table.State(), 0) << "still indexing: tried again later";
    source.table.Load(true, &root.get<picojson::object>());
    EXPECT_EQ(source.table.State(), 1);
    EXPECT_EQ(Text(GetLocalText(source, 0)), u"Ａ");
    EXPECT_EQ(Text(GetLocalText(source, 1)), u"[ff4200]B[]");
}

TEST(MessageTable, BuiltInListsHaveTheirSizesAndGaps)
{
    struct Case {
        BuiltinMessages builtin;
        std::uint32_t count;
        std::vector<std::uint32_t> none;
    };
    // The counts include null entries. In the system list, for instance, the last valid index is
    // 250, and that entry is null.
    const Case cases[] = {
        {BuiltinAppMessages(), 25, {}},
        {BuiltinSystemMessages(), 251, {0, 240, 250}},
        {BuiltinSaveLoadMessages(), 63, {62}},
        {BuiltinPadDInputMessages(), 21, {20}},
        {BuiltinPadXInputMessages(), 11, {10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.builtin.count, c.count);
        for (std::uint32_t n : c.none)
            EXPECT_EQ(c.builtin.texts[n], nullptr) << n;
    }
    EXPECT_EQ(Text(BuiltinPadDInputMessages().texts[0]), u"1");
    EXPECT_EQ(Text(BuiltinPadDInputMessages().texts[19]), u"20");
    EXPECT_EQ(Text(BuiltinPadXInputMessages().texts[9]), u"RStick");
    EXPECT_EQ(Text(BuiltinSystemMessages().texts[238]), u"Information");
}

TEST(MessageTable, DemoListsDecode)
{
    std::ifstream in(fs::path(ROTHMEL_SOURCE_DIR) / "demo" / "files" / "en-US" / "data" / "local.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picojson::value root = Parse(text);
    ASSERT_TRUE(root.is<picojson::object>());
    const auto* object = &root.get<picojson::object>();
    LocalMessageSource system{LocalMessageTable("system"), BuiltinSystemMessages()};
    LocalMessageSource pads{LocalMessageTable("pad_dinput"), BuiltinPadDInputMessages()};
    system.table.Load(true, object);
    pads.table.Load(true, object);
    EXPECT_EQ(Text(GetLocalText(system, 226)), u"Back");
    EXPECT_EQ(Text(GetLocalText(system, 112)).substr(0, 8), u"The game");
    // The demo list reaches past 235, so this text comes from a null element and not from the list
    // being too short.
    EXPECT_EQ(Text(GetLocalText(system, 235)), u"Error") << "texts the list leaves out stay built in";
    EXPECT_EQ(Text(GetLocalText(pads, 19)), u"20");
    for (std::uint32_t n = 0; n < 251; ++n) {
        bool missing = false;
        system.table.GetText(n, missing);
        // Numbers 0 to 249 must be in the list and decode, null elements included; 250 may lie
        // past its end.
        EXPECT_FALSE(missing && n < 250) << n;
    }
}

// The process-wide lists read local.json once per run, so each case runs in a child process.
class LocalJsonFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep test programs running side by side out of each other's
        // folders.
        folder_ = fs::temp_directory_path() /
                  ("message_table_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "en-US" / "data");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // child process starts. Opening truncates, so a second call replaces the first text.
    void Put(const std::string& text) { std::ofstream(folder_ / "en-US" / "data" / "local.json") << text; }
    // Runs in the child: the file names of the data kinds over this test's program folder, and
    // its archives (none) mounted, as start-up does before any text is read.
    void Start()
    {
        // Name tables and program folder are set before the archive pattern is built from them.
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        rothmel::platform::SetProgramFolder(folder_.u16string());
        MountArchives(CreateFileName(0, u"*.pak"));
    }

    fs::path folder_;
};

TEST_F(LocalJsonFile, TextsComeFromTheLanguagesFile)
{
    // The "system" list is unusable here while "saveload" is fine: one bad list must not keep the
    // other from loading.
    Put(R"({"system": {"note": "ignored"}, "saveload": ["Zero", "Saved?"]})");
    EXPECT_EXIT(
        {
            Start();
            bool ok = GetLocalJsonRoot() != nullptr &&
                      std::u16string(GetLocalText(SaveLoadMessages(), 1)) == u"Saved?" &&
                      std::u16string(GetLocalText(SystemMessages(), 235)) == u"Error";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LocalJsonFile, MissingFileLeavesTheBuiltInTexts)
{
    // Nothing was written by Put, so the folder exists without the file. The state is checked
    // last, after a text has been asked for.
    EXPECT_EXIT(
        {
            Start();
            bool ok = GetLocalJsonRoot() == nullptr && std::u16string(GetLocalText(SystemMessages(), 235)) == u"Error" &&
                      SystemMessages().table.State() == -1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Error: local.json: Could not load file.");
}

TEST_F(LocalJsonFile, BrokenFileIsLoggedWithItsLine)
{
    // The first text breaks at the closing brace on its third line, hence the 3 in the expected
    // message. The second is valid JSON, but its root is an array.
    const std::string broken[] = {"{\n\"system\": [\"a\",\n}\n", "[\"system\"]"};
    const char* expected[] = {"Error: local.json: .*local.json\\(3\\): error: syntax error near: ",
                              "Error: local.json: Root was not a JSON object."};
    for (int i = 0; i < 2; ++i) {
        Put(broken[i]);
        // A new child for each text, since a process that has read the file once would not read it
        // again.
        EXPECT_EXIT(
            {
                Start();
                bool ok = GetLocalJsonRoot() == nullptr &&
                          std::u16string(GetLocalText(SystemMessages(), 236)) == u"Warning";
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), expected[i]);
    }
}

}  // namespace
