#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

namespace Engine {

// The records services keep of what they did (analytics sent, sounds asked, adverts
// requested), for tests and tools, must not grow with a long session: past the limit the
// oldest half goes, so appending stays cheap and the latest entries are always there.
class RecentRecord {
public:
    static constexpr std::size_t kLimit = 4096;

    template <class T>
    static void Append(std::vector<T>& record, T entry, std::size_t limit = kLimit) {
        if (record.size() >= limit) record.erase(record.begin(), record.begin() + std::ptrdiff_t(record.size() / 2));
        record.push_back(std::move(entry));
    }
};

}  // namespace Engine
