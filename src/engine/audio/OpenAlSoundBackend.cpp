#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdio>
#include <map>
#include <unordered_map>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/SoundBackend.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// A streamed voice keeps this many blocks queued: about 0.7 s at 48 kHz, so a slow frame
// (a scene load) does not run it dry.
constexpr int kStreamBlocks = 4;

// While a device is opened, the sound library and the system's audio layer below it print
// their own lines about every driver they try; on a machine without a sound card that is a
// screen of errors before the game's one line says it plays silently. They go to /dev/null
// then, unless the developers' debug lines are asked for.
class QuietStderr {
public:
    QuietStderr() {
#if !defined(__EMSCRIPTEN__)
        if (Log::PrintLevel() <= LogLevel::Debug) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, STDERR_FILENO) < 0) Restore();
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore() {
#if !defined(__EMSCRIPTEN__)
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
#endif
    }
    [[maybe_unused]] int saved_ = -1;   // stderr while it points at /dev/null (not in the browser)
};
}  // namespace

struct OpenAlSoundBackend::Impl {
    ALCcontext* context = nullptr;
    struct Buffer {
        // Weak, so the cache does not keep a clip alive and can tell when the clip behind an
        // address has gone.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    // An Ogg clip decoding as it plays into a ring of queued buffers.
    struct Stream {
        std::unique_ptr<VorbisStream> pcm;
        std::array<ALuint, kStreamBlocks> buffers{};
    };
    struct Voice {
        ALuint source = 0;
        bool stopped = false;   // stopped by us: not "finished"
        bool paused = false;
        std::unique_ptr<Stream> stream;
    };
    std::map<const AudioClip*, Buffer> buffers;
    // Clips the decoder could not open: said once, then they play nothing.
    std::vector<std::weak_ptr<AudioClip>> unplayable;
    bool Unplayable(const AudioClipPtr& clip) const {
        for (const auto& w : unplayable)
            if (w.lock() == clip) return true;
        return false;
    }
    std::unordered_map<int, Voice> voices;   // by voice number: each call finds its voice at once

    // Returns the buffer shared by all voices of this clip, uploading the samples on first use.
    // The cache is keyed by address, so a hit counts only while the weak pointer is alive;
    // otherwise a new clip at a reused address would play the old clip's sound.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (!it->second.clip.expired()) return it->second.id;
            alDeleteBuffers(1, &it->second.id);   // a new clip at an old address
            buffers.erase(it);
        }
        ALuint id = 0;
        alGenBuffers(1, &id);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(id, format, clip->samples.data(), ALsizei(clip->samples.size() * sizeof(std::int16_t)),
                     clip->sampleRate);
        buffers[clip.get()] = {clip, id};
        return id;
    }
    Voice* Find(int voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(int voice) const {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Decodes one block into buffer; false when the stream has nothing more.
    static bool FillBlock(Stream& s, ALuint buffer) {
        const std::vector<std::int16_t>& block = s.pcm->NextBlock();
        if (block.empty()) return false;
        alBufferData(buffer, s.pcm->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, block.data(),
                     ALsizei(block.size() * sizeof(std::int16_t)), s.pcm->SampleRate());
        return true;
    }
    // Queues every buffer afresh from the decoder's position.
    static void Prime(Voice& v) {
        Stream& s = *v.stream;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        for (ALuint b : s.buffers)
            if (FillBlock(s, b)) alSourceQueueBuffers(v.source, 1, &b);
    }
    // Refills what the source has played; restarts a source that ran dry before the end.
    static void Feed(Voice& v) {
        Stream& s = *v.stream;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(v.source, 1, &b);
            if (FillBlock(s, b)) alSourceQueueBuffers(v.source, 1, &b);
        }
        ALint state = AL_STOPPED, queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0 && !v.paused && !v.stopped) alSourcePlay(v.source);
    }
};

OpenAlSoundBackend::OpenAlSoundBackend(const char* deviceName) : impl_(std::make_unique<Impl>()) {
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(deviceName);
        if (device) {
            impl_->context = alcCreateContext(device, nullptr);
            if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
                if (impl_->context) alcDestroyContext(impl_->context);
                impl_->context = nullptr;
                alcCloseDevice(device);
                device = nullptr;
            }
        }
    }
    device_ = device;
    if (!device_) Log::Warning("sound: no audio device could be opened; playing silently");
}

