#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// One run of a sampled curve: values hopSec apart from startSec.
struct SynthesisCurveRun
{
    double startSec = 0;
    double hopSec = 0; // > 0
    std::vector<float> values;
};

// Runs sorted by start; where none covers a time the curve is undefined there.
struct SynthesisCurve
{
    std::vector<SynthesisCurveRun> runs;

    // The value at the time, linear between neighbouring samples; none where undefined.
    std::optional<double> valueAt(double timeSec) const;
};

struct SynthesisNote
{
    enum class Kind { Breath, General, Slur };

    Kind kind = Kind::General;
    double startSec = 0;
    double endSec = 0; // >= startSec
    int pitch = 0; // MIDI key; General and Slur only
    bool silent = false; // a General entry whose only phoneme is the closure "cl"
    std::optional<QJsonArray> consonantHead; // as sent, numbers only
    std::optional<QJsonArray> consonantTail;
    int headConsonantPhones = 0; // phonemes before the first vowel; General only

    bool isSung() const { return kind != Kind::Breath && !silent; }
};

// What the renderer needs of one sequence document; every time in seconds.
struct SynthesisDocument
{
    std::vector<SynthesisNote> notes; // as sent, at least one
    SynthesisCurve pitchUser; // MIDI key; 0 means "use the note's pitch"
    SynthesisCurve pitchDelta; // semitones added on top
    SynthesisCurve energy;
    SynthesisCurve tension;
    SynthesisCurve falsetto;
    SynthesisCurve air;

    double startSec() const; // earliest start of any entry
    double endSec() const; // latest end of any entry
};

// The multipart form of one synthesis or parameter request.
struct SynthesisForm
{
    QList<QByteArray> files; // bodies of the "file" parts, in order
    QByteArray pipelineBusiness;
    QByteArray compressType;
    QByteArray token;
    QByteArray flag;
};

// Reads what a client posts to the synthesis route: the multipart form, then each file part
// as Base64 of a zstd frame of a sequence document. Every size and count taken from the
// request is checked before anything is allocated for it. Main thread only (pure functions).
class SynthesisRequest
{
public:
    static constexpr int MaxParts = 64;
    static constexpr int MaxFileParts = 8; // a parameter request carries up to five
    static constexpr qsizetype MaxPartHeadBytes = 8 * 1024;
    static constexpr qsizetype MaxDocumentBytes = 16 * 1024 * 1024; // decompressed
    static constexpr int MaxNotes = 4096;
    static constexpr double MaxSpanSec = 120; // first start to last end of one document
    // Sung seconds summed over all notes: overlapping notes must not multiply the work.
    static constexpr double MaxSungSec = 4 * MaxSpanSec;

    // contentType: the request's Content-Type value. False with a reason on bad input.
    static bool parseForm(
        const QByteArray &contentType, const QByteArray &body, SynthesisForm *form, QString *error);
    // One file part: Base64, zstd, JSON. False with a reason on bad input.
    static bool decodeDocument(
        const QByteArray &payload, SynthesisDocument *document, QString *error);
    // The whole content of the zstd frames, or none when it is damaged or larger than
    // maxBytes.
    static std::optional<QByteArray> zstdDecompress(const QByteArray &frames, qsizetype maxBytes);
};

} // namespace standin
