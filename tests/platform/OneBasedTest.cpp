// One-based arrays: elements 1..N in order, and an index outside is a subscript fault whichever
// way it is reached, never a read or write past the array.

#include "platform/OneBased.h"

#include "support/TarvikTest.h"

TEST(OneBased, ElementIIsTheIthInOrder) {
    OneBased<int, 3> a;
    a(1) = 10;
    a(3) = 30;
    EXPECT_EQ(a.v, (std::array<int, 3>{{10, 0, 30}}));
    const OneBased<int, 3>& c = a;
    EXPECT_EQ(c(3), 30);
    EXPECT_EQ((OneBased<int, 3>::size()), 3);
}

TEST(OneBased, AnIndexOutsideIsASubscriptFault) {
    for (int i : {-1, 0, 5, 6, 1 << 20}) {
        SCOPED_TRACE(i);
        OneBased<int, 4> a;
        const OneBased<int, 4>& c = a;
        EXPECT_EQ(faultNumberOf([&] { a(i) = 1; }), platform::errSubscript);
        EXPECT_EQ(faultNumberOf([&] { (void)c(i); }), platform::errSubscript);
        EXPECT_EQ(a.v, (std::array<int, 4>()));  // nothing written anywhere
    }
    for (int i : {1, 4}) {
        OneBased<int, 4> a;
        EXPECT_EQ(faultNumberOf([&] { a(i) = 1; }), 0) << i;
    }
}
