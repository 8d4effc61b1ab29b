// Writes the piano preview's samples: one short mono 16-bit WAV file per MIDI pitch, named
// "<pitch>.wav", synthesised from decaying partials (two slightly detuned strings each, a
// little stretched upwards as a real string's are), so that the preview needs no recorded
// sample set.
//
//   qov_piano_sample_generator <folder> <lowest pitch> <highest pitch> [rate Hz] [seconds]
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.5; // leaves room for chords
// Partial n is stretched by sqrt(1 + 0.0004 n²): the first by 0.02 %, the sixteenth by about 5 %,
// so that one sounds at roughly 16.8 times the fundamental instead of 16.
constexpr double kInharmonicity = 0.0004;
// One string goes up and the other down by this much, so they lie 1.2 cents apart; at 440 Hz that
// is a slow beat of about 0.3 Hz.
constexpr double kDetuneCents = 0.6;
// A time constant, not a length: the gain reaches 63 % after 2 ms and 95 % after 6 ms.
constexpr double kAttackSec = 0.002;
constexpr double kFadeSec = 0.05;
constexpr int kMaxPartials = 16;

// The whole text must be a number within the range: empty text, trailing characters and overflow
// fail. value is overwritten even on failure, so use it after true alone.
bool parseInt(const char *text, long low, long high, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Works as parseInt does; "nan" is refused too, because it fails both comparisons, and "inf" lies
// above high.
bool parseDouble(const char *text, double low, double high, double &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Adds up the partials, shapes start and end, then scales to kPeak. The base decay is about 1.2 s
// at pitch 60; pitch 21 would get 3.7 s and is cut to 2.5, pitch 127 would get 0.17 s and is
// raised to 0.25.
std::vector<double> synthesise(int pitch, int rate, double seconds)
{
    // Equal temperament around pitch 69 at 440 Hz: pitch 60 gives 261.63 Hz, pitch 81 gives 880
    // Hz.
    const double f0 = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
    const auto length = static_cast<std::size_t>(seconds * rate);
    std::vector<double> samples(length, 0.0);
    // Low notes ring longer; every higher partial dies faster than the one below it.
    const double baseDecaySec = std::clamp(1.2 * std::sqrt(261.63 / f0), 0.25, 2.5);
    const double detune = std::pow(2.0, kDetuneCents / 1200.0);
    for (int n = 1; n <= kMaxPartials; ++n) {
        const double frequency = n * f0 * std::sqrt(1.0 + kInharmonicity * n * n);
        // Partials near half the sample rate would alias. Frequencies rise with n, so the first
        // one too high ends the loop; at 8000 Hz the limit is 3600 Hz, and pitches from 106 up get
        // no partial at all.
        if (frequency * detune >= 0.45 * rate)
            break;
        const double amplitude = std::exp(-n * f0 / 6000.0) / std::pow(n, 1.1);
        const double decaySec = baseDecaySec / (1.0 + 0.3 * (n - 1));
        const double phase = 0.7 * n; // fixed, so every build writes the same bytes
        for (std::size_t i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double strings = std::sin(2.0 * kPi * frequency * detune * t + phase)
                + std::sin(2.0 * kPi * frequency / detune * t);
            samples[i] += 0.5 * amplitude * std::exp(-t / decaySec) * strings;
        }
    }
    const auto fade = static_cast<std::size_t>(kFadeSec * rate);
    double peak = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The gain is 0 at the first sample, which hides the jump that the phase offset would
        // otherwise make there.
        samples[i] *= 1.0 - std::exp(-t / kAttackSec);
        if (i + fade >= length)
            samples[i] *= static_cast<double>(length - i) / static_cast<double>(fade);
        // Measured after both envelopes, so the scaling below brings the final waveform exactly to
        // kPeak.
        peak = std::max(peak, std::abs(samples[i]));
    }
    // A note without partials is silent; dividing by its zero peak would fill it with NaN.
    if (peak > 0.0)
        for (double &sample : samples)
            sample *= kPeak / peak;
    return samples;
}

// Writes the low byte first whatever the host's byte order: 0x1234 with size 2 becomes 34 12. size
// may be at most 4, the width of value.
void putLittleEndian(std::string &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string wavBytes(const std::vector<double> &samples, int rate)
{
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataSize);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data.
    putLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4); // format chunk size
    putLittleEndian(bytes, 1, 2); // PCM
    putLittleEndian(bytes, 1, 2); // mono
    putLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(rate) * 2, 4); // bytes per second
    putLittleEndian(bytes, 2, 2); // bytes per frame
    putLittleEndian(bytes, 16, 2); // bits per sample
    bytes += "data";
    putLittleEndian(bytes, dataSize, 4);
    for (double sample : samples) {
        // Scaling by 32767 keeps both ends inside 16 bits. Negative values are sign-extended on
        // the way to uint32, but just the low two bytes are written: -1 becomes ff ff.
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0);
        putLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
    }
    return bytes;
}

// Written beside the target and renamed over it, so a file is either whole or absent.
bool writeFile(const std::string &path, const std::string &bytes)
{
    const std::string partial = path + ".part";
    std::FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write; buffered data may fail to reach the disk only here, so the
    // result counts.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

// Creates each level in turn: "a/b/c" makes "a", "a/b" and "a/b/c". The search starts at 1 to skip
// the slash of an absolute path, and a level that already exists is no failure.
bool makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    long lowest = 0;
    long highest = 0;
    long rate = 44100;
    double seconds = 1.5;
    // The argc tests come before the optional arguments are read, so absent ones keep their
    // defaults. The ranges also keep the later casts to int and the WAV size within bounds.
    if (argc < 4 || argc > 6 || !parseInt(argv[2], 0, 127, lowest)
        || !parseInt(argv[3], 0, 127, highest) || highest < lowest
        || (argc > 4 && !parseInt(argv[4], 8000, 192000, rate))
        || (argc > 5 && !parseDouble(argv[5], 0.1, 10.0, seconds))) {
        std::fprintf(stderr,
            "usage: %s <folder> <lowest pitch> <highest pitch> [rate Hz] [seconds]\n"
            "  pitches 0..127 (lowest <= highest), rate 8000..192000, seconds 0.1..10\n",
            argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!makeFolders(folder)) {
        std::fprintf(stderr, "cannot create folder %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    // Stops at the first file that fails; the files finished before it stay in place.
    for (long pitch = lowest; pitch <= highest; ++pitch) {
        const std::string path = folder + "/" + std::to_string(pitch) + ".wav";
        const std::vector<double> samples
            = synthesise(static_cast<int>(pitch), static_cast<int>(rate), seconds);
        if (!writeFile(path, wavBytes(samples, static_cast<int>(rate)))) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