OpenAlSoundBackend::~OpenAlSoundBackend() {
    if (!device_) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context is then released before it is destroyed, and the device is closed
    // last.
    for (auto& [id, v] : impl_->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
        if (v.stream) alDeleteBuffers(kStreamBlocks, v.stream->buffers.data());
    }
    for (auto& [key, buf] : impl_->buffers) alDeleteBuffers(1, &buf.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlSoundBackend::Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) {
    if (!device_) return silent_.Start(voice, clip, gain, pitch, loop);
    if (!clip || (clip->samples.empty() && !clip->vorbis)) return;
    std::unique_ptr<Impl::Stream> stream;
    if (clip->vorbis) {
        if (impl_->Unplayable(clip)) return;
        stream = std::make_unique<Impl::Stream>();
        try {
            stream->pcm = std::make_unique<VorbisStream>(clip->vorbis, loop);
        } catch (const std::runtime_error& e) {
            Log::Warning("sound: " + clip->name + " cannot be played, it stays silent: " + e.what());
            impl_->unplayable.push_back(clip);
            return;
        }
    }
    ALuint src = 0;
    alGetError();   // start from a clean error state
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return;   // out of sources: this sound stays silent
    Impl::Voice v;
    v.source = src;
    alSourcef(src, AL_GAIN, gain);
    alSourcef(src, AL_PITCH, pitch);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);   // no 3D placement: flat game sounds
    if (stream) {
        alGenBuffers(kStreamBlocks, stream->buffers.data());
        alSourcei(src, AL_LOOPING, AL_FALSE);   // the stream loops itself
        v.stream = std::move(stream);
        Impl::Prime(v);
    } else {
        alSourcei(src, AL_BUFFER, ALint(impl_->BufferFor(clip)));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    alSourcePlay(src);
    impl_->voices[voice] = std::move(v);
}

void OpenAlSoundBackend::SetGain(int voice, float gain) {
    if (!device_) return silent_.SetGain(voice, gain);
    if (Impl::Voice* v = impl_->Find(voice)) alSourcef(v->source, AL_GAIN, gain);
}

void OpenAlSoundBackend::SetPitch(int voice, float pitch) {
    if (!device_) return silent_.SetPitch(voice, pitch);
    if (Impl::Voice* v = impl_->Find(voice)) alSourcef(v->source, AL_PITCH, pitch);
}

void OpenAlSoundBackend::Pause(int voice) {
    if (!device_) return silent_.Pause(voice);
    if (Impl::Voice* v = impl_->Find(voice)) {
        alSourcePause(v->source);
        v->paused = true;
    }
}

void OpenAlSoundBackend::Resume(int voice) {
    if (!device_) return silent_.Resume(voice);
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    if (v->stopped && v->stream) {
        v->stream->pcm->Restart();
        Impl::Prime(*v);
    }
    v->stopped = false;
    v->paused = false;
    alSourcePlay(v->source);
}

void OpenAlSoundBackend::Stop(int voice) {
    if (!device_) return silent_.Stop(voice);
    if (Impl::Voice* v = impl_->Find(voice)) {
        alSourceStop(v->source);
        alSourceRewind(v->source);
        v->stopped = true;
        v->paused = false;
    }
}

void OpenAlSoundBackend::Release(int voice) {
    if (!device_) return silent_.Release(voice);
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Detaches the buffers first so that a stream's own can be deleted below; shared clip buffers
    // stay cached for later voices.
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    if (v->stream) alDeleteBuffers(kStreamBlocks, v->stream->buffers.data());
    impl_->voices.erase(voice);
}

void OpenAlSoundBackend::Advance(float dt) {
    if (!device_) return silent_.Advance(dt);
    // Paused streams are topped up too, but Feed does not restart them. Stopped ones are left for
    // Resume to refill.
    for (auto& [id, v] : impl_->voices)
        if (v.stream && !v.stopped) Impl::Feed(v);
}

bool OpenAlSoundBackend::Finished(int voice) const {
    if (!device_) return silent_.Finished(voice);
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return true;   // never started (empty clip, no source)
    if (v->stopped) return false;
    if (v->stream && !v->stream->pcm->Ended()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

}  // namespace Engine
