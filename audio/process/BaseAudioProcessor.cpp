/*
 * Provides the plumbing and level arithmetic that the other nodes build on. A node built without
 * buses of its own gets the stereo pair, and prepareToPlay stores the rate, block size and channel
 * count that derived classes read afterwards. addConnection wires two nodes together and tells the
 * receiving one beforehand. The measuring functions are static and keep no state between calls:
 * sumOfSquares goes through the samples in ever smaller groups, each stage continuing at the index
 * where the one before stopped, and calculateRMS rests on it.
 */
#include "process/BaseAudioProcessor.h"

#include "DebugLog.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qov {

namespace {

#if defined(__x86_64__)
// Four sums of four and the largest size, from `from` to the last whole 16 values; returns
// where it stopped. The maxima take the new values first: a NaN is passed over, as std::max
// passes it over.
__attribute__((target("avx2,fma"))) std::int64_t measureAvx2(
    const float *values, std::int64_t from, std::int64_t count, double &total, float &peak)
{
    // Every bit but the sign: and-ing a float with this mask gives its absolute value without a
    // branch.
    const __m128 size = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m256d sums[4]
        = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    __m128 largest = _mm_set1_ps(peak);
    std::int64_t i = from;
    // Stops before a read could pass the end. With from 0 and count 37 it takes 0 to 15 and 16 to
    // 31 and returns 32; the caller handles the last five.
    for (; i + 16 <= count; i += 16) {
        for (int k = 0; k < 4; ++k) {
            const __m128 four = _mm_loadu_ps(values + i + 4 * k);
            largest = _mm_max_ps(_mm_and_ps(four, size), largest);
            const __m256d wide = _mm256_cvtps_pd(four);
            // A float's square fits a double exactly, so fusing the multiplication with the
            // addition changes no result; it only saves a step.
            sums[k] = _mm256_fmadd_pd(wide, wide, sums[k]);
        }
    }
    const __m256d all
        = _mm256_add_pd(_mm256_add_pd(sums[0], sums[1]), _mm256_add_pd(sums[2], sums[3]));
    double lanes[4];
    _mm256_storeu_pd(lanes, all);
    total += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    float sizes[4];
    _mm_storeu_ps(sizes, largest);
    peak = std::max({peak, sizes[0], sizes[1], sizes[2], sizes[3]});
    return i;
}

// Must be true before measureAvx2 is called, since a CPU lacking either feature would stop on an
// illegal instruction. The answer is worked out on the first call and kept, and the language makes
// that first call thread-safe.
bool hasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
}
#endif

} // namespace

// stereoBuses is static, so it can be called here before any part of the object exists.
BaseAudioProcessor::BaseAudioProcessor()
    : BaseAudioProcessor(stereoBuses())
{ }

BaseAudioProcessor::BaseAudioProcessor(const BusesProperties &buses)
    : juce::AudioProcessor(buses)
{ }

BaseAudioProcessor::~BaseAudioProcessor() = default;

juce::AudioProcessor::BusesProperties BaseAudioProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

void BaseAudioProcessor::setNode(juce::AudioProcessorGraph::Node *node)
{
    m_node = node;
}

void BaseAudioProcessor::setAudioProcessorGraph(juce::AudioProcessorGraph *graph)
{
    m_graph = graph;
}

// Overrides call this before they use m_sampleRate or m_numChannels: the gain node sizes its
// processor by the channel count, the meter its windows by the rate.
void BaseAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    m_sampleRate = sampleRate;
    m_samplesPerBlock = maximumExpectedSamplesPerBlock;
    m_numChannels = getTotalNumOutputChannels();
}

// With destinationChannels {2, 3}, source channel 0 goes to 2 and 1 goes to 3. A single entry
// connects channel 0 alone, entries after the second are ignored, and an empty list returns no
// connections without logging.
std::vector<juce::AudioProcessorGraph::Connection> BaseAudioProcessor::addConnection(
    juce::AudioProcessorGraph::Node *source, juce::AudioProcessorGraph::Node *destination,
    juce::AudioProcessorGraph *graph, const std::vector<int> &destinationChannels,
    juce::AudioProcessorGraph::UpdateKind updateKind)
{
    std::vector<juce::AudioProcessorGraph::Connection> connections;
    if (!source || !destination || !graph) {
        QOV_SDK_LOG << "add connection error.";
        return connections;
    }
    // Null when the destination's processor is of another kind; it is then connected without being
    // told.
    auto *listener = dynamic_cast<BaseAudioProcessor *>(destination->getProcessor());
    const std::size_t count = std::min<std::size_t>(2, destinationChannels.size());
    for (std::size_t i = 0; i < count; ++i) {
        const juce::AudioProcessorGraph::Connection connection {
            {source->nodeID, static_cast<int>(i)}, {destination->nodeID, destinationChannels[i]}};
        // Comes before the graph's answer is known, so a connection the graph goes on to refuse
        // has been announced too.
        if (listener)
            listener->inputConnecting(destinationChannels[i]);
        if (!graph->addConnection(connection, updateKind))
            QOV_SDK_LOG << "add connection error.";
        connections.push_back(connection);
    }
    return connections;
}

