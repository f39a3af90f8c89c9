/*
 * Pins down the framework's start-up, log lines, string class and name table. The fixture starts
 * the framework before each test, and the tests then compare exact log text, object addresses and
 * the number of live allocations.
 */
#include <gtest/gtest.h>

#include <string>

#include "rig2d/framework/facet_framework.h"
#include "rig2d/framework/facet_id.h"
#include "rig2d/framework_support.h"

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

namespace {

class FacetFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { rig2d_testing::StartFramework(); }
};

TEST_F(FacetFrameworkTest, SecondStartUpAndInitializeOnlyReport)
{
    // The table's address is taken first, because a repeated initialization that replaced the
    // table would leave interned ids pointing into the old one.
    FacetIdTable* table = FacetFramework::SharedIdTable();
    EXPECT_TRUE(FacetFramework::StartUp(nullptr, nullptr));
    FacetFramework::Initialize();
    EXPECT_EQ(FrameworkLogText(), "[FCT][I]FacetFramework::StartUp() is already done.\n"
                                  "[FCT][W]FacetFramework::Initialize() skipped, already initialized.\n");
    EXPECT_EQ(FacetFramework::SharedIdTable(), table);
}

TEST_F(FacetFrameworkTest, LongLogLinesAreCutTo255Characters)
{
    const std::string text(300, 'x');
    FrameworkLog(kLogError, "%s", text.c_str());
    EXPECT_EQ(FrameworkLogText(), text.substr(0, 255));
}

TEST_F(FacetFrameworkTest, StringHashesAndStorage)
{
    EXPECT_EQ(fctString("a").Hash(), 97);
    // The hash runs from the last character to the first, multiplying by 31: 98 * 31 + 97 is 3135,
    // whereas the other direction would give 3105.
    EXPECT_EQ(fctString("ab").Hash(), 3135);
    EXPECT_EQ(fctString("").Hash(), 0);
    const long before = rig2d_testing::LiveBlocks();
    // A text of 62 characters still fits inside the string object, while 63 need one heap block,
    // which must be gone again when the inner scope ends.
    const std::string inlineName(62, 'n'), heapName(63, 'h');
    const fctString shortText(inlineName.c_str());
    EXPECT_EQ(rig2d_testing::LiveBlocks(), before);
    {
        const fctString longText(heapName.c_str());
        EXPECT_EQ(rig2d_testing::LiveBlocks(), before + 1);
        EXPECT_TRUE(longText == heapName.c_str());
        EXPECT_TRUE(fctString(longText) == longText);
    }
    EXPECT_TRUE(shortText == inlineName.c_str());
    EXPECT_EQ(rig2d_testing::LiveBlocks(), before);
    EXPECT_TRUE((fctString("ab") + "cd") == "abcd");
    EXPECT_FALSE(fctString("ab") == fctString("ba"));
}

TEST_F(FacetFrameworkTest, InternedNamesAreOneObjectPerName)
{
    FacetId* first = InternName("ParamAngleX");
    EXPECT_EQ(InternName(fctString("ParamAngleX")), first);
    EXPECT_EQ(LookUpName("ParamAngleX"), first);
    EXPECT_NE(InternName("ParamAngleY"), first);
    EXPECT_EQ(LookUpName("NoSuchName"), nullptr);
}

}  // namespace
