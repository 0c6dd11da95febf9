/*
 * Checks how a growable array's capacity follows its size as elements are added, removed and
 * resized, and that elements which own something are neither lost nor leaked when the storage
 * moves.
 */
#include "platform/growable_array.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

TEST(GrowableArray, GrowsToSixteenThenDoubles)
{
    CGrowableArray<int> a;
    EXPECT_EQ(a.GetCapacity(), 0);
    a.Add(1);
    EXPECT_EQ(a.GetCapacity(), 16);
    // The 17th element no longer fits in 16, so the capacity doubles to 32.
    for (int i = 2; i <= 17; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 32);
    EXPECT_EQ(a.GetSize(), 17);

    // A request above twice the capacity is taken as it is.
    EXPECT_EQ(a.SetSizeInternal(100), S_OK);
    EXPECT_EQ(a.GetCapacity(), 100);
    EXPECT_EQ(a.SetSizeInternal(50), S_OK);
    EXPECT_EQ(a.GetCapacity(), 100) << "never shrinks but to nothing";

    CGrowableArray<int> b;
    EXPECT_EQ(b.SetSizeInternal(40), S_OK);
    EXPECT_EQ(b.GetCapacity(), 40);
}

TEST(GrowableArray, RemoveShiftsDownAndSizeZeroFreesStorage)
{
    CGrowableArray<std::string> a;
    for (const char* s : {"a", "b", "c", "d"})
        a.Add(s);
    EXPECT_EQ(a.Remove(1), S_OK);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[1], "c");
    EXPECT_EQ(a[2], "d");
    // Three elements are left, so index 3 is one past the end.
    EXPECT_EQ(a.Remove(3), E_INVALIDARG);
    EXPECT_EQ(a.Remove(-1), E_INVALIDARG);

    EXPECT_EQ(a.SetSizeInternal(0), S_OK);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);

    a.Add("again");
    a.RemoveAll();
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(GrowableArray, KeepsOwningElementsIntactAcrossGrowth)
{
    CGrowableArray<std::shared_ptr<int>> a;
    auto first = std::make_shared<int>(7);
    a.Add(first);
    for (int i = 0; i < 40; ++i)
        a.Add(std::make_shared<int>(i));
    EXPECT_EQ(*a[0], 7);
    // One count is the local and one the array's element. The 41 elements have outgrown the
    // storage twice, so a copy left behind in an old block would show here.
    EXPECT_EQ(first.use_count(), 2);
    a.RemoveAll();
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(a.SetSizeInternal(-1), E_INVALIDARG);
}

} // namespace
