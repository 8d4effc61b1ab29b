#include "modules/SynthesisRenderer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace standin {

namespace {

constexpr double TwoPi = 6.283185307179586;
// Partial k sounds at 1/k of the fundamental's amplitude.
constexpr double PartialAmplitude[]
    = {0, 1, 1 / 2.0, 1 / 3.0, 1 / 4.0, 1 / 5.0, 1 / 6.0, 1 / 7.0, 1 / 8.0};
static_assert(std::size(PartialAmplitude) == SynthesisRenderer::Partials + 1);

// The sung key at a time: the user's pitch where it is drawn (0 is "not drawn"), else the
// note's, plus the vibrato delta. Kept inside the audible range so that the phase stays
// finite whatever the curves say.
double keyAt(const SynthesisDocument &document, const SynthesisNote &note, double timeSec)
{
    double key = note.pitch;
    if (const std::optional<double> user = document.pitchUser.valueAt(timeSec); user && *user != 0)
        key = *user;
    key += document.pitchDelta.valueAt(timeSec).value_or(0);
    return std::clamp(key, 0.0, 135.0);
}

double hertz(double key)
{
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

double energyAt(const SynthesisDocument &document, double timeSec)
{
    return std::clamp(document.energy.valueAt(timeSec).value_or(1.0), 0.0, 2.0);
}

// 0 at the note's edges, 1 from RampSec inside them (less for notes shorter than two ramps).
double rampAt(const SynthesisNote &note, double timeSec)
{
    const double ramp = std::min(SynthesisRenderer::RampSec, (note.endSec - note.startSec) / 2);
    if (ramp <= 0)
        return 0;
    return std::clamp(std::min(timeSec - note.startSec, note.endSec - timeSec) / ramp, 0.0, 1.0);
}

// The samples [first, end) whose times lie inside the note.
std::pair<qint64, qint64> sampleSpan(const SynthesisNote &note, double pstSec, qint64 count)
{
    const auto at = [&](double timeSec) {
        const double index = std::ceil((timeSec - pstSec) * SynthesisRenderer::SampleRate);
        return static_cast<qint64>(std::clamp(index, 0.0, static_cast<double>(count)));
    };
    return {at(note.startSec), at(note.endSec)};
}

void renderVoice(const SynthesisDocument &document, const SynthesisNote &note, double pstSec,
    std::vector<float> &mix)
{
    // Pitch and energy move at the curves' pace (5.8 ms): reading them every 16 samples
    // (0.36 ms) is exact enough and saves most of the work.
    constexpr qint64 ControlSamples = 16;
    const auto [first, end] = sampleSpan(note, pstSec, static_cast<qint64>(mix.size()));
    const double nyquist = SynthesisRenderer::SampleRate / 2.0;
    // The fundamental's phase as a unit phasor, turned by one sample's step.
    double cosPhase = 1;
    double sinPhase = 0;
    double cosStep = 1;
    double sinStep = 0;
    double f0 = 0;
    double gain = 0;
    for (qint64 i = first; i < end; ++i) {
        const double timeSec = pstSec + static_cast<double>(i) / SynthesisRenderer::SampleRate;
        if ((i - first) % ControlSamples == 0) {
            f0 = hertz(keyAt(document, note, timeSec));
            gain = SynthesisRenderer::Level * energyAt(document, timeSec);
            const double step = TwoPi * f0 / SynthesisRenderer::SampleRate;
            cosStep = std::cos(step);
            sinStep = std::sin(step);
            // Rounding would slowly change the phasor's length.
            const double length = std::hypot(cosPhase, sinPhase);
            cosPhase /= length;
            sinPhase /= length;
        }
        // sin(k x) by the Chebyshev recurrence from sin x and cos x.
        double previous = 0;
        double current = sinPhase;
        double voice = 0;
        for (int k = 1; k <= SynthesisRenderer::Partials && k * f0 < nyquist; ++k) {
            voice += current * PartialAmplitude[k];
            const double next = 2 * cosPhase * current - previous;
            previous = current;
            current = next;
        }
        mix[static_cast<size_t>(i)] += static_cast<float>(gain * rampAt(note, timeSec) * voice);
        const double turned = cosPhase * cosStep - sinPhase * sinStep;
        sinPhase = sinPhase * cosStep + cosPhase * sinStep;
        cosPhase = turned;
    }
}

// Low-passed white noise; the generator is fixed so that a render repeats exactly.
void renderBreath(const SynthesisNote &note, double pstSec, quint32 &noise, std::vector<float> &mix)
{
    const auto [first, end] = sampleSpan(note, pstSec, static_cast<qint64>(mix.size()));
    double smoothed = 0;
    for (qint64 i = first; i < end; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double white = noise / 2147483647.5 - 1.0;
        smoothed += 0.25 * (white - smoothed);
        const double timeSec = pstSec + static_cast<double>(i) / SynthesisRenderer::SampleRate;
        mix[static_cast<size_t>(i)] += static_cast<float>(
            SynthesisRenderer::BreathLevel * rampAt(note, timeSec) * smoothed);
    }
}

void appendLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

QByteArray waveFile(const std::vector<float> &mix)
{
    const auto dataBytes = static_cast<quint32>(mix.size() * 2);
    QByteArray out;
    out.reserve(44 + static_cast<qsizetype>(dataBytes));
    out.append("RIFF");
    appendLe(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    appendLe(out, 16, 4);
    appendLe(out, 1, 2); // PCM
    appendLe(out, 1, 2); // mono
    appendLe(out, SynthesisRenderer::SampleRate, 4);
    appendLe(out, SynthesisRenderer::SampleRate * 2, 4);
    appendLe(out, 2, 2);
    appendLe(out, 16, 2);
    out.append("data");
    appendLe(out, dataBytes, 4);
    for (float sample : mix) {
        if (!std::isfinite(sample))
            sample = 0;
        const auto value
            = static_cast<qint16>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        appendLe(out, static_cast<quint16>(value), 2);
    }
    return out;
}

QJsonObject curveObject(
    double pstSec, const std::vector<double> &values, const QJsonArray &intervals)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return QJsonObject {{QStringLiteral("hop_time"), SynthesisRenderer::HopSec},
        {QStringLiteral("start_time"), pstSec}, {QStringLiteral("values"), array},
        {QStringLiteral("enable_intervals"), intervals}};
}

} // namespace

QByteArray SynthesisRenderer::renderWave(const SynthesisDocument &document)
{
    const double pstSec = document.startSec();
    const double lengthSec = document.endSec() - pstSec + TailSec;
    std::vector<float> mix(static_cast<size_t>(std::llround(lengthSec * SampleRate)), 0.0f);
    quint32 noise = 0x9e3779b9u;
    for (const SynthesisNote &note : document.notes) {
        if (note.kind == SynthesisNote::Kind::Breath)
            renderBreath(note, pstSec, noise, mix);
        else if (note.isSung())
            renderVoice(document, note, pstSec, mix);
    }
    return waveFile(mix);
}

QJsonObject SynthesisRenderer::parameterFile(const SynthesisDocument &document)
{
    QJsonArray notes;
    for (const SynthesisNote &note : document.notes) {
        if (note.kind != SynthesisNote::Kind::General)
            continue;
        QJsonObject entry;
        if (note.consonantHead) {
            entry.insert(QStringLiteral("consonant_time_head"), *note.consonantHead);
        } else if (note.headConsonantPhones > 0) {
            // The AI server times the consonants the studio left to it.
            QJsonArray times;
            for (int i = 0; i < note.headConsonantPhones; ++i)
                times.append(DefaultConsonantSec);
            entry.insert(QStringLiteral("consonant_time_head"), times);
        }
        if (note.consonantTail)
            entry.insert(QStringLiteral("consonant_time_tail"), *note.consonantTail);
        notes.append(entry);
    }

    std::vector<const SynthesisNote *> sung;
    for (const SynthesisNote &note : document.notes) {
        if (note.isSung())
            sung.push_back(&note);
    }
    std::stable_sort(sung.begin(), sung.end(),
        [](const SynthesisNote *a, const SynthesisNote *b) { return a->startSec < b->startSec; });

    const double pstSec = document.startSec();
    const auto count = static_cast<size_t>((document.endSec() - pstSec) / HopSec) + 1;
    std::vector<double> pitch(count, 0), energy(count, 0), tension(count, 0), falsetto(count, 0),
        air(count, 0);
    QJsonArray intervals;
    qint64 intervalStart = -1;
    size_t next = 0; // first sung note starting after the sample
    for (size_t i = 0; i <= count; ++i) {
        const SynthesisNote *note = nullptr;
        const double timeSec = pstSec + static_cast<double>(i) * HopSec;
        if (i < count) {
            while (next < sung.size() && sung[next]->startSec <= timeSec)
                ++next;
            if (next > 0 && timeSec < sung[next - 1]->endSec)
                note = sung[next - 1];
        }
        if (note) {
            if (intervalStart < 0)
                intervalStart = static_cast<qint64>(i);
            pitch[i] = keyAt(document, *note, timeSec);
            energy[i] = energyAt(document, timeSec);
            tension[i] = document.tension.valueAt(timeSec).value_or(1.0);
            falsetto[i] = document.falsetto.valueAt(timeSec).value_or(1.0);
            air[i] = document.air.valueAt(timeSec).value_or(1.0);
        } else if (intervalStart >= 0) {
            intervals.append(QJsonObject {{QStringLiteral("start_index"), intervalStart},
                {QStringLiteral("end_index"), static_cast<qint64>(i) - 1}});
            intervalStart = -1;
        }
    }
    // No interval at all would read as "every value is valid": send no values instead.
    if (intervals.isEmpty()) {
        for (std::vector<double> *values : {&pitch, &energy, &tension, &falsetto, &air})
            values->clear();
    }

    QJsonObject params;
    const std::pair<const char *, const std::vector<double> *> curves[] = {{"pitch", &pitch},
        {"energy", &energy}, {"tension", &tension}, {"falsetto", &falsetto}, {"air", &air}};
    for (const auto &[name, values] : curves) {
        params.insert(QLatin1String(name),
            QJsonObject {{QStringLiteral("synth"), curveObject(pstSec, *values, intervals)}});
    }
    return QJsonObject {{QStringLiteral("notes"), notes}, {QStringLiteral("piece_params"), params}};
}

QByteArray SynthesisRenderer::encodeParameterFile(const QJsonObject &file)
{
    const QByteArray json = QJsonDocument(file).toJson(QJsonDocument::Compact);
    QByteArray frame(static_cast<qsizetype>(ZSTD_compressBound(json.size())), Qt::Uninitialized);
    const size_t written
        = ZSTD_compress(frame.data(), frame.size(), json.constData(), json.size(), 3);
    if (ZSTD_isError(written))
        return {};
    frame.truncate(static_cast<qsizetype>(written));
    return frame.toBase64();
}

} // namespace standin
