// The GPU cache's entries: made once per thing, made again for a new thing at a freed address, let go when gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuCache.h"

using namespace Engine;

namespace {

struct Thing {
    int value = 0;
};

// Stands in for a set of GL objects: what was made and released, in order.
struct FakeEntry {
    std::weak_ptr<Thing> source;
    int id = 0;
    std::vector<std::string>* log = nullptr;
    void Release() { log->push_back("release " + std::to_string(id)); }
};

struct CacheLog {
    std::vector<std::string> log;
    int made = 0;
    auto Maker() {
        return [this](FakeEntry& e) {
            e.id = ++made;
            e.log = &log;
            log.push_back("make " + std::to_string(e.id));
        };
    }
};

// Owners that never free the storage, so a later owner can hold the same address.
std::shared_ptr<Thing> Own(Thing& storage) { return std::shared_ptr<Thing>(&storage, [](Thing*) {}); }

TEST(GpuCacheTest, OneEntryPerThingAndAFreshOneWhenTheAddressIsReused) {
    Thing a, b;
    CacheLog c;
    GpuCache<Thing, FakeEntry> cache;
    auto first = Own(a);
    const int id = cache.For(first, c.Maker()).id;
    EXPECT_EQ(cache.For(first, c.Maker()).id, id);   // seen before: not made again
    auto other = Own(b);
    EXPECT_NE(cache.For(other, c.Maker()).id, id);
    first.reset();
    auto second = Own(a);   // another thing where the first one was
    EXPECT_EQ(cache.For(second, c.Maker()).id, 3);
    EXPECT_EQ(c.log, (std::vector<std::string>{"make 1", "make 2", "release 1", "make 3"}));
}

TEST(GpuCacheTest, PruneLetsGoOfTheGoneOnlyAndReleaseAllOfEveryOne) {
    Thing a, b;
    CacheLog c;
    GpuCache<Thing, FakeEntry> cache;
    auto kept = Own(a);
    auto gone = Own(b);
    cache.For(kept, c.Maker());
    cache.For(gone, c.Maker());
    gone.reset();
    cache.Prune();
    EXPECT_EQ(c.log, (std::vector<std::string>{"make 1", "make 2", "release 2"}));
    cache.Prune();   // nothing more to let go
    EXPECT_EQ(c.log.size(), 3u);
    EXPECT_EQ(cache.For(kept, c.Maker()).id, 1);
    cache.ReleaseAll();
    EXPECT_EQ(c.log.back(), "release 1");
    EXPECT_EQ(c.log.size(), 4u);
}

}  // namespace
