/*
 * Keeps a list of sounds and works out one gain for each from its own volume, its fade, the track
 * settings and the ducking of music, then passes changes to a backend by voice number. After each
 * update the frame hook advances the backend, moves fades and ducking, and drops one-shots that
 * have ended. A sound's own pause and stop are kept apart from a hold by its track, so releasing a
 * track wakes only the sounds that should be heard.
 */
#include "engine/audio/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {

const char* ToString(SoundTrack track) { return track == SoundTrack::Music ? "music" : "master"; }

SoundManager::SoundManager(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<NullSoundBackend>()) {
    // The backend advances first so that Reap judges endings by this frame's time. The hook
    // captures this, so the destructor removes it before anything else.
    hook_ = runtime_.AddHook(FramePhase::AfterUpdate, [this] {
        backend_->Advance(runtime_.DeltaTime());
        Step(runtime_.DeltaTime());
        Reap();
    });
}

SoundManager::~SoundManager() {
    runtime_.RemoveHook(hook_);
    for (auto& s : sounds_) backend_->Release(s.voice);
}

void SoundManager::SetBackend(std::unique_ptr<SoundBackend> backend) {
    if (!backend) backend = std::make_unique<NullSoundBackend>();
    for (auto& s : sounds_) backend_->Release(s.voice);
    backend_ = std::move(backend);
    // Sounds carry on in the new backend from their start (only loops matter here: the
    // backend is chosen before anything plays).
    for (auto& s : sounds_) {
        s.gain = GainFor(s);
        backend_->Start(s.voice, s.clip, s.gain, s.options.pitch, s.options.loop);
        // Start sets a voice running, so a sound that should be silent has to be paused again
        // here.
        if (s.paused || s.stopped || TrackHolds(s)) backend_->Pause(s.voice);
    }
}

float SoundManager::GainFor(const Sound& s) const {
    if (master_.muted) return 0.f;
    float g = std::clamp(s.options.volume, 0.f, 1.f) * s.fade * master_.volume;
    if (s.options.track == SoundTrack::Music) {
        if (music_.muted) return 0.f;
        g *= music_.volume * duck_;
    }
    return g;
}

bool SoundManager::TrackHolds(const Sound& s) const {
    return master_.paused || (s.options.track == SoundTrack::Music && music_.paused);
}

int SoundManager::Play(const AudioClipPtr& clip, const PlayOptions& options) {
    if (!clip) return 0;
    // Releasing the earlier holder keeps a non-empty id unique, which FindId relies on by
    // returning the first match.
    if (!options.id.empty()) Free(options.id);
    Sound s;
    s.voice = nextVoice_++;
    s.clip = clip;
    s.options = options;
    if (options.fadeIn > 0.f) {
        s.fade = 0.f;
        // Fade steps are per second: a fadeIn of 2 gives 0.5. The fade is zeroed before GainFor so
        // the voice starts silent.
        s.fadeStep = 1.f / options.fadeIn;
    }
    s.gain = GainFor(s);
    backend_->Start(s.voice, clip, s.gain, options.pitch, options.loop);
    if (TrackHolds(s)) {
        backend_->Pause(s.voice);
        s.heldByTrack = true;
    }
    sounds_.push_back(std::move(s));
    return sounds_.back().voice;
}

int SoundManager::PlayVaried(const AudioClipPtr& clip, const PlayOptions& options, const Variation& variation) {
    PlayOptions varied = options;
    // With semitones 2, a draw of 0.75 raises the pitch by one semitone, a factor of about 1.059.
    // Volume is only ever lowered: variation 0.2 with a draw of 0.5 gives 0.9 of it.
    varied.pitch *= std::pow(2.f, (NextRandom() * 2.f - 1.f) * variation.semitones / 12.f);
    varied.volume *= 1.f - NextRandom() * std::clamp(variation.volume, 0.f, 1.f);
    return Play(clip, varied);
}

float SoundManager::NextRandom() {
    // xorshift32: cheap, and the same sequence on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The 24 bits left fit a float exactly, so the result stays below 1.
    return float(random_ >> 8) / float(1u << 24);
}

void SoundManager::ChangeVolume(const std::string& id, float volume) {
    Sound* s = FindId(id);
    if (!s) return;
    s->options.volume = std::clamp(volume, 0.f, 1.f);
    const float g = GainFor(*s);
    if (g != s->gain) {
        s->gain = g;
        backend_->SetGain(s->voice, g);
    }
}

