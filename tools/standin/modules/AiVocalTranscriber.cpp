#include "modules/AiVocalTranscriber.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Below this RMS a frame is silence, whatever its shape.
constexpr double kSilenceRms = 1e-3;
// A dip of the normalised difference below this is a period.
constexpr double kPeriodThreshold = 0.15;
// Beyond the first dip below kPeriodThreshold, nothing deeper than this counts as voiced.
constexpr double kVoicedThreshold = 0.3;
constexpr double kWindowSec = 0.025;
constexpr int kTargetRate = 16000;
constexpr int kMedianFrames = 5;

// A boxcar low-pass and decimation: pitch lives far below what a 16 kHz rate keeps.
std::vector<float> decimate(const float *samples, size_t count, int factor)
{
    if (factor <= 1)
        return std::vector<float>(samples, samples + count);
    std::vector<float> out(count / size_t(factor));
    for (size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (int k = 0; k < factor; ++k)
            sum += samples[i * size_t(factor) + size_t(k)];
        out[i] = float(sum / factor);
    }
    return out;
}

struct Frame
{
    const std::vector<float> &signal;
    long long start; // may lie before the signal: missing samples are silence

    double at(long long index) const
    {
        const long long i = start + index;
        return i >= 0 && i < (long long)signal.size() ? signal[size_t(i)] : 0.0;
    }
};

// YIN on one frame: the frequency in Hz, or 0.
double framePitch(const Frame &frame, int window, int minLag, int maxLag, int rate,
    std::vector<double> &difference)
{
    double energy = 0;
    for (int j = 0; j < window + maxLag; ++j)
        energy += frame.at(j) * frame.at(j);
    if (std::sqrt(energy / (window + maxLag)) < kSilenceRms)
        return 0;

    difference.assign(size_t(maxLag) + 2, 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int j = 0; j < window; ++j) {
            const double delta = frame.at(j) - frame.at(j + lag);
            sum += delta * delta;
        }
        difference[size_t(lag)] = sum;
    }
    // Cumulative mean normalisation.
    double running = 0;
    difference[0] = 1;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        running += difference[size_t(lag)];
        difference[size_t(lag)] = running > 0 ? difference[size_t(lag)] * lag / running : 1;
    }

    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (difference[size_t(lag)] < kPeriodThreshold) {
            while (lag + 1 <= maxLag && difference[size_t(lag) + 1] < difference[size_t(lag)])
                ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0) {
        best = minLag;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            if (difference[size_t(lag)] < difference[size_t(best)])
                best = lag;
        }
        if (difference[size_t(best)] >= kVoicedThreshold)
            return 0;
    }
    double lag = best;
    if (best > 1 && best <= maxLag) {
        const double a = difference[size_t(best) - 1];
        const double b = difference[size_t(best)];
        const double c = difference[size_t(best) + 1];
        const double curve = a - 2 * b + c;
        if (curve > 0)
            lag += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
    }
    return rate / lag;
}

int roundedPitch(double pitch)
{
    return pitch > 0 ? int(std::lround(pitch)) : 0;
}

// The lyric and phones of "la" in the language, as the studio's phone tables spell it.
struct Lyric
{
    const char *syllable;
    const char *head;
    const char *vowel;
};

Lyric lyricOf(const QString &language)
{
    if (language == QLatin1String("ch"))
        return {"\xe5\x95\xa6", "l", "a"}; // 啦
    if (language == QLatin1String("jp"))
        return {"\xe3\x82\x89", "r", "a"}; // ら
    return {"la", "l", "aa"};
}

} // namespace

std::vector<double> AiVocalTranscriber::trackPitch(
    const float *samples, size_t count, int sampleRate)
{
    if (!samples || count == 0 || sampleRate <= 0)
        return {};
    const int factor = std::max(1, sampleRate / kTargetRate);
    const std::vector<float> signal = decimate(samples, count, factor);
    const int rate = sampleRate / factor;
    const int window = std::max(8, int(kWindowSec * rate));
    const int maxLag = std::max(2, int(rate / MinHz));
    const int minLag = std::clamp(int(rate / MaxHz), 2, maxLag);

    const double seconds = double(count) / sampleRate;
    const size_t frames = size_t(seconds / HopSec) + 1;
    std::vector<double> pitches(frames, 0.0);
    std::vector<double> difference;
    for (size_t i = 0; i < frames; ++i) {
        const long long centre = std::llround(double(i) * HopSec * rate);
        const Frame frame {signal, centre - (window + maxLag) / 2};
        const double hz = framePitch(frame, window, minLag, maxLag, rate, difference);
        pitches[i] = hz >= MinHz && hz <= MaxHz ? 69.0 + 12.0 * std::log2(hz / 440.0) : 0.0;
    }
    return pitches;
}

std::vector<AiVocalTranscriber::Note> AiVocalTranscriber::notes(const std::vector<double> &pitches)
{
    // A median over a few frames keeps one stray frame from splitting a note.
    std::vector<int> rounded(pitches.size());
    std::vector<int> window;
    for (size_t i = 0; i < pitches.size(); ++i) {
        window.clear();
        for (int k = -kMedianFrames / 2; k <= kMedianFrames / 2; ++k) {
            const long long j = (long long)i + k;
            if (j >= 0 && j < (long long)pitches.size())
                window.push_back(roundedPitch(pitches[size_t(j)]));
        }
        std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
        rounded[i] = window[window.size() / 2];
    }

    const size_t minFrames = size_t(std::lround(MinNoteSec / HopSec));
    std::vector<Note> result;
    size_t i = 0;
    while (i < rounded.size()) {
        size_t end = i;
        while (end < rounded.size() && rounded[end] == rounded[i])
            ++end;
        // The last frame sits on the audio's end: a note never outlasts the audio.
        const double endSec = double(std::min(end, rounded.size() - 1)) * HopSec;
        if (rounded[i] > 0 && end - i >= minFrames)
            result.push_back(Note {double(i) * HopSec, endSec, rounded[i]});
        i = end;
    }
    return result;
}

QJsonObject AiVocalTranscriber::pieceDocument(
    const std::vector<Note> &notes, const std::vector<double> &pitches, const QString &language)
{
    const Lyric lyric = lyricOf(language);
    QJsonArray noteArray;
    for (const Note &note : notes) {
        noteArray.append(QJsonObject {{QStringLiteral("start_time"), note.startSec},
            {QStringLiteral("end_time"), note.endSec}, {QStringLiteral("pitch"), note.pitch},
            {QStringLiteral("language"), language},
            {QStringLiteral("syllable"), QString::fromUtf8(lyric.syllable)},
            {QStringLiteral("phone"),
                QJsonArray {QString::fromLatin1(lyric.head), QString::fromLatin1(lyric.vowel)}}});
    }
    QJsonArray values;
    for (const double pitch : pitches)
        values.append(pitch);
    const QJsonObject user {{QStringLiteral("start_time"), 0}, {QStringLiteral("hop_time"), HopSec},
        {QStringLiteral("values"), values},
        {QStringLiteral("enable_intervals"),
            QJsonArray {QJsonObject {{QStringLiteral("start_index"), 0},
                {QStringLiteral("end_index"), int(pitches.size()) - 1}}}}};
    return QJsonObject {{QStringLiteral("notes"), noteArray},
        {QStringLiteral("piece_params"),
            QJsonObject {{QStringLiteral("pitch"), QJsonObject {{QStringLiteral("user"), user}}}}}};
}

} // namespace standin
