// jackcapture: a JACK client that records what other clients play, cycle by cycle, with the
// transport as that cycle saw it.
//
//   jackcapture --server NAME --name CLIENT --out FILE [--xruns FILE] [--wait-ms N]
//               --connect PORT [--connect PORT ...]
//
// It waits (up to --wait-ms, default 60000) for the server, prints "active" on its own line,
// waits for every source port, connects one input to each, prints "connected" and records
// until SIGTERM or SIGINT. Meanwhile it moves the transport as its standard input says, one
// command a line ("play", "stop", "locate <frame>"), and answers each with "done <count>".
// (jack_transport would do the same, but under a fixed client name: JACK names a client's
// socket after the client alone, so two servers' jack_transport at once take each other's.)
// FILE holds one record per cycle: a Header (below) and then `frames` floats per channel,
// channel after channel, in the machine's byte order. The --xruns file gets one line
// per xrun JACK reported, its CLOCK_MONOTONIC time in microseconds.
//
// The process callback only copies into a lock-free ring; a plain thread writes the file.

#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <jack/transport.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Sixty-four bytes, no padding: the reader maps it field by field.
struct Header
{
    std::uint32_t magic; // kMagic
    std::uint32_t frames;
    std::uint32_t channels;
    std::uint32_t state; // jack_transport_state_t
    std::int64_t transportFrame;
    std::uint64_t cycle; // counts every cycle this client ran, recorded or not
    std::int64_t cycleStartUs; // jack_get_cycle_times' current_usecs
    std::int64_t callbackUs; // jack_get_time() as the callback began: after every upstream client
    std::int64_t monotonicUs; // CLOCK_MONOTONIC then, to line up with outside events
    std::uint32_t xruns; // reported so far
    std::uint32_t dropped; // cycles lost so far because the writer fell behind
};
static_assert(sizeof(Header) == 64, "the record header is read as 64 bytes");

constexpr std::uint32_t kMagic = 0x3143'4a51; // "QJC1"
constexpr std::size_t kRingBytes = std::size_t(32) << 20;
constexpr std::size_t kXrunSlots = 4096;

std::atomic<bool> stopRequested {false};
std::atomic<bool> serverGone {false};

jack_client_t *client = nullptr;
std::vector<jack_port_t *> inputs;
jack_ringbuffer_t *ring = nullptr;
std::uint64_t cycleCount = 0;
std::atomic<std::uint32_t> droppedCount {0};
std::atomic<std::uint32_t> xrunCount {0};
std::atomic<std::int64_t> xrunTimes[kXrunSlots];

std::int64_t monotonicMicros()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void onSignal(int)
{
    stopRequested = true;
}

int process(jack_nframes_t frames, void *)
{
    const std::int64_t callbackUs = std::int64_t(jack_get_time());
    const std::int64_t monotonicUs = monotonicMicros();
    jack_nframes_t currentFrames = 0;
    jack_time_t currentUs = 0;
    jack_time_t nextUs = 0;
    float periodUs = 0.0f;
    const bool timed
        = jack_get_cycle_times(client, &currentFrames, &currentUs, &nextUs, &periodUs) == 0;
    jack_position_t position {};
    const jack_transport_state_t state = jack_transport_query(client, &position);
    const std::uint64_t cycle = cycleCount++;

    const std::size_t samples = std::size_t(frames) * inputs.size();
    const std::size_t bytes = sizeof(Header) + samples * sizeof(float);
    if (jack_ringbuffer_write_space(ring) < bytes) {
        droppedCount.fetch_add(1);
        return 0;
    }
    Header header {};
    header.magic = kMagic;
    header.frames = frames;
    header.channels = std::uint32_t(inputs.size());
    header.state = std::uint32_t(state);
    header.transportFrame = std::int64_t(position.frame);
    header.cycle = cycle;
    header.cycleStartUs = timed ? std::int64_t(currentUs) : 0;
    header.callbackUs = callbackUs;
    header.monotonicUs = monotonicUs;
    header.xruns = xrunCount.load();
    header.dropped = droppedCount.load();
    jack_ringbuffer_write(ring, reinterpret_cast<const char *>(&header), sizeof(header));
    for (jack_port_t *port : inputs) {
        const auto *data = static_cast<const char *>(jack_port_get_buffer(port, frames));
        jack_ringbuffer_write(ring, data, std::size_t(frames) * sizeof(float));
    }
    return 0;
}

