/*
 * Exercises the registry-backed settings functions against an in-memory registry, which the
 * fixture selects before and after each test. Most tests write a value under a section such as
 * main, read it back, and compare the return code, the byte count and the caller's variable. Where
 * the settings functions would hide a detail, the tests ask the registry layer directly with the
 * full key path. The KeyCustom table is the exception to this isolation: once read it stays for
 * the run, so its test depends on what ran earlier in the process.
 */
#include "base/registry_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "log_test_support.h"
#include "platform/registry.h"

namespace {

namespace registry = rothmel::registry;

class RegistrySettings : public ::testing::Test {
protected:
    void SetUp() override { registry::use_memory(); }
    void TearDown() override { registry::use_memory(); }

    // Passes null for type and data, so the query reports only the size. A failed query gives ~0u,
    // which keeps a missing value apart from a stored value of 0 bytes. The path is spelled out
    // here and must match the one the settings functions build.
    static std::uint32_t StoredSize(const char16_t* section, const char16_t* name)
    {
        std::u16string key = u"Software\\QuillfenWorks\\brenmora_2\\" + std::u16string(section);
        std::uint32_t size = 0;
        return registry::query_value(key, name, nullptr, nullptr, &size) == registry::status_t::ok ? size : ~0u;
    }
};

TEST_F(RegistrySettings, FirstStartHasNothingAndTheFirstWriteCreatesTheKey)
{
    // The odd starting values show what a failed read touches: value keeps its 7, while bytes goes
    // from 99 to 0.
    std::uint32_t value = 7;
    std::uint32_t bytes = 99;
    EXPECT_EQ(RegistryValueExists(u"main", u"SoundVolume"), 0);
    EXPECT_EQ(ReadRegistryValue(u"main", u"SoundVolume", &value, sizeof value, &bytes), 0);
    EXPECT_EQ(value, 7u) << "the caller keeps its default";
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(DeleteRegistryValue(u"main", u"SoundVolume"), 1) << "nothing to delete counts as deleted";
    // Checked after the query, the read and the delete, so it shows that none of the three creates
    // the key as a side effect.
    EXPECT_FALSE(registry::key_exists(u"Software\\QuillfenWorks\\brenmora_2\\main"));

    EXPECT_EQ(WriteRegistryDword(95, u"main", u"SoundVolume"), 1);
    EXPECT_TRUE(registry::key_exists(u"Software\\QuillfenWorks\\brenmora_2\\main"));
    EXPECT_EQ(RegistryValueExists(u"Main", u"soundvolume"), 1) << "\"Main\" is the same key as \"main\"";
    EXPECT_EQ(ReadRegistryValue(u"main", u"SoundVolume", &value, sizeof value, &bytes), 1);
    EXPECT_EQ(value, 95u);
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(DeleteRegistryValue(u"main", u"SoundVolume"), 1);
    EXPECT_EQ(RegistryValueExists(u"main", u"SoundVolume"), 0);
}

TEST_F(RegistrySettings, ReadsNeverPassTheCallersCapacity)
{
    std::array<std::uint8_t, 256> big{};
    big.fill(0x5A);
    ASSERT_EQ(WriteRegistryValue(u"main", u"Big", REG_BINARY, big.data(), big.size()), 1);
    // Null data with a size of 0 is a valid write and leaves an existing, empty value.
    ASSERT_EQ(WriteRegistryValue(u"main", u"Empty", REG_BINARY, nullptr, 0), 1);

    struct Case {
        const char16_t* name;
        std::uint32_t maxBytes;
        std::int32_t result;
        std::uint32_t outBytes;
    };
    const Case cases[] = {
        {u"Big", 16, 0, 0},    // larger than the buffer: fails, copies nothing
        {u"Big", 0, 0, 0},     // a capacity of 0 holds nothing
        {u"Big", 255, 0, 0},
        {u"Big", 256, 1, 256},
        {u"Big", 300, 1, 256},  // a larger buffer reads the stored size
        {u"Empty", 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        // As large as the biggest capacity in the table, so a read that honours maxBytes stays
        // inside it.
        std::array<std::uint8_t, 300> buffer{};
        std::uint32_t outBytes = 1234;
        EXPECT_EQ(ReadRegistryValue(u"main", c.name, buffer.data(), c.maxBytes, &outBytes), c.result);
        EXPECT_EQ(outBytes, c.outBytes);
        // The fill byte 0x5A appears only after a successful read of at least one byte; the empty
        // value succeeds and still leaves 0 here.
        EXPECT_EQ(buffer[0], c.result ? (c.outBytes ? 0x5A : 0) : 0);
        // Looks at the first byte after the capacity: index 16 for a capacity of 16, 256 for 256.
        // A capacity of 300 has no such byte, so the last one, 299, is used, which lies beyond the
        // 256 stored bytes.
        EXPECT_EQ(buffer[c.maxBytes < 300 ? c.maxBytes : 299], 0) << "nothing past the capacity";
    }
    // A null buffer fails even though the stated capacity would hold the value.
    EXPECT_EQ(ReadRegistryValue(u"main", u"Big", nullptr, 256, nullptr), 0);
}

// Sizes 1 and 3 would fit into the four bytes and still fail. These reads pass null for the byte
// count, unlike the 300-byte read above that accepts a shorter value.
TEST_F(RegistrySettings, AFixedSizeReadOfAValueOfAnotherSizeIsBrokenAndLogged)
{
    const std::uint8_t stored[] = {0x00, 0x11, 0x22, 0x33, 0x44};
    for (const std::uint32_t size : {1u, 3u, 5u}) {
        SCOPED_TRACE(size);
        // Emptied for each size, so the message found below was written by this round's read.
        rothmel::testing::ResetLogFile();
        ASSERT_EQ(WriteRegistryValue(u"main", u"MasterVolume", REG_BINARY, stored, size), 1);
        std::int32_t volume = 100;
        EXPECT_EQ(ReadRegistryValue(u"main", u"MasterVolume", &volume, sizeof volume, nullptr), 0);
        EXPECT_EQ(volume, 100) << "the default stays, not a partial number";
        // Adding the size to '0' gives one digit, 3 becoming "3", so the sizes in this loop must
        // stay below 10.
        EXPECT_NE(rothmel::testing::ReadLogText().find(u"settings: error: the value main\\MasterVolume holds " +
                                                       std::u16string(1, static_cast<char16_t>(u'0' + size)) +
                                                       u" bytes where 4 are expected"),
                  std::u16string::npos);
    }
    ASSERT_EQ(WriteRegistryValue(u"main", u"MasterVolume", REG_BINARY, stored, 4), 1);
    std::int32_t volume = 0;
    EXPECT_EQ(ReadRegistryValue(u"main", u"MasterVolume", &volume, sizeof volume, nullptr), 1);
    // The bytes 00 11 22 33 are taken in little-endian order, lowest byte first.
    EXPECT_EQ(volume, 0x33221100);
}

// The result is 1 when the value was written and -1 when the write was skipped. A skip needs both
// an unchanged value and a stored one.
TEST_F(RegistrySettings, UpdateWritesOnlyChangesOrValuesNeverStored)
{
    struct Case {
        bool stored;
        std::uint32_t storedValue;
        std::uint32_t newValue;
        std::uint32_t oldValue;
        std::int32_t result;
        std::uint32_t after;
    };
    const Case cases[] = {
        {true, 5, 5, 5, -1, 5},    // unchanged and present: nothing written
        {false, 0, 5, 5, 1, 5},    // equal to the default but never stored: written
        {true, 5, 6, 5, 1, 6},     // changed
        {true, 9, 5, 5, -1, 9},    // the caller's old value decides, not the stored one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newValue);
        // Removes what the previous row left behind; without it the never-stored row would find a
        // value and be skipped.
        DeleteRegistryValue(u"main", u"TextSpeed");
        if (c.stored)
            WriteRegistryDword(c.storedValue, u"main", u"TextSpeed");
        EXPECT_EQ(UpdateRegistryDword(c.newValue, c.oldValue, u"main", u"TextSpeed"), c.result);
        std::uint32_t value = 0;
        // Must succeed for every row, since a value exists afterwards whether it was written now
        // or before.
        EXPECT_EQ(ReadRegistryValue(u"main", u"TextSpeed", &value, sizeof value, nullptr), 1);
        EXPECT_EQ(value, c.after);
    }
}

TEST_F(RegistrySettings, SizesAreDerivedFromTheTypeWhenNotGiven)
{
    const char text[] = "abc";
    // Holds "a", "bc" and the closing NUL: 2 + 3 + 1 = 6 bytes. The literal's own extra NUL is not
    // part of the expected size.
    const char multi[] = "a\0bc\0\0";
    const std::uint64_t qword = 0x0102030405060708;
    struct Case {
        const char16_t* name;
        std::uint32_t type;
        const void* data;
        std::uint32_t bytes;
        std::uint32_t expected;
    };
    // A size of 0 asks for the size to be worked out: text counts its NUL, so "abc" takes 4 bytes,
    // and the number types have fixed widths. Binary data has no length of its own and is stored
    // empty unless a size is given.
    const Case cases[] = {
        {u"Sz", REG_SZ, text, 0, 4},
        {u"ExpandSz", REG_EXPAND_SZ, text, 0, 4},
        {u"Dword", REG_DWORD, &qword, 0, 4},
        {u"BigEndian", REG_DWORD_BIG_ENDIAN, &qword, 0, 4},
        {u"Multi", REG_MULTI_SZ, multi, 0, 6},
        {u"Qword", REG_QWORD, &qword, 0, 8},
        {u"Binary", REG_BINARY, text, 0, 0},
        {u"Given", REG_BINARY, text, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.name));
        EXPECT_EQ(WriteRegistryValueSized(u"main", c.name, c.type, c.data, c.bytes), 1);
        EXPECT_EQ(StoredSize(u"main", c.name), c.expected);
    }
}

// Failed reads are not remembered, but the first successful one is. The zeros in the first loop
// therefore need a process in which no table has been read yet.
TEST_F(RegistrySettings, KeyCustomIsReadUntilTheFirstSuccess)
{
    for (std::int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(KeyCustom(i), 0) << i;
    std::array<std::int32_t, 12> table{};
    // Entry i holds 0x41 + i, so index 1 gives 0x42 and index 11 gives 0x4C; a shifted index would
    // show at once.
    for (std::int32_t i = 0; i < 12; ++i)
        table[static_cast<std::size_t>(i)] = 0x41 + i;
    ASSERT_EQ(WriteRegistryValue(u"custom", u"KeyCustom", REG_BINARY, table.data(), sizeof table), 1);
    EXPECT_EQ(KeyCustom(1), 0x42) << "a value added while running is picked up";
    EXPECT_EQ(KeyCustom(11), 0x4C);
    EXPECT_EQ(KeyCustom(12), 0) << "outside the table";
    EXPECT_EQ(KeyCustom(-1), 0);

    DeleteRegistryValue(u"custom", u"KeyCustom");
    EXPECT_EQ(KeyCustom(4), 0x45) << "once read, the table stays for the run";
}

TEST_F(RegistrySettings, SpeakerVoicesAreWrittenBackForKnownSpeakers)
{
    const std::u16string_view speakers[] = {u"Nm", u"La", u"Me"};
    // The map key is an index into speakers: 0 is Nm and 2 is Me. Index 1 has no entry, and 3 and
    // -1 lie outside the list, so those must write nothing.
    std::map<std::int32_t, std::u16string> voices{{0, u"ねむ"}, {2, u"Hi"}, {3, u"beyond"}, {-1, u"before"}};
    WriteBackSpeakerVoices(voices, speakers);

    char16_t text[16] = {};
    std::uint32_t bytes = 0;
    ASSERT_EQ(ReadRegistryValue(u"voice", u"S_Nm", text, sizeof text, &bytes), 1);
    EXPECT_EQ(std::u16string(text), u"ねむ");
    // Two UTF-16 units and the NUL, two bytes each: 3 * 2 = 6.
    EXPECT_EQ(bytes, 6u) << "the text and its NUL";
    ASSERT_EQ(ReadRegistryValue(u"voice", u"S_Me", text, sizeof text, &bytes), 1);
    EXPECT_EQ(std::u16string(text), u"Hi");
    EXPECT_EQ(RegistryValueExists(u"voice", u"S_La"), 0);
    // An index outside the list must not end up as a value with an empty speaker name.
    EXPECT_EQ(RegistryValueExists(u"voice", u"S_"), 0);
}

}  // namespace
