#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/audio/SoundBackend.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Every sound plays on a track. Music plays through its own track and the master one;
// everything else through master only, so muting master silences everything.
enum class SoundTrack { Master, Music };

const char* ToString(SoundTrack track);

// How one sound plays. A non-empty identifier names the playing sound for Pause/Resume/
// Stop/Free; playing another sound with an identifier in use frees the older one first.
struct PlayOptions {
    SoundTrack track = SoundTrack::Master;
    float volume = 1.f;   // 0..1, times the track volumes
    bool loop = false;
    std::string id;
    float pitch = 1.f;      // playback rate
    bool ducksMusic = false;   // while it plays audibly, the music track ducks under it
    float fadeIn = 0.f;     // seconds from silence to its volume
};

// Random spread for one-shot accents, so a sound repeated fast never repeats exactly.
struct Variation {
    float semitones = 0.f;   // pitch within +-semitones
    float volume = 0.f;      // volume scaled by 1 - [0, volume)
};

// How the music gives way to sounds that duck it.
struct Ducking {
    float level = 0.6f;          // music gain factor while ducked
    float attackSeconds = 0.12f;
    float releaseSeconds = 0.8f;
};

// The game's sound manager: tracks (mute, volume, pause/play) and sounds by identifier.
// A runtime service; its backend is chosen by the app (null until told otherwise).
// One-shot sounds are released when they have played to the end.
class SoundManager {
public:
    explicit SoundManager(Runtime& runtime);
    ~SoundManager();
    static SoundManager& Of(Runtime& runtime) { return runtime.Service<SoundManager>(); }

    void SetBackend(std::unique_ptr<SoundBackend> backend);
    SoundBackend& Backend() { return *backend_; }
    // The backend when it is the null one (tests read its record), else nullptr.
    NullSoundBackend* NullBackend() { return dynamic_cast<NullSoundBackend*>(backend_.get()); }

    // Starts the clip; returns the voice number (0 when the clip is empty).
    int Play(const AudioClipPtr& clip, const PlayOptions& options);
    // Starts it with pitch and volume drawn within the variation (accents, one-shots).
    int PlayVaried(const AudioClipPtr& clip, const PlayOptions& options, const Variation& variation);
    void Seed(std::uint32_t seed) { random_ = seed ? seed : 1u; }   // for repeatable tests

    // Live changes of a playing sound (a tool's sound following the hand); unknown ids are ignored.
    void ChangeVolume(const std::string& id, float volume);   // 0..1, as PlayOptions::volume
    void ChangePitch(const std::string& id, float pitch);
    // The sound gives up its identifier at once (a new one may take it), fades to silence
    // over `seconds` and is then released: one piece of music handing over to the next.
    void FadeOut(const std::string& id, float seconds);

    // Control of the sound with this identifier; unknown identifiers are ignored.
    void Pause(const std::string& id);
    void Resume(const std::string& id);   // also restarts a stopped sound from its start
    void Stop(const std::string& id);
    void Free(const std::string& id);     // stop and forget
    bool Has(const std::string& id) const;
    bool IsPlaying(const std::string& id) const;   // started, not paused, stopped or ended
    AudioClipPtr ClipOf(const std::string& id) const;   // the clip it plays, null if none
    float VolumeOf(const std::string& id) const;        // its volume option now, -1 if none
    float PitchOf(const std::string& id) const;         // its pitch now, -1 if none

    // Tracks.
    void Mute(SoundTrack track);
    void Unmute(SoundTrack track, float volume = 1.f);   // also sets the track volume
    bool IsMuted(SoundTrack track) const;
    void SetVolume(SoundTrack track, float volume);
    float Volume(SoundTrack track) const;
    void PauseTrack(SoundTrack track);   // pauses every sound on it (master: every sound)
    void PlayTrack(SoundTrack track);    // lets them go on
    bool IsTrackPaused(SoundTrack track) const;
    void SetDucking(const Ducking& ducking) { ducking_ = ducking; }
    float MusicDuck() const { return duck_; }   // 1 = not ducked, down to Ducking::level

    // What is alive now, in start order (tests, debugging).
    struct SoundInfo {
        int voice;
        std::string clip;
        PlayOptions options;
        bool paused;
        bool stopped;
    };
    std::vector<SoundInfo> Sounds() const;
    // The gain the backend was last given for a voice (volume x tracks x mutes), -1 if unknown.
    float GainOf(int voice) const;

private:
    struct TrackState {
        float volume = 1.f;
        bool muted = false;
        bool paused = false;
    };
    struct Sound {
        int voice;
        AudioClipPtr clip;
        PlayOptions options;
        bool paused = false;    // by Pause(id)
        bool stopped = false;   // by Stop(id)
        bool heldByTrack = false;
        float gain = 0.f;
        float fade = 1.f;         // 0..1 envelope of fades in and out
        float fadeStep = 0.f;     // change of fade per second (<0 fading out)
        bool releaseAtSilence = false;
    };
    TrackState& Track(SoundTrack t) { return t == SoundTrack::Music ? music_ : master_; }
    const TrackState& Track(SoundTrack t) const { return t == SoundTrack::Music ? music_ : master_; }
    float GainFor(const Sound& s) const;
    bool TrackHolds(const Sound& s) const;
    void Refresh();   // pushes gains and track pauses to the backend
    Sound* FindId(const std::string& id);
    const Sound* FindId(const std::string& id) const;
    void Reap();
    void ReleaseWhere(const std::function<bool(const Sound&)>& done);   // releases and forgets those sounds
    void Step(float dt);   // fades and ducking
    bool Ducks(const Sound& s) const;
    float NextRandom();    // 0..1

    Runtime& runtime_;
    std::unique_ptr<SoundBackend> backend_;
    TrackState master_, music_;
    std::vector<Sound> sounds_;
    int nextVoice_ = 1;
    Ducking ducking_;
    float duck_ = 1.f;
    std::uint32_t random_ = 0x9e3779b9u;
    Runtime::HookId hook_;
};

}  // namespace Engine
