/*
 * Imitates playback with a clock per voice: Start stores the clip's length, Advance adds scaled
 * frame time while the voice runs, and Finished compares the two. Commands are recorded even when
 * their voice number is unknown.
 */
#include "engine/audio/SoundBackend.h"
#include "engine/core/RecentRecord.h"

#include <algorithm>

namespace Engine {

NullSoundBackend::Voice* NullSoundBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}
const NullSoundBackend::Voice* NullSoundBackend::Find(int voice) const {
    return const_cast<NullSoundBackend*>(this)->Find(voice);
}

void NullSoundBackend::Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) {
    // The floor keeps the clock moving, since at pitch 0 a one-shot would never end; the record
    // below keeps the pitch as it was asked for.
    voices_[voice] = {clip ? clip->Seconds() : 0.0, 0.0, std::max(0.01f, pitch), loop, true};
    RecentRecord::Append(calls_, Call{"start", voice, clip ? clip->name : std::string(), gain, loop, pitch});
}

void NullSoundBackend::SetGain(int voice, float gain) {
    RecentRecord::Append(calls_, Call{"gain", voice, {}, gain, false});
}

void NullSoundBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = std::max(0.01f, pitch);
    RecentRecord::Append(calls_, Call{"pitch", voice, {}, 0.f, false, pitch});
}

void NullSoundBackend::Pause(int voice) {
    if (Voice* v = Find(voice)) v->running = false;
    RecentRecord::Append(calls_, Call{"pause", voice, {}, 0.f, false});
}

void NullSoundBackend::Resume(int voice) {
    if (Voice* v = Find(voice)) v->running = true;
    RecentRecord::Append(calls_, Call{"resume", voice, {}, 0.f, false});
}

void NullSoundBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) {
        v->running = false;
        v->played = 0.0;
    }
    RecentRecord::Append(calls_, Call{"stop", voice, {}, 0.f, false});
}

void NullSoundBackend::Release(int voice) {
    voices_.erase(voice);
    RecentRecord::Append(calls_, Call{"release", voice, {}, 0.f, false});
}

void NullSoundBackend::Advance(float dt) {
    // A 1 s clip at pitch 2 is through after 0.5 s of frames.
    for (auto& [id, v] : voices_)
        if (v.running) v.played += double(dt) * v.pitch;
}

bool NullSoundBackend::Finished(int voice) const {
    const Voice* v = Find(voice);
    // An unknown voice is not finished, while an empty clip is at once unless it loops; the margin
    // absorbs rounding in the summed steps.
    return v && !v->loop && v->played >= v->length - 1e-6;
}

}  // namespace Engine
