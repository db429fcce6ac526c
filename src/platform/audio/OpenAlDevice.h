#pragma once
// The audio device on OpenAL: the system's OpenAL on the desktop and
// emscripten's built-in one (on Web Audio) in the browser.
//
// A handful of sources are made when the device starts and are reused for
// every sound, the first idle one (or, when all are busy, the one started
// longest ago), so playing never allocates. Clips added before the start
// wait in memory and become OpenAL buffers when it starts.

#include "platform/audio/AudioDevice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orbisk {

/// OpenAL output with a fixed pool of sources.
class OpenAlDevice : public AudioDevice {
public:
    /// Sounds that can play at the same time.
    static constexpr int kSources = 8;

    OpenAlDevice() = default;
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    SoundId Add(const AudioClip& clip) override;
    /// Opens the default output; false (and silent from then on) when there is none.
    bool Start() override;
    bool Started() const override { return started_; }
    bool Silent() const override { return tried_ && !started_; }
    void Play(SoundId id, float gain, float pitch) override;
    /// In the browser: resumes the page's audio if it is still waiting for a gesture.
    void Resume() override;

private:
    void Close();

    std::vector<AudioClip> pending_;
    std::vector<std::uint32_t> buffers_;
    std::array<std::uint32_t, kSources> sources_{};
    std::array<std::uint64_t, kSources> startedAt_{};
    std::uint64_t plays_ = 0;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool tried_ = false;
    bool started_ = false;
};

} // namespace orbisk
