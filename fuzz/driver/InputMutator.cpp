#include "driver/InputMutator.h"

#include <algorithm>
#include <iterator>

namespace {

// Sizes, counts and lengths in readers break at these.
constexpr uint8_t kBytes[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};
constexpr uint32_t kWords[] = {0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x10000, 0x7fffffff,
    0x80000000, 0xfffffffe, 0xffffffff};

} // namespace

InputMutator::InputMutator(uint64_t seed)
    : m_state(seed)
{ }

// splitmix64: small, fast, and the same everywhere.
uint64_t InputMutator::next()
{
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

size_t InputMutator::below(size_t bound)
{
    return bound == 0 ? 0 : static_cast<size_t>(next() % bound);
}

std::vector<uint8_t> InputMutator::mutate(
    const std::vector<uint8_t> &input, const std::vector<uint8_t> &other, size_t maxSize)
{
    std::vector<uint8_t> data = input;
    const size_t count = 1 + below(4);
    for (size_t i = 0; i < count; ++i)
        mutateOnce(data, other);
    if (data.size() > maxSize)
        data.resize(maxSize);
    return data;
}

void InputMutator::mutateOnce(std::vector<uint8_t> &data, const std::vector<uint8_t> &other)
{
    // An empty input can only grow.
    const size_t kind = data.empty() ? 4 : below(8);
    switch (kind) {
    case 0: // flip one bit
        data[below(data.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
    case 1: // any byte
        data[below(data.size())] = static_cast<uint8_t>(next());
        break;
    case 2: // a boundary byte
        data[below(data.size())] = kBytes[below(std::size(kBytes))];
        break;
    case 3: { // a boundary integer of 2 or 4 bytes, either byte order
        const uint32_t word = kWords[below(std::size(kWords))];
        const size_t width = below(2) ? 4 : 2;
        const bool bigEndian = below(2);
        const size_t at = below(data.size());
        for (size_t b = 0; b < width && at + b < data.size(); ++b) {
            const size_t shift = bigEndian ? (width - 1 - b) * 8 : b * 8;
            data[at + b] = static_cast<uint8_t>(word >> shift);
        }
        break;
    }
    case 4: { // insert up to 8 bytes, any or a repeated boundary byte
        const size_t at = below(data.size() + 1);
        const size_t length = 1 + below(8);
        const bool repeated = below(2);
        const uint8_t fill = kBytes[below(std::size(kBytes))];
        std::vector<uint8_t> inserted(length);
        for (uint8_t &byte : inserted)
            byte = repeated ? fill : static_cast<uint8_t>(next());
        data.insert(
            data.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
        break;
    }
    case 5: { // erase a range
        const size_t at = below(data.size());
        const size_t length = 1 + below(std::min<size_t>(data.size() - at, 16));
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
            data.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
    }
    case 6: { // copy a range of the input elsewhere into it
        const size_t from = below(data.size());
        const size_t length = 1 + below(std::min<size_t>(data.size() - from, 64));
        const std::vector<uint8_t> chunk(data.begin() + static_cast<std::ptrdiff_t>(from),
            data.begin() + static_cast<std::ptrdiff_t>(from + length));
        const size_t at = below(data.size() + 1);
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
        break;
    }
    default: { // splice: the head of this input, the tail of the other
        if (other.empty())
            break;
        const size_t cut = below(data.size() + 1);
        const size_t otherCut = below(other.size());
        data.resize(cut);
        data.insert(data.end(), other.begin() + static_cast<std::ptrdiff_t>(otherCut), other.end());
        break;
    }
    }
}
