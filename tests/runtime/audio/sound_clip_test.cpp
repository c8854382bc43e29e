// Loading clips: each file format, mono and stereo, resampled once to the output rate; files
// that cannot be read are errors naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/audio/audio_test_support.h"
#include "runtime/audio/sound_clip.h"
#include "support/test_runtime.h"

namespace {

using testing_support::sine;
using testing_support::synthesize;

struct FormatCase {
    const char* file;
    int format;
    int rate;
    int channels;
    float tolerance;  // of the lossy formats
};

TEST(LoadClip, ReadsEachFormatAsStereoAtTheOutputRate) {
    testing_support::TestRuntime rt;
    const std::vector<FormatCase> cases = {
        {"same.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 1e-6f},
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 1e-4f},
        {"resampled.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 44100, 2, 2e-3f},
        {"resampled.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 0.05f},
    };
    for (const FormatCase& c : cases) {
        if (!testing_support::hasSoundFormat(c.format, c.file)) continue;
        // One second of 440 Hz on the left and 660 Hz on the right (mono: the left only).
        std::vector<float> interleaved;
        const auto left =
            synthesize(c.rate, static_cast<std::size_t>(c.rate), [](double t) { return sine(0.5, 440, t); });
        const auto right =
            synthesize(c.rate, static_cast<std::size_t>(c.rate), [](double t) { return sine(0.5, 660, t); });
        for (std::size_t n = 0; n < left.size(); ++n) {
            interleaved.push_back(left[n]);
            if (c.channels == 2) interleaved.push_back(right[n]);
        }
        const auto file = rt.dir() / c.file;
        testing_support::writeSound(file, c.format, c.rate, c.channels, interleaved);

        auto clip = std::dynamic_pointer_cast<const runtime::SoundClip>(runtime::loadClip(file, 48000));
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->name(), file.string());
        EXPECT_EQ(clip->sampleRate(), 48000);
        EXPECT_NEAR(clip->seconds(), 1.0, 1e-3) << c.file;
        // Away from the ends, where the resampler and the codec settle in.
        const std::vector<float> stereo = clip->stereo();
        for (std::size_t f = 4800; f < 43200; f += 997) {
            const double t = static_cast<double>(f) / 48000;
            EXPECT_NEAR(stereo[2 * f], sine(0.5, 440, t), c.tolerance) << c.file << " frame " << f;
            EXPECT_NEAR(stereo[2 * f + 1], sine(0.5, c.channels == 2 ? 660 : 440, t), c.tolerance)
                << c.file << " frame " << f;
        }
    }
}

// The interleaved floats libsndfile reads from a file, its first two channels as stereo (mono
// doubled): what the mixer played before clips were kept compact.
std::vector<float> readAsStereoFloats(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(sound, all.data(), info.frames);
    sf_close(sound);
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> stereo;
    for (std::size_t f = 0; f < all.size() / channels; ++f)
        stereo.insert(stereo.end(), {all[f * channels], all[f * channels + (channels > 1 ? 1 : 0)]});
    return stereo;
}

// Clips at the output rate keep the file's own form (16-bit, one channel) and play the very
// floats the file reads as, bit for bit: recorded sound must not change with the storage.
TEST(LoadClip, ClipsAtTheOutputRateKeepTheirFormAndPlayExactlyAsTheFileReads) {
    testing_support::TestRuntime rt;
    struct Case {
        const char* file;
        int format, channels, keptChannels;
    };
    const std::vector<Case> cases = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1},
        {"stereo16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 2},
        {"four16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 2},
        {"mono16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 1},
        {"mono24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 1},
        {"monofloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 1},
    };
    for (const Case& c : cases) {
        if (!testing_support::hasSoundFormat(c.format, c.file)) continue;
        // Each channel its own tone, full scale at the peaks (-1 and the largest 16-bit value).
        std::vector<float> interleaved;
        for (std::size_t n = 0; n < 4800; ++n)
            for (int channel = 0; channel < c.channels; ++channel)
                interleaved.push_back(
                    std::clamp(sine(1.1, 440 * (channel + 1), static_cast<double>(n) / 48000), -1.0f, 1.0f));
        const auto file = rt.dir() / c.file;
        testing_support::writeSound(file, c.format, 48000, c.channels, interleaved);
        const auto clip = std::dynamic_pointer_cast<const runtime::SoundClip>(runtime::loadClip(file, 48000));
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->channels(), c.keptChannels) << c.file;
        EXPECT_EQ(clip->frames(), 4800u) << c.file;
        EXPECT_EQ(clip->stereo(), readAsStereoFloats(file)) << c.file;
    }
}

// The start-up check reads headers only, and must refuse what loading would, in the same words.
const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> kReaders = {
    {"loadClip", [](const std::filesystem::path& file) { runtime::loadClip(file, 48000); }},
    {"checkClipHeader", [](const std::filesystem::path& file) { runtime::checkClipHeader(file); }},
};

TEST(LoadClip, AFileThatCannotBeReadIsAnErrorNamingIt) {
    testing_support::TestRuntime rt;
    std::ofstream(rt.dir() / "noise.wav") << "not a sound file";
    for (const auto& [reader, read] : kReaders)
        for (const auto& file : {rt.dir() / "missing.ogg", rt.dir() / "noise.wav"}) {
            try {
                read(file);
                ADD_FAILURE() << reader << ": " << file << " loaded";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << reader << ": " << e.what();
            }
        }
}

// Headers that would take more memory than a clip may: refused from the header, naming the file
// and what is wrong, before the samples are read.
TEST(LoadClip, RatesOutsideTheRangeAndLongClipsAreRefusedFromTheHeader) {
    testing_support::TestRuntime rt;
    struct Case {
        const char* file;
        int format, rate;
        double seconds;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"one-hertz.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16000,
         "its sample rate of 1 Hz is outside 8 to 192 kHz"},
        {"hundred.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 80, "its sample rate of 100 Hz is outside"},
        {"fast.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 384000, 0.01, "its sample rate of 384000 Hz is outside"},
        {"long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 301, "it lasts 5:01; a clip lasts 5:00 at most"},
        {"long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 600, "it lasts 10:00; a clip lasts 5:00 at most"},
    };
    for (const Case& c : cases) {
        if (!testing_support::hasSoundFormat(c.format, c.file)) continue;
        const auto file = rt.dir() / c.file;
        testing_support::writeSound(file, c.format, c.rate, 1,
                                    std::vector<float>(static_cast<std::size_t>(c.seconds * c.rate)));
        for (const auto& [reader, read] : kReaders) {
            try {
                read(file);
                ADD_FAILURE() << reader << ": " << c.file << " loaded";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(file.string() + "\": " + c.message), std::string::npos)
                    << reader << ": " << e.what();
            }
        }
    }
}

TEST(LoadClip, TheEdgeRatesLoad) {
    testing_support::TestRuntime rt;
    for (const int rate : {8000, 192000}) {
        const auto file = rt.dir() / ("edge-" + std::to_string(rate) + ".wav");
        testing_support::writeSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1,
                                    std::vector<float>(static_cast<std::size_t>(rate / 2), 0.25f));
        const auto clip = runtime::loadClip(file, 48000);
        EXPECT_NEAR(clip->seconds(), 0.5, 1e-3) << rate;
        EXPECT_NEAR(runtime::checkClipHeader(file), 0.5, 1e-3) << rate;
    }
}

}  // namespace
