#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Byte-level mutations in the manner of libFuzzer's: bit flips, byte and integer
// overwrites with boundary values, insertion, erasure, duplication, and splicing with
// another input. The same seed gives the same sequence of inputs on every machine (no
// standard distribution is used, as their results differ between libraries).
class InputMutator
{
public:
    explicit InputMutator(uint64_t seed);

    // A number in [0, bound); 0 for bound 0.
    size_t below(size_t bound);

    // The input changed by one to four mutations, at most maxSize bytes long. other is
    // the splice partner (may be the input itself, may be empty).
    std::vector<uint8_t> mutate(
        const std::vector<uint8_t> &input, const std::vector<uint8_t> &other, size_t maxSize);

private:
    uint64_t next();
    void mutateOnce(std::vector<uint8_t> &data, const std::vector<uint8_t> &other);

    uint64_t m_state;
};