// A NaN sample is passed over for the peak but turns the returned sum into NaN.
double BaseAudioProcessor::sumOfSquares(const float *values, std::int64_t count, float *peak)
{
    float largest = 0.0f;
    if (!values || count <= 0) {
        // Written on this early way out too, so a caller may read its peak variable without having
        // set it first.
        if (peak)
            *peak = largest;
        return 0.0;
    }
    // Meters run this over every sample: several sums at once instead of one long chain of
    // dependent additions (each square is exact in double; only the order of the additions
    // differs, far below float precision), and the peak in the same pass.
    std::int64_t i = 0;
    double total = 0.0;
#if defined(__x86_64__)
    if (hasAvx2())
        i = measureAvx2(values, i, count, total, largest);
    // SSE2 belongs to every x86-64 CPU, so this stage needs no check. After the AVX2 stage fewer
    // than 16 values are left and it runs once at most.
    const __m128 size = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // Starts from the peak found so far, so the result below covers both stages.
    __m128 largestFour = _mm_set1_ps(largest);
    __m128d sums[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    for (; i + 8 <= count; i += 8) {
        const __m128 low = _mm_loadu_ps(values + i);
        const __m128 high = _mm_loadu_ps(values + i + 4);
        largestFour = _mm_max_ps(_mm_and_ps(low, size), largestFour);
        largestFour = _mm_max_ps(_mm_and_ps(high, size), largestFour);
        // The conversion widens only the lower two floats; movehl brings the upper two down for a
        // second one.
        const __m128d pairs[4] = {_mm_cvtps_pd(low), _mm_cvtps_pd(_mm_movehl_ps(low, low)),
            _mm_cvtps_pd(high), _mm_cvtps_pd(_mm_movehl_ps(high, high))};
        for (int k = 0; k < 4; ++k)
            sums[k] = _mm_add_pd(sums[k], _mm_mul_pd(pairs[k], pairs[k]));
    }
    const __m128d all = _mm_add_pd(_mm_add_pd(sums[0], sums[1]), _mm_add_pd(sums[2], sums[3]));
    double lanes[2];
    _mm_storeu_pd(lanes, all);
    total += lanes[0] + lanes[1];
    float sizes[4];
    _mm_storeu_ps(sizes, largestFour);
    largest = std::max({largest, sizes[0], sizes[1], sizes[2], sizes[3]});
#endif
    // On other processors these loops do all the work; on x86-64 they get the last seven values at
    // most. With 37 values the first takes 32 to 35 and the second takes 36.
    double rest[4] = {0.0, 0.0, 0.0, 0.0};
    for (; i + 4 <= count; i += 4)
        for (int k = 0; k < 4; ++k) {
            // Widened before multiplying: a product formed in float would already be rounded.
            rest[k] += static_cast<double>(values[i + k]) * values[i + k];
            largest = std::max(largest, std::abs(values[i + k]));
        }
    for (; i < count; ++i) {
        rest[0] += static_cast<double>(values[i]) * values[i];
        largest = std::max(largest, std::abs(values[i]));
    }
    if (peak)
        *peak = largest;
    return total + ((rest[0] + rest[1]) + (rest[2] + rest[3]));
}

// For {0.6, -0.8} the squares add up to 1.0, the mean is 0.5 and the result about 0.707.
float BaseAudioProcessor::calculateRMS(const float *values, std::int64_t count)
{
    if (!values || count <= 0)
        return 0.0f;
    return static_cast<float>(std::sqrt(sumOfSquares(values, count) / static_cast<double>(count)));
}

float BaseAudioProcessor::calculatePeak(const float *values, std::int64_t count)
{
    if (!values || count <= 0)
        return 0.0f;
    float peak = 0.0f;
    // The vector operations take an int count.
    for (std::int64_t done = 0; done < count;) {
        // A count of 2,500,000,000 is taken as two runs of 1,073,741,824 and one of 352,516,352.
        const auto n = static_cast<int>(std::min<std::int64_t>(count - done, 1 << 30));
        const juce::Range<float> range
            = juce::FloatVectorOperations::findMinAndMax(values + done, n);
        // Either end of the range can be the larger in size: from -0.9 to 0.5 the peak is 0.9.
        peak = std::max({peak, std::abs(range.getStart()), std::abs(range.getEnd())});
        done += n;
    }
    return peak;
}

} // namespace qov
