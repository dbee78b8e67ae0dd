#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace Engine {

// What actually makes noise. The sound manager decides gains and states; a backend only
// carries them out for numbered voices.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;   // playback rate, 1 = as recorded
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;      // halts and rewinds; the voice may be started again by Resume
    virtual void Release(int voice) = 0;   // the voice is gone
    // A non-looping voice that played to its end. dt is the frame's time step.
    virtual void Advance(float dt) = 0;
    virtual bool Finished(int voice) const = 0;
    virtual bool Audible() const = 0;      // false for the silent backends
};

// No device at all: records what was asked and keeps time so one-shot sounds end
// after their clip's length. Headless runs and tests use it.
class NullSoundBackend : public SoundBackend {
public:
    struct Call {
        std::string op;      // "start", "gain", "pitch", "pause", "resume", "stop", "release"
        int voice = 0;
        std::string clip;    // for "start"
        float gain = 0.f;    // for "start" and "gain"
        bool loop = false;   // for "start"
        float pitch = 1.f;   // for "start" and "pitch"
    };

    void Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void Release(int voice) override;
    void Advance(float dt) override;
    bool Finished(int voice) const override;
    bool Audible() const override { return false; }

    // The latest calls (RecentRecord keeps a long session's record bounded).
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    struct Voice {
        double length;   // seconds of one pass at pitch 1 (0 for an empty clip)
        double played = 0.0;
        float pitch = 1.f;
        bool loop;
        bool running = true;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::unordered_map<int, Voice> voices_;   // by voice number: each call finds its voice at once
    std::vector<Call> calls_;
};

// OpenAL output. A WAV clip is uploaded once as a buffer; an Ogg Vorbis clip streams, each
// voice decoding a few blocks ahead as frames pass. When no device can be opened it logs
// one line and goes on silently (as the null backend does).
class OpenAlSoundBackend : public SoundBackend {
public:
    // deviceName: a specific device, or nullptr for the default one.
    explicit OpenAlSoundBackend(const char* deviceName = nullptr);
    ~OpenAlSoundBackend() override;
    OpenAlSoundBackend(const OpenAlSoundBackend&) = delete;
    OpenAlSoundBackend& operator=(const OpenAlSoundBackend&) = delete;

    void Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void Release(int voice) override;
    void Advance(float dt) override;
    bool Finished(int voice) const override;
    bool Audible() const override { return device_ != nullptr; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    void* device_ = nullptr;
    NullSoundBackend silent_;   // used when there is no device
};

}  // namespace Engine
