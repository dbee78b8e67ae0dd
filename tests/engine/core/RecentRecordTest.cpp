/*
 * Appends 100000 rising numbers to a record limited to 100, checking its size and newest entry
 * after each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RecentRecord.h"

using Engine::RecentRecord;

TEST(RecentRecordTest, ALongRecordKeepsTheLatestEntriesWithinItsLimit) {
    std::vector<int> record;
    for (int i = 0; i < 100000; ++i) {
        RecentRecord::Append(record, i, 100);
        ASSERT_LE(record.size(), 100u);
        ASSERT_EQ(record.back(), i);
    }
    // Old entries may go in bulk, but half the limit must remain.
    EXPECT_GE(record.size(), 50u);
    for (size_t i = 1; i < record.size(); ++i) EXPECT_EQ(record[i], record[i - 1] + 1);   // in order, none lost between
}
