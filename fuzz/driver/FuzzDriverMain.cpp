// Runs an entry point without libFuzzer, for the normal build's tests: every file given
// (folders walked in name order), then a fixed-seed mutation loop of fixed length over
// them, so that each run is the same run. A crash, a failed assertion, a failed check or
// an allocation of 2 GiB or more ends the process after printing the input in hex.
//
//   <entry> [--iterations=N] [--seed=N] [--max-size=N] PATH...

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver/InputMutator.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define QOV_FUZZ_DRIVER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOV_FUZZ_DRIVER_ASAN 1
#endif
#endif

namespace {

struct Input
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// What runs right now, for the crash report; written before each run.
const uint8_t *g_runningData = nullptr;
size_t g_runningSize = 0;
char g_runningName[512] = "";

void writeText(const char *text)
{
    const size_t length = std::strlen(text);
    size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(STDERR_FILENO, text + done, length - done);
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

// Async-signal-safe: write(2) only.
void reportAndDie(int signal)
{
    static const char digits[] = "0123456789abcdef";
    writeText("\n== the entry point failed on: ");
    writeText(g_runningName);
    writeText("\n== input in hex (first 4096 bytes):\n");
    char line[2 * 64 + 2];
    const size_t shown = std::min<size_t>(g_runningSize, 4096);
    for (size_t at = 0; at < shown; at += 64) {
        size_t used = 0;
        for (size_t i = at; i < shown && i < at + 64; ++i) {
            line[used++] = digits[g_runningData[i] >> 4];
            line[used++] = digits[g_runningData[i] & 0xf];
        }
        line[used++] = '\n';
        line[used] = '\0';
        writeText(line);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool readFile(const std::filesystem::path &path, std::vector<uint8_t> *bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool collect(const std::string &argument, std::vector<Input> *inputs)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    if (fs::is_directory(argument, error)) {
        for (const auto &entry : fs::recursive_directory_iterator(argument, error)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
    } else {
        files.emplace_back(argument);
    }
    if (error) {
        std::fprintf(stderr, "cannot read %s: %s\n", argument.c_str(), error.message().c_str());
        return false;
    }
    for (const fs::path &path : files) {
        Input input {path.string(), {}};
        if (!readFile(path, &input.bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        inputs->push_back(std::move(input));
    }
    return true;
}

void run(const std::string &name, const std::vector<uint8_t> &bytes)
{
    // An exact-size copy, so that a read past the end lands outside the allocation.
    const size_t size = bytes.size();
    uint8_t *copy = static_cast<uint8_t *>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(copy, bytes.data(), size);
    std::snprintf(g_runningName, sizeof g_runningName, "%s", name.c_str());
    g_runningData = copy;
    g_runningSize = size;
    LLVMFuzzerTestOneInput(copy, size);
    g_runningData = nullptr;
    g_runningSize = 0;
    std::free(copy);
}

bool parseNumber(const char *argument, const char *option, unsigned long long *value)
{
    const size_t length = std::strlen(option);
    if (std::strncmp(argument, option, length) != 0)
        return false;
    char *end = nullptr;
    *value = std::strtoull(argument + length, &end, 0);
    return end && *end == '\0' && end != argument + length;
}

} // namespace

#ifndef QOV_FUZZ_DRIVER_ASAN
// One allocation of 2 GiB or more ends the run, as libFuzzer's malloc limit does: a small
// input that asks for that much is a finding even where the allocation would fail quietly
// or succeed on a large machine. The allocator stays glibc's own.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *pointer, size_t size);

namespace {

constexpr size_t kAllocationLimit = size_t(2) << 30;

void checkAllocation(size_t size)
{
    if (size < kAllocationLimit)
        return;
    writeText("\n== an allocation of 2 GiB or more was asked for\n");
    std::abort();
}

} // namespace

extern "C" void *malloc(size_t size) noexcept
{
    checkAllocation(size);
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size) noexcept
{
    size_t total = 0;
    checkAllocation(__builtin_mul_overflow(count, size, &total) ? kAllocationLimit : total);
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *pointer, size_t size) noexcept
{
    checkAllocation(size);
    return __libc_realloc(pointer, size);
}
#endif

int main(int argc, char **argv)
{
    unsigned long long iterations = 1000;
    unsigned long long seed = 1;
    unsigned long long maxSize = 64 * 1024;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (parseNumber(argv[i], "--iterations=", &iterations)
            || parseNumber(argv[i], "--seed=", &seed)
            || parseNumber(argv[i], "--max-size=", &maxSize))
            continue;
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
        paths.emplace_back(argv[i]);
    }
    if (paths.empty()) {
        std::fprintf(stderr,
            "usage: %s [--iterations=N] [--seed=N] [--max-size=N] FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }

    std::vector<Input> corpus;
    for (const std::string &path : paths) {
        if (!collect(path, &corpus))
            return 2;
    }

    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, reportAndDie);
    LLVMFuzzerInitialize(&argc, &argv);

    for (const Input &input : corpus)
        run(input.name, input.bytes);
    const size_t replayed = corpus.size();

    // With no seeds the loop grows inputs from nothing.
    if (corpus.empty())
        corpus.push_back({"(empty)", {}});
    InputMutator mutator(seed);
    for (unsigned long long i = 0; i < iterations; ++i) {
        const Input &base = corpus[mutator.below(corpus.size())];
        const Input &other = corpus[mutator.below(corpus.size())];
        const std::vector<uint8_t> mutated
            = mutator.mutate(base.bytes, other.bytes, static_cast<size_t>(maxSize));
        run("mutation " + std::to_string(i) + " of " + base.name, mutated);
    }

    std::printf(
        "%zu files replayed, %llu mutated inputs run (seed %llu)\n", replayed, iterations, seed);
    return 0;
}