int onXrun(void *)
{
    const std::uint32_t index = xrunCount.fetch_add(1);
    if (index < kXrunSlots)
        xrunTimes[index] = monotonicMicros();
    return 0;
}

void onShutdown(void *)
{
    serverGone = true;
}

void quiet(const char *)
{ }

template <typename Condition>
bool waitFor(std::int64_t deadlineUs, const Condition &condition)
{
    while (!condition()) {
        if (stopRequested || monotonicMicros() > deadlineUs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Moves what the ring holds into the file; false when writing failed.
bool drain(std::FILE *out)
{
    bool ok = true;
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_read_vector(ring, parts);
    std::size_t taken = 0;
    for (const jack_ringbuffer_data_t &part : parts) {
        if (part.len > 0 && std::fwrite(part.buf, 1, part.len, out) != part.len)
            ok = false;
        taken += part.len;
    }
    jack_ringbuffer_read_advance(ring, taken);
    return std::fflush(out) == 0 && ok;
}

// Appends the xrun times not written yet; false when writing failed.
bool writeXruns(std::FILE *out, std::uint32_t &written)
{
    const std::uint32_t count = std::min<std::uint32_t>(xrunCount.load(), kXrunSlots);
    for (; written < count; ++written) {
        // The count is raised before the time lands: wait for this slot's time.
        const std::int64_t at = xrunTimes[written].load();
        if (at == 0)
            break;
        std::fprintf(out, "%lld\n", static_cast<long long>(at));
    }
    return std::fflush(out) == 0 && !std::ferror(out);
}

// "play", "stop" or "locate <frame>", as jack_transport takes them.
bool runCommand(const std::string &line)
{
    if (line == "play") {
        jack_transport_start(client);
        return true;
    }
    if (line == "stop") {
        jack_transport_stop(client);
        return true;
    }
    const std::string locate = "locate ";
    if (line.compare(0, locate.size(), locate) != 0)
        return false;
    const char *number = line.c_str() + locate.size();
    char *end = nullptr;
    errno = 0;
    const unsigned long long frame = std::strtoull(number, &end, 10);
    if (end == number || *end != '\0' || errno != 0 || *number == '-'
        || frame > std::numeric_limits<jack_nframes_t>::max())
        return false;
    return jack_transport_locate(client, jack_nframes_t(frame)) == 0;
}

int usage(const char *why)
{
    std::fprintf(stderr,
        "jackcapture: %s\nusage: jackcapture --server NAME --name CLIENT --out FILE "
        "[--xruns FILE] [--wait-ms N] --connect PORT [--connect PORT ...]\n",
        why);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string server;
    std::string name = "jackcapture";
    std::string outPath;
    std::string xrunPath;
    std::vector<std::string> sources;
    long waitMs = 60000;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage(("no value after " + option).c_str());
        const char *value = argv[++i];
        if (option == "--server")
            server = value;
        else if (option == "--name")
            name = value;
        else if (option == "--out")
            outPath = value;
        else if (option == "--xruns")
            xrunPath = value;
        else if (option == "--connect")
            sources.emplace_back(value);
        else if (option == "--wait-ms") {
            char *end = nullptr;
            waitMs = std::strtol(value, &end, 10);
            if (end == value || *end != '\0' || waitMs < 0 || waitMs > 3600000)
                return usage("--wait-ms takes a number of milliseconds up to an hour");
        } else
            return usage(("unknown option " + option).c_str());
    }
    if (outPath.empty() || sources.empty())
        return usage("--out and at least one --connect are needed");

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    const std::int64_t deadline = monotonicMicros() + std::int64_t(waitMs) * 1000;

    // The server may still be starting: try again until the deadline, without JACK's
    // complaint about every refused attempt.
    jack_set_error_function(quiet);
    const int options = JackNoStartServer | (server.empty() ? 0 : JackServerName);
    const bool opened = waitFor(deadline, [&] {
        jack_status_t status {};
        client = jack_client_open(
            name.c_str(), jack_options_t(options | JackUseExactName), &status, server.c_str());
        return client != nullptr;
    });
    jack_set_error_function(nullptr);
    if (!opened) {
        std::fprintf(stderr, "jackcapture: no JACK server \"%s\"\n", server.c_str());
        return 1;
    }
    ring = jack_ringbuffer_create(kRingBytes);
    std::FILE *out = std::fopen(outPath.c_str(), "wb");
    std::FILE *xruns = xrunPath.empty() ? nullptr : std::fopen(xrunPath.c_str(), "w");
    if (!ring || !out || (!xrunPath.empty() && !xruns)) {
        std::fprintf(stderr, "jackcapture: cannot open the output: %s\n", std::strerror(errno));
        jack_client_close(client);
        return 1;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string port = "in_" + std::to_string(i + 1);
        jack_port_t *input
            = jack_port_register(client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (!input) {
            std::fprintf(stderr, "jackcapture: cannot register %s\n", port.c_str());
            jack_client_close(client);
            return 1;
        }
        inputs.push_back(input);
    }
    jack_set_process_callback(client, process, nullptr);
    jack_set_xrun_callback(client, onXrun, nullptr);
    jack_on_shutdown(client, onShutdown, nullptr);
    if (jack_activate(client) != 0) {
        std::fprintf(stderr, "jackcapture: cannot activate\n");
        jack_client_close(client);
        return 1;
    }

    // Whoever starts the sources can go ahead now that the server answers.
    std::printf("active\n");
    std::fflush(stdout);
    int status = 0;
    std::uint32_t xrunsWritten = 0;
    for (std::size_t i = 0; i < sources.size() && status == 0; ++i) {
        const std::string &source = sources[i];
        // A client's ports appear before it is active, and only then take connections.
        const bool linked = waitFor(deadline, [&] {
            if (!jack_port_by_name(client, source.c_str()))
                return false;
            const int result = jack_connect(client, source.c_str(), jack_port_name(inputs[i]));
            return result == 0 || result == EEXIST;
        });
        if (!linked) {
            std::fprintf(stderr, "jackcapture: cannot connect %s\n", source.c_str());
            status = 1;
        }
    }
    if (status == 0) {
        std::printf("connected\n");
        std::fflush(stdout);
    }
    std::string pending;
    bool input = true;
    std::uint64_t commands = 0;
    while (status == 0 && !stopRequested && !serverGone) {
        if (!drain(out) || (xruns && !writeXruns(xruns, xrunsWritten))) {
            std::fprintf(stderr, "jackcapture: writing failed\n");
            status = 1;
        }
        // Transport commands, one a line; the wait for them paces the loop.
        pollfd standardInput {STDIN_FILENO, POLLIN, 0};
        if (!input || ::poll(&standardInput, 1, 5) <= 0) {
            if (!input)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0) {
            input = false; // recording goes on until a signal
            continue;
        }
        pending.append(buffer, std::size_t(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!runCommand(line)) {
                std::fprintf(stderr, "jackcapture: unknown command \"%s\"\n", line.c_str());
                status = 1;
                break;
            }
            std::printf("done %llu\n", static_cast<unsigned long long>(++commands));
            std::fflush(stdout);
        }
        if (pending.size() > 4096) {
            std::fprintf(stderr, "jackcapture: a command line is too long\n");
            status = 1;
        }
    }
    jack_deactivate(client);
    jack_client_close(client);
    if (!drain(out))
        status = 1;
    if (xruns && !writeXruns(xruns, xrunsWritten))
        status = 1;
    if (std::fclose(out) != 0 || (xruns && std::fclose(xruns) != 0))
        status = 1;
    jack_ringbuffer_free(ring);
    if (serverGone && status == 0) {
        std::fprintf(stderr, "jackcapture: the server went away\n");
        status = 1;
    }
    return status;
}
