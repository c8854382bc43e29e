#include "host/web/web_sounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/web/browser.h"

namespace host {

namespace {

constexpr std::size_t kHeaderBytes = 4096;  // the page writes 44; other chunks could come first
constexpr int kFloatFormat = 3;

std::runtime_error clipError(const std::filesystem::path& file, const std::string& why) {
    return std::runtime_error(fmt::format("audio clip \"{}\": {}", file.string(), why));
}

// With C's stdio rather than a stream: the page's program carries no iostreams.
std::string readBytes(const std::filesystem::path& file, std::size_t limit) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) throw clipError(file, "cannot be opened");
    std::string bytes(limit, '\0');
    bytes.resize(std::fread(bytes.data(), 1, limit, in.get()));
    return bytes;
}

struct FloatWav {
    int channels = 0;
    int rate = 0;
    std::size_t dataAt = 0;
    std::int64_t frames = 0;
};

std::uint32_t le(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// The header's format and where its samples are; the limits checked as for every sound file.
FloatWav parse(const std::filesystem::path& file, const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw clipError(file, "not a WAV file");
    FloatWav wav;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = le(bytes, at + 4, 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            format = static_cast<int>(le(bytes, at + 8, 2));
            wav.channels = static_cast<int>(le(bytes, at + 10, 2));
            wav.rate = static_cast<int>(le(bytes, at + 12, 4));
            bits = static_cast<int>(le(bytes, at + 22, 2));
        } else if (id == "data") {
            wav.dataAt = at + 8;
            if (format != kFloatFormat || bits != 32)
                throw clipError(file, "not the page's WAV file of 32-bit float samples");
            const std::size_t frameBytes = 4 * static_cast<std::size_t>(std::max(wav.channels, 1));
            wav.frames = static_cast<std::int64_t>(size / frameBytes);
            runtime::checkClipLimits(file, wav.channels, wav.rate, wav.frames);
            return wav;
        }
        at += 8 + size + (size & 1);
    }
    throw clipError(file, "a WAV file without samples");
}

// A sound the page writes after the start is an empty file until then: the page decodes it when it
// comes (a file that is no sound then stops the page, naming it), and no scene opens before.
double checkHeader(const std::filesystem::path& file) {
    if (fakecall_file_coming(file.c_str()) != 0) return 0.0;
    const FloatWav wav = parse(file, readBytes(file, kHeaderBytes));
    return static_cast<double>(wav.frames) / wav.rate;
}

std::shared_ptr<engine::AudioClip> load(const std::filesystem::path& file, int outputRate) {
    const FloatWav head = parse(file, readBytes(file, kHeaderBytes));
    if (head.rate != outputRate)
        throw clipError(file, fmt::format("its sample rate of {} Hz is not the output's {} Hz", head.rate, outputRate));
    const auto channels = static_cast<std::size_t>(head.channels);
    const auto frames = static_cast<std::size_t>(head.frames);
    const std::string bytes = readBytes(file, head.dataAt + 4 * channels * frames);
    if (bytes.size() < head.dataAt + 4 * channels * frames) throw clipError(file, "its samples are cut short");
    std::vector<float> stereo(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const char* frame = bytes.data() + head.dataAt + 4 * channels * f;
        std::memcpy(&stereo[2 * f], frame, 4);
        std::memcpy(&stereo[2 * f + 1], frame + (channels > 1 ? 4 : 0), 4);
    }
    return std::make_shared<runtime::SoundClip>(file.string(), outputRate, std::move(stereo));
}

void putLe(std::string& bytes, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The page's own kind of file, as load reads it: a 44-byte header, then the stereo floats.
void save(const std::filesystem::path& file, const runtime::SoundClip& clip) {
    const std::vector<float> stereo = clip.stereo();
    const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * sizeof(float));
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::string header = "RIFF";
    putLe(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    putLe(header, 16, 4);
    putLe(header, kFloatFormat, 2);
    putLe(header, 2, 2);
    putLe(header, rate, 4);
    putLe(header, rate * 8, 4);
    putLe(header, 8, 2);
    putLe(header, 32, 2);
    header += "data";
    putLe(header, dataBytes, 4);
    // C's stdio, as the reader: no iostreams in the page's program.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                   std::fwrite(stereo.data(), 1, dataBytes, out) == dataBytes;
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
}

}  // namespace

runtime::SoundReader pageSounds() { return {.load = load, .checkHeader = checkHeader, .save = save}; }

}  // namespace host
