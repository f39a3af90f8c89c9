/*
 * Checks the program-wide helpers: byte sizes as text, login parameters, version details and
 * callback timers. Several of them keep state between calls, such as the place reached in the
 * login list, the last error and the map of running timers. The order of calls inside a test
 * therefore matters. The timer test also needs a window system and must pump messages itself.
 */
#include "app/platform_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "platform/hresult.h"
#include "platform/last_error.h"
#include "platform/win/window_system.h"

namespace {

TEST(PlatformServices, ByteSizesAsText)
{
    struct Case {
        std::uint64_t value;
        bool negative;
        const char* text;
    };
    // Sizes below 1 MB show whole units, so 1536 / 1024 = 1.5 gives "1KB". From 1 MB on there are
    // two decimals: 1572864 / 1048576 gives "1.50MB". The largest value is just under 16 * 2^60,
    // hence "15.99EB".
    const Case cases[] = {
        {0, false, "0byte"},
        {1023, false, "1023byte"},
        {1024, false, "1KB"},
        {1536, false, "1KB"},
        {1048575, false, "1023KB"},
        {1048576, false, "1.00MB"},
        {1572864, false, "1.50MB"},
        {1073741823, false, "1023.99MB"},  // decimals are cut, not rounded
        {1073741824, false, "1.00GB"},
        {1024, true, "-1KB"},
        {5, true, "-5byte"},
        {~0ull, false, "15.99EB"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatByteSize(c.negative, c.value), c.text) << c.value;
    EXPECT_STREQ(FormatByteSizeSigned(-1536), "-1KB");
    // This value has no positive counterpart in a signed 64-bit integer. Its size, 2^63 = 8 *
    // 2^60, has to be taken as unsigned.
    EXPECT_STREQ(FormatByteSizeSigned(LLONG_MIN), "-8.00EB");
    EXPECT_STREQ(FormatByteSizeUnsigned(2048), "2KB");
}

TEST(PlatformServices, LoginParametersAreFoundInTurn)
{
    LoginParamList = {{"nickname", "first"}, {"other", "x"}, {"NICKNAME", "second"}};
    EXPECT_STREQ(FindLoginParam("NickName"), "first");
    // Null repeats the last name and goes on behind the last match. Names match without regard to
    // case, so "NICKNAME" is found, and the next call runs off the end.
    EXPECT_STREQ(FindLoginParam(nullptr), "second");
    EXPECT_EQ(FindLoginParam(nullptr), nullptr);
    EXPECT_STREQ(FindLoginParam("other"), "x") << "a name starts from the first pair again";
    EXPECT_EQ(FindLoginParam("missing"), nullptr);
    // The list is a global and would still be there for later tests.
    LoginParamList.clear();
}

TEST(PlatformServices, ProgramKnowsItsNameAndVersion)
{
    // The name is that of the test executable, so renaming the build target breaks this line.
    EXPECT_EQ(GetProgramBaseName(), u"app_tests");
    EXPECT_EQ(GetProgramDirectory() + GetProgramBaseName(), GetProgramFilePath());
    EXPECT_EQ(GetProgramDirectory().back(), u'/');
    EXPECT_EQ(GetCompanyName(), u"QuillfenWorks");
    EXPECT_EQ(GetProductTitle(), std::u16string(GetProductTitleText()));
    EXPECT_FALSE(GetProductTitle().empty());

    const VS_FIXEDFILEINFO* version = GetProgramVersion();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->dwSignature, 0xFEEF04BDu);
    AboutInfo about = GetAboutInfo();
    // The product version packs the major number into the high 16 bits and the minor into the low
    // 16.
    EXPECT_EQ(about.major, version->dwProductVersionMS >> 16);
    EXPECT_EQ(about.minor, version->dwProductVersionMS & 0xFFFF);
    EXPECT_FALSE(about.legalNotice.empty());

    VersionInfo other;
    // It starts out non-null so that the check below shows the failed read clearing it.
    const VS_FIXEDFILEINFO* fixed = version;
    EXPECT_FALSE(ReadFileVersionInfo(u"/bin/sh", other, &fixed)) << "other files have no version resource";
    EXPECT_EQ(fixed, nullptr);
    EXPECT_EQ(FindVersionString(other, u"CompanyName"), u"");
}

TEST(PlatformServices, VersionStringsAreLookedUpByLanguageThenTranslations)
{
    VersionInfo block;
    // Each pair is a language and a code page, written in the keys as eight lower-case hex digits:
    // 0x0C0A and 0x04E4 become "0c0a04e4".
    block.translations = {{0x0C0A, 0x04E4}, {0x0407, 0x04B0}};
    block.strings = {{u"\\StringFileInfo\\0c0a04e4\\Name", u"spanish"},
                     {u"\\StringFileInfo\\040704b0\\Name", u"german"},
                     {u"\\StringFileInfo\\040704b0\\Only", u"german only"}};
    EXPECT_EQ(QueryVersionString(0x0C0A, 0x04E4, u"Name", block), u"spanish");
    // A direct query needs the exact pair. Language 0x0C0A exists only with the other code page,
    // so the result is empty.
    EXPECT_EQ(QueryVersionString(0x0C0A, 0x04B0, u"Name", block), u"");
    EXPECT_EQ(FindVersionString(block, u"Name"), u"spanish") << "pairs in their order";
    // The first pair has no such entry, so the search moves on to the second.
    EXPECT_EQ(FindVersionString(block, u"Only"), u"german only");

    block.strings.push_back({u"\\StringFileInfo\\000004b0\\Name", u"neutral"});
    EXPECT_EQ(FindVersionString(block, u"Name"), u"neutral") << "language 0 in Unicode comes before the pairs";
    EXPECT_EQ(FindVersionString(block, u"Missing"), u"");
}

struct TimerCount {
    int calls = 0;
    int stopAt = 3;
};

// The timer is stopped from inside its own callback, so the timer code must allow its entry to
// vanish during the call.
void CountAndStop(UINT_PTR id, void* argument)
{
    auto* count = static_cast<TimerCount*>(argument);
    if (++count->calls == count->stopAt)
        KillCallbackTimer(id);
}

TEST(PlatformServices, CallbackTimersRunUntilTheirOwnerStopsThem)
{
    ASSERT_TRUE(rothmel::win::InitWindowSystem(rothmel::win::backend_kind_t::headless));
    // Clearing the error first shows that the code read below comes from the refused call.
    rothmel::platform::SetLastError(0);
    EXPECT_EQ(SetCallbackTimer(nullptr, nullptr), 0u);
    EXPECT_EQ(rothmel::platform::GetLastError(), ERROR_INVALID_PARAMETER);

    TimerCount count;
    // The timer keeps the bare pointer, so the count must outlive it.
    UINT_PTR id = SetCallbackTimer(CountAndStop, &count);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(CallbackTimerSlot(id).argument, &count);
    // The deadline keeps a timer that never fires from hanging the test.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (count.calls < count.stopAt && std::chrono::steady_clock::now() < until) {
        MSG msg{};
        // Callbacks arrive through the message queue, so nothing is counted unless messages are
        // dispatched.
        while (rothmel::win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
            rothmel::win::DispatchMessage(msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(count.calls, count.stopAt);
    // The pause gives a timer that is still running time to queue messages, which the loop below
    // would then deliver.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    MSG msg{};
    while (rothmel::win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
        rothmel::win::DispatchMessage(msg);
    EXPECT_EQ(count.calls, count.stopAt) << "a stopped timer calls nothing more";

    // Calling the procedure directly with the stopped id stands for a timer message that arrives
    // late.
    CallbackTimerProc(nullptr, 0, id, 0);
    EXPECT_EQ(count.calls, count.stopAt) << "ids not in the map are ignored";
    rothmel::win::ShutdownWindowSystem();
}

}  // namespace
