/*
 * Plays registered clips through OpenAL and falls back to a silent output when opening fails.
 * Opening needs a device, a current context and a full set of sources before an object is handed
 * out. Registration converts float samples into a buffer kept under the clip id minus one, and a
 * play looks that buffer up and binds it to a pooled source. The al calls act on the current
 * context, so the destructor releases sources and buffers first, then the context, then the
 * device.
 */
#include "platform/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/null/NullAudio.h"

namespace sf {

namespace {

// Opens the default device with stderr shut: on a machine without a sound card ALSA and
// OpenAL print a dozen lines of their own, where one line of ours says it all. The browser's
// OpenAL prints nothing, and the page has no file system to shut stderr with.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    // Stderr is redirected only when its copy was saved as well, since without the copy it could
    // not be restored after the open.
    if (saved >= 0 && null >= 0) dup2(null, 2);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) dup2(saved, 2);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return device;
#endif
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
    ALCdevice* device = OpenQuietly();
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio());
    // Both handles are stored before the first step that can fail, so an early return leaves their
    // release to the destructor.
    audio->device_ = device;
    audio->context_ = context;
    alGenSources(static_cast<ALsizei>(kSources), audio->sources_.data());
    if (alGetError() != AL_NO_ERROR) return nullptr;  // the destructor closes the device
    for (unsigned s : audio->sources_) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // not placed
    return audio;
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    alSourceStopv(static_cast<ALsizei>(kSources), sources_.data());
    // OpenAL refuses to delete a buffer that is still attached to a source, so the sources let go
    // before the buffers are deleted.
    for (unsigned s : sources_) alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(static_cast<ALsizei>(kSources), sources_.data());
    for (unsigned b : buffers_)
        if (b) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

size_t OpenAlAudio::PlayingCount() const {
    size_t n = 0;
    for (unsigned s : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

void OpenAlAudio::OnClipRegistered(ClipId clip, std::span<const float> samples, int sampleRate) {
    // Clip id 1 maps to slot 0.
    const auto index = static_cast<size_t>(clip - 1);
    if (buffers_.size() <= index) buffers_.resize(index + 1, 0);
    // A clip registered again gets a new buffer; sources still holding the old one let go.
    if (unsigned old = buffers_[index]) {
        for (unsigned s : sources_) {
            ALint bound = 0;
            alGetSourcei(s, AL_BUFFER, &bound);
            if (static_cast<unsigned>(bound) == old) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &old);
        buffers_[index] = 0;
    }
    scratch_.resize(samples.size());
    // Clamping keeps the product inside int16_t: 1.5 becomes 32767, -1 becomes -32767 and 0.5
    // becomes 16384.
    for (size_t i = 0; i < samples.size(); ++i)
        scratch_[i] =
            static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(scratch_.size() * sizeof(int16_t)), sampleRate);
    // On failure the slot stays 0, which OnPlay takes as nothing to play.
    if (alGetError() != AL_NO_ERROR) {
        LogLine("audio", "OpenAL refused the samples of clip " + std::string(ClipName(clip)) +
                             "; it stays silent");
        alDeleteBuffers(1, &buffer);
        return;
    }
    buffers_[index] = buffer;
}

void OpenAlAudio::OnPlay(ClipId clip, float volume) {
    const auto index = static_cast<size_t>(clip - 1);
    if (index >= buffers_.size() || buffers_[index] == 0) return;
    size_t pick = 0;
    for (size_t i = 0; i < kSources; ++i) {
        ALint state = 0;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        // Any source that is not playing counts as free, including one never used, and it
        // overrides the oldest candidate found so far. If all were busy with start numbers 9, 4, 7
        // and higher ones, the source numbered 4 would be cut off.
        if (state != AL_PLAYING) {
            pick = i;
            break;
        }
        if (startedAt_[i] < startedAt_[pick]) pick = i;  // all busy: the oldest
    }
    const unsigned s = sources_[pick];
    // A source that is still playing does not accept another buffer, so it is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[index]));
    alSourcef(s, AL_GAIN, volume);
    alSourcePlay(s);
    // A counter rather than a clock gives each start a distinct number, so the oldest is never a
    // tie between used sources.
    startedAt_[pick] = ++plays_;
}

std::unique_ptr<AudioOutput> OpenDesktopAudio() {
    if (std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::Open()) return audio;
    LogLine("audio", "no sound device; running silent");
    return std::make_unique<NullAudio>();
}

}  // namespace sf
