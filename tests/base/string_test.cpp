/*
 * Tests the reference-counted string in its wide, UTF-8 and narrow forms. Copies share one block
 * of text, moves hand it over, and the last owner to release it frees it. An empty string owns no
 * block but still yields a readable empty text. The remaining tests cover explicit lengths,
 * truncation, comparison, formatting, upper-casing and hashing.
 */
#include "base/basic_string.h"

#include <gtest/gtest.h>

#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/codepage.h"

namespace rothmel {
namespace {

using wide_t = basic_string_t<char16_t>;
using utf8_t = basic_string_t<char8_t>;
using narrow_t = basic_string_t<char>;

TEST(RefString, EmptyStringsHaveNoBlock)
{
    const wide_t cases[] = {
        wide_t(), wide_t(static_cast<const char16_t*>(nullptr)), wide_t(u""), wide_t(u"abc", 0),
        wide_t::from_std_wstring(u""), wide_t::allocate_wide(0),
    };
    for (const wide_t& s : cases) {
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(0, s.length());
        ASSERT_NE(nullptr, s.c_str());
        EXPECT_EQ(u'\0', s.c_str()[0]);
        // c_str() points at a NUL even without a block, but buffer() is null, so nothing may be
        // written through it for an empty string.
        EXPECT_EQ(nullptr, const_cast<wide_t&>(s).buffer());
    }
    EXPECT_TRUE(utf8_t(static_cast<const char8_t*>(nullptr)).empty());
    EXPECT_TRUE(utf8_t::allocate(0).empty());
}

TEST(RefString, ExplicitLengthKeepsEmbeddedNuls)
{
    wide_t s;
    s.assign_wide_n(u"ab\0cd", 5);
    EXPECT_EQ(5, s.length());
    EXPECT_EQ(std::u16string_view(u"ab\0cd", 5), s.view());
    // A length of -1 measures up to the NUL, while an explicit length keeps NULs inside the text.
    s.assign_wide_n(u"xyz", -1);
    EXPECT_EQ(u"xyz", s.view());
    s.assign_from_wstring(std::u16string(u"q\0r", 3));
    EXPECT_EQ(3, s.length());
}

TEST(RefString, CopiesShareMovesTake)
{
    wide_t a(u"shared");
    wide_t b = a;
    // Equal pointers prove that the block is shared and not duplicated.
    EXPECT_EQ(a.c_str(), b.c_str());
    wide_t c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(a.c_str(), c.c_str());
    // Assigning a string to itself must not drop the block before taking it again.
    c = c;
    EXPECT_EQ(u"shared", c.view());
    // Gives up only this owner's share; c still holds the text.
    a.release();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(u"shared", c.view());
}

TEST(RefString, Truncate)
{
    wide_t s = wide_t::allocate_wide(6);
    std::copy_n(u"abc\0ef", 6, s.buffer());
    // -1 cuts at the first NUL, which sits at index 3 of the six units written. Longer lengths,
    // such as 10 below, change nothing.
    s.truncate(-1);
    EXPECT_EQ(3, s.length());
    EXPECT_EQ(u"abc", s.view());
    s.truncate(10);
    EXPECT_EQ(3, s.length());
    s.truncate(2);
    EXPECT_EQ(u"ab", s.view());
    EXPECT_EQ(u'\0', s.c_str()[2]);
    s.truncate(0);
    EXPECT_TRUE(s.empty());
    // With no block left there is nothing to measure, and the call must cope with that.
    s.truncate(-1);
    EXPECT_TRUE(s.empty());
}

TEST(RefString, Equals)
{
    struct case_t {
        wide_t a, b;
        bool equal;
    };
    const case_t cases[] = {
        {wide_t(), wide_t(), true},
        {wide_t(), wide_t(u""), true},
        {wide_t(), wide_t(u"a"), false},
        {wide_t(u"abc"), wide_t(u"abc"), true},
        {wide_t(u"abc"), wide_t(u"abd"), false},
        {wide_t(u"ab"), wide_t(u"abc"), false},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.equal, wide_t::equals(c.a, c.b));
        EXPECT_EQ(c.equal, wide_t::equals(c.b, c.a));
    }
}

TEST(RefString, Format)
{
    wide_t s(u"old");
    // %s takes text in the string's own width and %S the other one, so the roles swap in the UTF-8
    // and narrow cases below.
    s.format(u"%s=%d %S", u"key", 42, "narrow");
    EXPECT_EQ(u"key=42 narrow", s.view());
    s.append_format(u"%s", u"");
    EXPECT_EQ(u"key=42 narrow", s.view());
    // 2.25 lies exactly between two results and rounds to the even digit, 2.2; zeros pad it to
    // five characters.
    s.append_format(u" %05.1f", 2.25);
    EXPECT_EQ(u"key=42 narrow 002.2", s.view());
    s.format(u"%s", u"");
    EXPECT_TRUE(s.empty());
    s.append_format(u"%d", 7);
    EXPECT_EQ(u"7", s.view());
    // %n is refused, and the failed format leaves the string empty instead of keeping the old "7".
    s.format(u"%n");
    EXPECT_TRUE(s.empty());

    utf8_t u;
    u.format("%s %S", "a", u"日");
    EXPECT_EQ(std::u8string_view(u8"a 日"), u.view());
    narrow_t n;
    n.format("%S", u"日");
    EXPECT_EQ("\x93\xfa", n.view());
}

TEST(RefString, ToUpper)
{
    utf8_t u(u8"abc-é-ß-ａ");
    u.to_upper();
    EXPECT_EQ(std::u8string_view(u8"ABC-É-ß-Ａ"), u.view());
    // Double-byte characters must be converted as pairs: treating 0x81 or 0xfa as single
    // characters would damage the text.
    narrow_t n("ab\x82\x81\x93\xfa");  // "ab", full-width a, 日 in Shift-JIS
    n.to_upper();
    EXPECT_EQ("AB\x82\x60\x93\xfa", n.view());
    // The literal is split because the hex escape would otherwise take in the b. The invalid byte
    // passes through unchanged.
    utf8_t invalid(u8"a\xff" "b");
    invalid.to_upper();
    EXPECT_EQ(std::u8string_view(u8"A\xff" "B"), invalid.view());
}

TEST(RefString, HashesAsText)
{
    std::unordered_set<wide_t> keys{wide_t(u"one"), wide_t(u"two")};
    // The lookup key has a block of its own, so hash and equality must go by the text and not by
    // the pointer.
    EXPECT_EQ(1u, keys.count(wide_t(u"one")));
    EXPECT_EQ(0u, keys.count(wide_t(u"three")));
}

// Copies released on several threads free the block once (the sanitizer catches a double free).
TEST(RefString, CopiesReleasedOnThreads)
{
    for (int round = 0; round < 50; ++round) {
        // The temporary is gone after this line, so the eight copies are the only owners.
        std::vector<wide_t> copies(8, wide_t(u"shared between threads"));
        std::vector<std::thread> threads;
        for (wide_t& copy : copies)
            threads.emplace_back([&copy] {
                // Each thread works on its own element but takes and drops shares of the same
                // block, so the count is changed from several threads at once.
                wide_t local = copy;
                copy.release();
                local.release();
            });
        for (std::thread& thread : threads)
            thread.join();
    }
}

}  // namespace
}  // namespace rothmel
