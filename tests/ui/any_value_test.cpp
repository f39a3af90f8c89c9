/*
 * Checks that CAny copies deeply, moves leave the source empty, and integers are read and written
 * by the kind held. The tests change a value through the pointers its accessors return and then
 * look at the other value to see that it kept its own. String and RecordAs give null when the
 * value holds something else.
 */
#include "ui/any_value.h"

#include <gtest/gtest.h>

#include <utility>

namespace rothmel::any {
namespace {

struct race_pick_t {
    int text_id;
    int race_id;
};

TEST(AnyValue, CopyOfListOfMapsIsIndependentTree)
{
    CAny::map_t map;
    map[u"name"] = CAny(std::u16string(u"Ayla"));
    CAny source(CAny::list_t{CAny(std::move(map)), CAny(std::int32_t{7})});
    {
        // The copy is changed and then destroyed at the end of this scope, so the checks below
        // would also notice nodes shared with the source.
        CAny copy(source);
        copy.List()->at(0).Map()->at(u"name") = CAny(std::u16string(u"changed"));
        copy.List()->push_back(CAny(true));
    }
    ASSERT_EQ(source.List()->size(), 2u);
    EXPECT_EQ(*source.List()->at(0).Map()->at(u"name").String(), u"Ayla");
    EXPECT_EQ(source.List()->at(1).ReadInt(), 7);
}

TEST(AnyValue, RecordCopiesAndCastsByType)
{
    CAny source = CAny::Record(race_pick_t{12, 3});
    CAny copy = source;
    ASSERT_NE(copy.RecordAs<race_pick_t>(), nullptr);
    EXPECT_NE(copy.RecordAs<race_pick_t>(), source.RecordAs<race_pick_t>());
    EXPECT_EQ(copy.RecordAs<race_pick_t>()->race_id, 3);
    EXPECT_EQ(copy.RecordAs<int>(), nullptr);
}

TEST(AnyValue, IntegerReadAndWriteByKind)
{
    struct row_t {
        CAny value;
        std::int32_t read;
    };
    // ReadInt gives 0 for kinds that are not integers, the string "3" included, and the low 32
    // bits of a 64-bit value: 0x1'0000'0009 reads as 9.
    const row_t rows[] = {
        {CAny(), 0},
        {CAny(true), 0},
        {CAny(std::int32_t{-5}), -5},
        {CAny(std::int64_t{0x1'0000'0009}), 9},
        {CAny(std::u16string(u"3")), 0},
        {CAny::Scalar(42), 0},
    };
    for (const row_t& row : rows) EXPECT_EQ(row.value.ReadInt(), row.read) << row.value.kind();
}

TEST(AnyValue, WriteIntOnStringBecomesInt32)
{
    CAny value(std::u16string(u"text"));
    value.WriteInt(4);
    EXPECT_EQ(value.kind(), CAny::kInt32);
    EXPECT_EQ(value.String(), nullptr);
    EXPECT_EQ(value.ReadInt(), 4);
}

TEST(AnyValue, WriteIntOnInt64KeepsHighWord)
{
    CAny value(std::int64_t{0x7'0000'0001});
    // -2 is 0xFFFFFFFE in 32 bits and replaces the low word; the 7 above it stays.
    value.WriteInt(-2);
    EXPECT_EQ(value.kind(), CAny::kInt64);
    EXPECT_EQ(value.bits(), 0x7'FFFF'FFFEull);
    EXPECT_EQ(value.ReadInt(), -2);
}

TEST(AnyValue, MovedFromHoldsNothing)
{
    CAny source(std::u16string(u"x"));
    CAny target(std::move(source));
    EXPECT_EQ(source.kind(), CAny::kNone);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(*target.String(), u"x");
    CAny other(std::int32_t{1});
    other = std::move(target);
    EXPECT_EQ(target.kind(), CAny::kNone);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(*other.String(), u"x");
}

TEST(AnyValue, AssigningAnElementOfItsOwnListKeepsItAlive)
{
    CAny value(CAny::list_t{CAny(std::u16string(u"inner"))});
    // The right side lives inside the list that the assignment gives up, so it has to be taken
    // over before the list is released.
    value = value.List()->at(0);
    EXPECT_EQ(*value.String(), u"inner");
    CAny nested(CAny::list_t{CAny(CAny::list_t{CAny(std::int32_t{3})})});
    nested = std::move(nested.List()->at(0));
    EXPECT_EQ(nested.List()->at(0).ReadInt(), 3);
}

}  // namespace
}  // namespace rothmel::any