void SoundManager::ChangePitch(const std::string& id, float pitch) {
    Sound* s = FindId(id);
    // Written as a negated comparison so that NaN is turned away as well as zero and negatives.
    if (!s || !(pitch > 0.f) || pitch == s->options.pitch) return;
    s->options.pitch = pitch;
    backend_->SetPitch(s->voice, pitch);
}

void SoundManager::FadeOut(const std::string& id, float seconds) {
    Sound* s = FindId(id);
    if (!s) return;
    // Giving up the id first lets a new sound take it without cutting this one off; calls by id no
    // longer reach the fading sound.
    s->options.id.clear();
    // Step does not move the fade of a paused or stopped sound, so waiting for silence would keep
    // it forever.
    if (seconds <= 0.f || s->paused || s->stopped) {
        backend_->Release(s->voice);
        sounds_.erase(sounds_.begin() + (s - sounds_.data()));
        return;
    }
    // The rate is for a fade from full level; a sound only half faded in is silent in half the
    // time.
    s->fadeStep = -1.f / seconds;
    s->releaseAtSilence = true;
}

bool SoundManager::Ducks(const Sound& s) const {
    return s.options.ducksMusic && s.options.track != SoundTrack::Music && !s.paused && !s.stopped &&
           !s.heldByTrack && s.options.volume * s.fade > 0.01f;
}

void SoundManager::Step(float dt) {
    bool changed = false;
    bool ducked = false;
    for (auto& s : sounds_) {
        if (s.fadeStep != 0.f && !s.paused && !s.stopped && !s.heldByTrack) {
            // The clamp lands exactly on 0 or 1, which makes the equality tests here and in the
            // release below reliable.
            s.fade = std::clamp(s.fade + s.fadeStep * dt, 0.f, 1.f);
            if (s.fade == 0.f || s.fade == 1.f) s.fadeStep = 0.f;
            changed = true;
        }
        ducked = ducked || Ducks(s);
    }
    const float target = ducked ? std::clamp(ducking_.level, 0.f, 1.f) : 1.f;
    if (duck_ != target) {
        const float seconds = target < duck_ ? ducking_.attackSeconds : ducking_.releaseSeconds;
        // The step is scaled by the depth of the duck: level 0.4, attack 0.3 s and dt 0.1 s give
        // 0.2, so the music goes 1, 0.8, 0.6, 0.4. With no time set, a step of 1 covers the whole
        // range at once.
        const float step = seconds > 0.f ? dt * (1.f - std::clamp(ducking_.level, 0.f, 1.f)) / seconds : 1.f;
        duck_ = duck_ > target ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
        changed = true;
    }
    if (changed) Refresh();
    ReleaseWhere([](const Sound& s) { return s.releaseAtSilence && s.fade == 0.f; });
}

// Unnamed sounds are never found. The pointer leads into sounds_, so adding or erasing a sound can
// invalidate it.
SoundManager::Sound* SoundManager::FindId(const std::string& id) {
    if (id.empty()) return nullptr;
    for (auto& s : sounds_)
        if (s.options.id == id) return &s;
    return nullptr;
}
const SoundManager::Sound* SoundManager::FindId(const std::string& id) const {
    return const_cast<SoundManager*>(this)->FindId(id);
}

void SoundManager::Pause(const std::string& id) {
    Sound* s = FindId(id);
    if (!s || s->paused || s->stopped) return;
    s->paused = true;
    // A held voice is already paused in the backend; the flag alone makes Refresh leave it silent
    // when the track is released.
    if (!s->heldByTrack) backend_->Pause(s->voice);
}

void SoundManager::Resume(const std::string& id) {
    Sound* s = FindId(id);
    if (!s) return;
    if (!s->paused && !s->stopped) return;
    s->paused = false;
    s->stopped = false;
    // While the track is held only the flags change; Refresh resumes the voice once the hold ends.
    if (TrackHolds(*s)) {
        s->heldByTrack = true;
        return;
    }
    backend_->Resume(s->voice);
}

// The sound stays in the list, and Reap passes over it, so Resume can play it again.
void SoundManager::Stop(const std::string& id) {
    Sound* s = FindId(id);
    if (!s || s->stopped) return;
    s->stopped = true;
    s->paused = false;
    backend_->Stop(s->voice);
}

