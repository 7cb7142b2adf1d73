#include <gtest/gtest.h>

#include "platform/random.h"

namespace qorvel {
namespace {

// The runtime library's sequence: seed 1 gives 346, 130, 10982 as its first draws.
TEST(Random, DrawsTheRuntimeLibrarySequence) {
    Random r;
    r.Seed(1);
    EXPECT_EQ(r.Next(), 346);
    EXPECT_EQ(r.Next(), 130);
    EXPECT_EQ(r.Next(), 10982);
    r.Seed(1);
    EXPECT_EQ(r.Below(1000), 346 * 1000 / 32768);
    EXPECT_EQ(r.Below(0), 0);
}

}  // namespace
}  // namespace qorvel
