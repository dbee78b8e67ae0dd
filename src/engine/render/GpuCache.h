// GL objects kept for CPU-side things by their address, each let go when its thing is gone.
#pragma once
#include <memory>
#include <unordered_map>

namespace Engine {

// Entry: a GL object set with `std::weak_ptr<Source> source` and Release() (deletes its GL
// objects). An address freed and used again by another Source gets a fresh entry.
template <class Source, class Entry>
class GpuCache {
public:
    // The entry for source; a new one is made by make(entry) once its source is set.
    template <class Make>
    Entry& For(const std::shared_ptr<Source>& source, Make&& make) {
        auto& slot = entries_[source.get()];
        if (slot && slot->source.lock() != source) {
            slot->Release();
            slot.reset();
        }
        if (!slot) {
            slot = std::make_unique<Entry>();
            slot->source = source;
            make(*slot);
        }
        return *slot;
    }

    // Lets go of the entries whose source is gone.
    void Prune() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second->source.expired()) {
                it->second->Release();
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Deletes every entry's GL objects (the context is about to go with the renderer).
    void ReleaseAll() {
        for (auto& [_, entry] : entries_) entry->Release();
    }

private:
    std::unordered_map<const Source*, std::unique_ptr<Entry>> entries_;
};

}  // namespace Engine
