#include "base/zip.h"
#include "launcher/account_data.h"

#include <gtest/gtest.h>

namespace {

using namespace rothmel::launcher;

TEST(AccountDataCoding, NamesWithSpacesAndAmpersandsReadBackEqual)
{
    const std::vector<std::uint8_t> block = EncodeAccountData({"a b", "x&y"});
    ASSERT_GT(block.size(), kZipBlockHeaderSize);
    EXPECT_EQ(block[0], 'Z');
    EXPECT_EQ(block[1], 'F');
    const auto fields = DecodeAccountData(block);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->user, "a b");
    EXPECT_EQ(fields->password, "x&y");
    EXPECT_EQ(AccountPayload(block).size(), block.size() - kZipBlockHeaderSize);
}

TEST(AccountDataCoding, RefusesDamagedBlocksBeforeInflating)
{
    const std::vector<std::uint8_t> good = EncodeAccountData({"user", "pass"});
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    for (const Damage& d : {Damage{"magic", 0, 'Y'}, Damage{"version", 2, 2}, Damage{"plain length", 5, 0x04},
                            Damage{"packed length", 8, 0xFF}, Damage{"stream", 12, 0xFF}}) {
        std::vector<std::uint8_t> block = good;
        block[d.offset] = d.value;
        EXPECT_FALSE(DecodeAccountData(block)) << d.what;
    }
    EXPECT_FALSE(DecodeAccountData(std::span(good).first(good.size() - 1)));
    EXPECT_FALSE(DecodeAccountData({}));
    EXPECT_TRUE(AccountPayload({}).empty());
}

TEST(AccountDataCoding, ATextWithoutPasswordGivesAnEmptyOne)
{
    const char text[] = "username=solo";
    std::uint32_t total = 0;
    const auto block = ByteToZip(6, text, sizeof text, &total);
    const auto fields = DecodeAccountData(std::span(block.get(), total));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->user, "solo");
    EXPECT_EQ(fields->password, "");
}

} // namespace