void SoundManager::Free(const std::string& id) {
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](const Sound& s) { return !id.empty() && s.options.id == id; });
    if (it == sounds_.end()) return;
    backend_->Release(it->voice);
    sounds_.erase(it);
}

bool SoundManager::Has(const std::string& id) const { return FindId(id) != nullptr; }

bool SoundManager::IsPlaying(const std::string& id) const {
    const Sound* s = FindId(id);
    // Only pausing and stopping count here: a muted or fully faded sound still reports as playing.
    return s && !s->paused && !s->stopped && !TrackHolds(*s);
}

AudioClipPtr SoundManager::ClipOf(const std::string& id) const {
    const Sound* s = FindId(id);
    return s ? s->clip : nullptr;
}

float SoundManager::VolumeOf(const std::string& id) const {
    const Sound* s = FindId(id);
    return s ? s->options.volume : -1.f;
}

float SoundManager::PitchOf(const std::string& id) const {
    const Sound* s = FindId(id);
    return s ? s->options.pitch : -1.f;
}

void SoundManager::Mute(SoundTrack track) {
    Track(track).muted = true;
    Refresh();
}

// The given volume replaces the one the track had before it was muted.
void SoundManager::Unmute(SoundTrack track, float volume) {
    Track(track).muted = false;
    Track(track).volume = std::clamp(volume, 0.f, 1.f);
    Refresh();
}

bool SoundManager::IsMuted(SoundTrack track) const { return Track(track).muted; }

void SoundManager::SetVolume(SoundTrack track, float volume) {
    Track(track).volume = std::clamp(volume, 0.f, 1.f);
    Refresh();
}

float SoundManager::Volume(SoundTrack track) const { return Track(track).volume; }

void SoundManager::PauseTrack(SoundTrack track) {
    Track(track).paused = true;
    Refresh();
}

void SoundManager::PlayTrack(SoundTrack track) {
    Track(track).paused = false;
    Refresh();
}

bool SoundManager::IsTrackPaused(SoundTrack track) const { return Track(track).paused; }

// Brings the backend in line with the current settings, sending only differences. The hold flag
// follows the track even for paused or stopped sounds, but their voices are left alone.
void SoundManager::Refresh() {
    for (auto& s : sounds_) {
        const float g = GainFor(s);
        if (g != s.gain) {
            s.gain = g;
            backend_->SetGain(s.voice, g);
        }
        const bool hold = TrackHolds(s);
        if (hold && !s.heldByTrack) {
            s.heldByTrack = true;
            if (!s.paused && !s.stopped) backend_->Pause(s.voice);
        } else if (!hold && s.heldByTrack) {
            s.heldByTrack = false;
            if (!s.paused && !s.stopped) backend_->Resume(s.voice);
        }
    }
}

void SoundManager::Reap() {
    ReleaseWhere([this](const Sound& s) {
        return !s.options.loop && !s.paused && !s.stopped && !s.heldByTrack && backend_->Finished(s.voice);
    });
}

// Kept sounds slide down over released ones: if B of A, B, C, D is done, C and D each move one
// place and the last slot is erased. The test must not change sounds_ while this walks it.
void SoundManager::ReleaseWhere(const std::function<bool(const Sound&)>& done) {
    // One pass that keeps the others in order: a frame that ends many sounds (a stitch each)
    // costs the same per sound as one that ends a single sound.
    auto kept = sounds_.begin();
    for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
        if (done(*it)) {
            backend_->Release(it->voice);
        } else {
            // The check avoids moving a sound onto itself before the first release.
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
    }
    sounds_.erase(kept, sounds_.end());
}

// The paused flag is the sound's own; a hold by its track does not show.
std::vector<SoundManager::SoundInfo> SoundManager::Sounds() const {
    std::vector<SoundInfo> out;
    for (const auto& s : sounds_)
        out.push_back({s.voice, s.clip ? s.clip->name : std::string(), s.options, s.paused, s.stopped});
    return out;
}

// Gives the gain last worked out for the backend, with fade, tracks and ducking included, or -1
// once the voice is gone.
float SoundManager::GainOf(int voice) const {
    for (const auto& s : sounds_)
        if (s.voice == voice) return s.gain;
    return -1.f;
}

}  // namespace Engine
