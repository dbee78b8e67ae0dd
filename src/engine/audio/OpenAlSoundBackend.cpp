#include <AL/al.h>
#include <AL/alc.h>

#include <map>

#include "engine/audio/SoundBackend.h"
#include "engine/core/Log.h"

namespace Engine {

struct OpenAlSoundBackend::Impl {
    ALCcontext* context = nullptr;
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    std::map<const AudioClip*, Buffer> buffers;
    std::map<int, ALuint> sources;
    std::map<int, bool> stopped;   // stopped by us: not "finished"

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
    ALuint Source(int voice) const {
        auto it = sources.find(voice);
        return it == sources.end() ? 0 : it->second;
    }
};

OpenAlSoundBackend::OpenAlSoundBackend(const char* deviceName) : impl_(std::make_unique<Impl>()) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device) {
        impl_->context = alcCreateContext(device, nullptr);
        if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
            if (impl_->context) alcDestroyContext(impl_->context);
            impl_->context = nullptr;
            alcCloseDevice(device);
            device = nullptr;
        }
    }
    device_ = device;
    if (!device_) Log::Warning("sound: no audio device could be opened; playing silently");
}

OpenAlSoundBackend::~OpenAlSoundBackend() {
    if (!device_) return;
    for (auto& [voice, src] : impl_->sources) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    for (auto& [key, buf] : impl_->buffers) alDeleteBuffers(1, &buf.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlSoundBackend::Start(int voice, const AudioClipPtr& clip, float gain, float pitch, bool loop) {
    if (!device_) return silent_.Start(voice, clip, gain, pitch, loop);
    if (!clip || clip->samples.empty()) return;
    ALuint src = 0;
    alGetError();   // start from a clean error state
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return;   // out of sources: this sound stays silent
    alSourcei(src, AL_BUFFER, ALint(impl_->BufferFor(clip)));
    alSourcef(src, AL_GAIN, gain);
    alSourcef(src, AL_PITCH, pitch);
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);   // no 3D placement: flat game sounds
    alSourcePlay(src);
    impl_->sources[voice] = src;
    impl_->stopped[voice] = false;
}

void OpenAlSoundBackend::SetGain(int voice, float gain) {
    if (!device_) return silent_.SetGain(voice, gain);
    if (ALuint s = impl_->Source(voice)) alSourcef(s, AL_GAIN, gain);
}

void OpenAlSoundBackend::Pause(int voice) {
    if (!device_) return silent_.Pause(voice);
    if (ALuint s = impl_->Source(voice)) alSourcePause(s);
}

void OpenAlSoundBackend::Resume(int voice) {
    if (!device_) return silent_.Resume(voice);
    if (ALuint s = impl_->Source(voice)) {
        alSourcePlay(s);
        impl_->stopped[voice] = false;
    }
}

void OpenAlSoundBackend::Stop(int voice) {
    if (!device_) return silent_.Stop(voice);
    if (ALuint s = impl_->Source(voice)) {
        alSourceStop(s);
        alSourceRewind(s);
        impl_->stopped[voice] = true;
    }
}

void OpenAlSoundBackend::Release(int voice) {
    if (!device_) return silent_.Release(voice);
    if (ALuint s = impl_->Source(voice)) {
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
    impl_->sources.erase(voice);
    impl_->stopped.erase(voice);
}

void OpenAlSoundBackend::Advance(float dt) {
    if (!device_) silent_.Advance(dt);
}

bool OpenAlSoundBackend::Finished(int voice) const {
    if (!device_) return silent_.Finished(voice);
    ALuint s = impl_->Source(voice);
    if (!s) return true;   // never started (empty clip, no source)
    auto st = impl_->stopped.find(voice);
    if (st != impl_->stopped.end() && st->second) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

}  // namespace Engine
