#pragma once

// Runs Debian's ffmpeg, ffprobe and sox as independent checks of the engine's coders, always
// with a fixed argument vector (no shell), and makes test signals.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace qovtest {

struct CommandResult
{
    int exitCode = -1; // -1: could not start or did not exit normally
    std::string output; // standard output; standard error is dropped
};

// Runs a program found on PATH with the given arguments (argv[0] is the program).
inline CommandResult runCommand(const std::vector<std::string> &arguments)
{
    CommandResult result;
    if (arguments.empty())
        return result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return result;
    }

    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0)
            result.output.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);

    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) { }
    // A child that could not be waited for has no exit code, not a clean one.
    if (waited == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// The first audio stream as ffprobe sees it.
struct ProbedAudio
{
    bool found = false;
    std::string codecName;
    int sampleRate = 0;
    int channelCount = 0;
    std::string sampleFormat; // ffprobe's name, e.g. "s16", "s32", "flt", "fltp"
    int bitsPerRawSample = 0; // 0 when ffprobe does not say
    // The stream's stated length in units of timeBase ("1/48000"); -1 when it states none.
    long long durationTs = -1;
    std::string timeBase;
};

inline ProbedAudio probeAudio(const std::string &path)
{
    const CommandResult run
        = runCommand({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
            "stream=codec_name,sample_rate,channels,sample_fmt,bits_per_raw_sample,duration_ts,"
            "time_base",
            "-of", "default=noprint_wrappers=1", path});
    ProbedAudio probed;
    if (run.exitCode != 0)
        return probed;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos)
            end = run.output.size();
        const std::string line = run.output.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "codec_name") {
            probed.codecName = value;
            probed.found = true;
        } else if (key == "sample_rate") {
            probed.sampleRate = std::atoi(value.c_str());
        } else if (key == "channels") {
            probed.channelCount = std::atoi(value.c_str());
        } else if (key == "sample_fmt") {
            probed.sampleFormat = value;
        } else if (key == "bits_per_raw_sample") {
            probed.bitsPerRawSample = std::atoi(value.c_str());
        } else if (key == "duration_ts" && value != "N/A") {
            probed.durationTs = std::atoll(value.c_str());
        } else if (key == "time_base") {
            probed.timeBase = value;
        }
    }
    return probed;
}

// The whole first audio stream decoded by ffmpeg: interleaved floats at the file's own rate
// and channel count (or the given ones when not 0). Empty when ffmpeg fails.
inline std::vector<float> decodeWithFfmpeg(
    const std::string &path, int channelCount = 0, int sampleRate = 0)
{
    std::vector<std::string> arguments
        = {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0"};
    if (channelCount > 0) {
        arguments.push_back("-ac");
        arguments.push_back(std::to_string(channelCount));
    }
    if (sampleRate > 0) {
        arguments.push_back("-ar");
        arguments.push_back(std::to_string(sampleRate));
    }
    for (const char *argument : {"-f", "f32le", "-acodec", "pcm_f32le", "-"})
        arguments.push_back(argument);
    const CommandResult run = runCommand(arguments);
    std::vector<float> samples;
    if (run.exitCode != 0)
        return samples;
    samples.resize(run.output.size() / sizeof(float));
    std::memcpy(samples.data(), run.output.data(), samples.size() * sizeof(float));
    return samples;
}

// Interleaved sine frames: every channel the same sine, amplitude at full scale 1.
inline std::vector<float> makeSine(
    int frameCount, int channelCount, double sampleRate, double frequency, double amplitude)
{
    std::vector<float> samples(static_cast<std::size_t>(frameCount) * channelCount);
    for (int frame = 0; frame < frameCount; ++frame) {
        const float value
            = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * frame / sampleRate));
        for (int channel = 0; channel < channelCount; ++channel)
            samples[static_cast<std::size_t>(frame) * channelCount + channel] = value;
    }
    return samples;
}

// One channel out of interleaved samples.
inline std::vector<float> channelOf(
    const std::vector<float> &interleaved, int channelCount, int channel)
{
    std::vector<float> samples;
    samples.reserve(interleaved.size() / channelCount);
    for (std::size_t i = channel; i < interleaved.size(); i += channelCount)
        samples.push_back(interleaved[i]);
    return samples;
}

// Root mean square of samples [begin, end).
inline double rmsOf(const std::vector<float> &samples, std::size_t begin, std::size_t end)
{
    if (end > samples.size())
        end = samples.size();
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

} // namespace qovtest
