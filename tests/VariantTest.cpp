/*
 * Checks Variant, a value that holds none, an int, a double, a string, a list or a dictionary.
 * Each reader gives a neutral value (0, an empty string, size 0 or a none entry) when the value is
 * of another kind, and the adders do nothing on values that are not containers. Copies and
 * assignments are deep, even when a value is assigned from inside itself, and repr writes a
 * readable form that tests use to tag failures.
 */
#include "Variant.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(VariantTest, ReadersGiveNeutralValuesForOtherKinds)
{
    // One value and what each reader should give for it. getInt truncates a double toward zero
    // (2.9 gives 2, -2.9 gives -2) and gives 0 for a double outside int's range or for NaN; a
    // string is never read as a number.
    struct Case
    {
        char const* name;
        Variant value;
        Variant::Kind kind;
        std::int32_t asInt;
        double asDouble;
        std::string asString;
        int listSize;
    } const cases[] = {
        {"none", Variant(), Variant::NONE, 0, 0.0, "", 0},
        {"int", Variant(-7), Variant::INT, -7, -7.0, "", 0},
        {"double", Variant(2.9), Variant::DOUBLE, 2, 2.9, "", 0},
        {"negative double", Variant(-2.9), Variant::DOUBLE, -2, -2.9, "", 0},
        {"huge double", Variant(1e12), Variant::DOUBLE, 0, 1e12, "", 0},
        {"NaN", Variant(std::nan("")), Variant::DOUBLE, 0, std::nan(""), "", 0},
        {"string", Variant("42"), Variant::STRING, 0, 0.0, "42", 0},
        {"list", Variant(Variant::List{1, 2}), Variant::LIST, 0, 0.0, "", 2},
        {"dict", Variant(Variant::Dict{{"a", 1}}), Variant::DICT, 0, 0.0, "", 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.value.getKind(), c.kind) << c.name;
        EXPECT_EQ(c.value.getInt(), c.asInt) << c.name;
        // NaN never equals itself, so isnan checks it.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.getDouble())) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(c.value.getDouble(), c.asDouble) << c.name;
        }
        EXPECT_EQ(c.value.getString(), c.asString) << c.name;
        EXPECT_EQ(c.value.getListSize(), c.listSize) << c.name;
        EXPECT_EQ(c.value.isNone(), c.kind == Variant::NONE) << c.name;
        EXPECT_EQ(c.value.isInt(), c.kind == Variant::INT) << c.name;
        EXPECT_EQ(c.value.isDouble(), c.kind == Variant::DOUBLE) << c.name;
        EXPECT_EQ(c.value.isString(), c.kind == Variant::STRING) << c.name;
        EXPECT_EQ(c.value.isList(), c.kind == Variant::LIST) << c.name;
        EXPECT_EQ(c.value.isDict(), c.kind == Variant::DICT) << c.name;
        // getDictEntry on anything but a dictionary gives a none value.
        EXPECT_TRUE(c.value.getDictEntry("a").isNone() || c.kind == Variant::DICT) << c.name;
    }
}

TEST(VariantTest, ListsAndDictionaries)
{
    Variant list(Variant::List{});
    list.addToList(Variant(1));
    list.addToList(Variant("a"));
    EXPECT_EQ(list.getListSize(), 2);
    EXPECT_EQ(list.getListEntry(1).getString(), "a");
    // Indices outside 0 to size - 1 give a none value.
    EXPECT_TRUE(list.getListEntry(-1).isNone());
    EXPECT_TRUE(list.getListEntry(2).isNone());

    Variant number(5);
    // Adding to an int is ignored, so it stays the int 5.
    number.addToList(Variant(1));
    number.addToDict("k", Variant(1));
    EXPECT_TRUE(number.isInt());
    EXPECT_EQ(number.getInt(), 5);

    Variant dict(Variant::Dict{});
    dict.addToDict("k", Variant(1));
    // A second add with the same key replaces the first value.
    dict.addToDict("k", Variant(2));
    EXPECT_EQ(dict.getDictEntry("k").getInt(), 2);
    EXPECT_TRUE(dict.getDictEntry("missing").isNone());
}

TEST(VariantTest, CopiesAreDeep)
{
    Variant original(Variant::Dict{{"list", Variant(Variant::List{1})}});
    Variant copy(original);
    // getDictEntry returns a copy, so the list in copy changes only once it is put back.
    Variant inner = copy.getDictEntry("list");
    inner.addToList(Variant(2));
    copy.addToDict("list", inner);
    EXPECT_EQ(original.getDictEntry("list").getListSize(), 1);
    EXPECT_EQ(copy.getDictEntry("list").getListSize(), 2);

    Variant assigned;
    assigned = original;
    assigned.addToDict("other", Variant(3));
    EXPECT_TRUE(original.getDictEntry("other").isNone());
}

TEST(VariantTest, AssignmentReleasesTheOldContent)
{
    Variant value(Variant::List{1, 2, 3});
    value = 4;
    EXPECT_TRUE(value.isInt());
    // The list is gone once an int is assigned, so the list size reads 0.
    EXPECT_EQ(value.getListSize(), 0);
    value = std::string("text");
    EXPECT_EQ(value.getString(), "text");
    value = 1.5;
    EXPECT_EQ(value.getString(), "");
    value = "again";
    EXPECT_TRUE(value.isString());

    Variant& self = value;
    // Self-assignment must keep the content.
    value = self;
    EXPECT_EQ(value.getString(), "again");

    // Assigning an element of the value's own list to the value.
    Variant nested(Variant::List{Variant(Variant::List{Variant(9)})});
    // The right side is an entry of the list that the assignment replaces; the inner list holding
    // 9 must still come out whole.
    nested = nested.getListEntry(0);
    EXPECT_EQ(nested.getListEntry(0).getInt(), 9);

    value.clear();
    EXPECT_TRUE(value.isNone());
}

TEST(VariantTest, Repr)
{
    EXPECT_EQ(Variant().repr(), "[NONE]");
    EXPECT_EQ(Variant(-3).repr(), "-3");
    EXPECT_EQ(Variant(0.5).repr(), "0.500000");
    EXPECT_EQ(Variant("a").repr(), "\"a\"");
    // Every entry is followed by ", ", the last one too, and dictionary entries come out sorted by
    // key.
    EXPECT_EQ(Variant(Variant::List{Variant(1), Variant("a")}).repr(), "[1, \"a\", ]");
    EXPECT_EQ(Variant(Variant::Dict{{"b", Variant(2)}, {"a", Variant(1)}}).repr(), "{a=1, b=2, }");
}

} // namespace
