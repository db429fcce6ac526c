/*
 * Plays clips in two phases divided by Start. Until then Add only queues them in pending_; Start
 * opens the device, makes a context current, generates the sources and uploads the queue into
 * buffers_. started_ is set last, so Play does nothing until all of that has worked. A failure
 * after the device opens goes through Close, which the destructor shares.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Emscripten's OpenAL plays through one Web Audio context per OpenAL context; a
// context made before the page's first gesture waits, suspended, until resumed.
EM_JS(void, orbisk_resume_web_audio, (), {
    if (typeof AL == 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx && ctx.audioCtx.state == 'suspended') ctx.audioCtx.resume();
    }
});
#endif

namespace orbisk {

namespace {

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

} // namespace

OpenAlDevice::~OpenAlDevice() { Close(); }

SoundId OpenAlDevice::Add(const AudioClip& clip) {
    pending_.push_back(clip);
    // The id is the clip's index, which Start keeps when it fills buffers_: the third clip queued
    // gets id 2 and plays buffers_[2].
    return static_cast<SoundId>(pending_.size()) - 1;
}

bool OpenAlDevice::Start() {
    // Set before anything can fail, so later calls return the first outcome instead of opening the
    // device again.
    if (tried_) return started_;
    tried_ = true;
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        std::fprintf(stderr, "orbisk: no sound output found, playing silently\n");
        return false;
    }
    context_ = alcCreateContext(AsDevice(device_), nullptr);
    if (!context_ || !alcMakeContextCurrent(AsContext(context_))) {
        std::fprintf(stderr, "orbisk: the sound output cannot be used, playing silently\n");
        Close();
        return false;
    }
    alGenSources(kSources, sources_.data());
    buffers_.resize(pending_.size());
    if (!buffers_.empty()) alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const AudioClip& clip = pending_[i];
        alBufferData(buffers_[i], AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    }
    // OpenAL keeps the first error until it is read, so this one check covers the sources, the
    // buffers and the uploads.
    if (alGetError() != AL_NO_ERROR) {
        std::fprintf(stderr, "orbisk: the sound output refused the game's sounds, playing silently\n");
        Close();
        return false;
    }
    // OpenAL holds its own copies now.
    pending_.clear();
    pending_.shrink_to_fit();
    started_ = true;
    return true;
}

void OpenAlDevice::Play(SoundId id, float gain, float pitch) {
    if (!started_ || id < 0 || static_cast<std::size_t>(id) >= buffers_.size()) return;
    // The first idle source; when every one is busy, the sound started longest ago gives way.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            pick = i;
            break;
        }
        // Reached only while source i is playing; with start stamps 9, 4 and 7, the 4 is picked.
        if (startedAt_[i] < startedAt_[pick]) pick = i;
    }
    const ALuint source = sources_[pick];
    // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(id)]));
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
    alSourcePlay(source);
    startedAt_[pick] = ++plays_;
}

void OpenAlDevice::Resume() {
#ifdef __EMSCRIPTEN__
    if (started_) orbisk_resume_web_audio();
#endif
}

// Also undoes a partial start: a zero sources_[0] means none were generated. Sources go before
// buffers, since a buffer still attached to a source cannot be deleted, and the context is
// released before it is destroyed. tried_ stays set, so Start does not reopen the output.
void OpenAlDevice::Close() {
    if (context_) {
        if (sources_[0] != 0) alDeleteSources(kSources, sources_.data());
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        sources_ = {};
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(context_));
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(AsDevice(device_));
        device_ = nullptr;
    }
    buffers_.clear();
    started_ = false;
}

} // namespace orbisk
