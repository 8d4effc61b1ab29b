#include "modules/SynthesisRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace standin {

namespace {

// A zstd frame names its own window size; without this cap a 20-byte frame could make the
// decoder reserve 128 MiB. No document is larger than its window needs to be.
constexpr int MaxWindowLog = 24;
static_assert((qsizetype(1) << MaxWindowLog) >= SynthesisRequest::MaxDocumentBytes);

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// "a; b=c; d=\"e;f\"" -> ["a", "b=c", "d=\"e;f\""]: semicolons inside quotes do not split.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    bool escaped = false;
    for (const char c : value) {
        if (quoted) {
            current += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == ';') {
            items.append(current.trimmed());
            current.clear();
            continue;
        }
        if (c == '"')
            quoted = true;
        current += c;
    }
    items.append(current.trimmed());
    return items;
}

QByteArray unquote(const QByteArray &value)
{
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray out;
    bool escaped = false;
    for (const char c : value.mid(1, value.size() - 2)) {
        if (!escaped && c == '\\') {
            escaped = true;
            continue;
        }
        escaped = false;
        out += c;
    }
    return out;
}

// The value of "name=value" among the items after the first (the type), or none.
std::optional<QByteArray> parameter(const QList<QByteArray> &items, const QByteArray &name)
{
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype equals = items[i].indexOf('=');
        if (equals < 0)
            continue;
        if (items[i].left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return unquote(items[i].mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

bool readFinite(const QJsonObject &object, const char *key, double *value)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return false;
    *value = v.toDouble();
    return true;
}

bool readNumbers(const QJsonValue &value, QJsonArray *numbers)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &v : array) {
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return false;
    }
    *numbers = array;
    return true;
}

bool readCurve(const QJsonValue &value, SynthesisCurve *curve, QString *error, const QString &name)
{
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return fail(error, name + QStringLiteral(" is not an array of runs"));
    const QJsonArray runs = value.toArray();
    for (const QJsonValue &runValue : runs) {
        const QJsonObject object = runValue.toObject();
        SynthesisCurveRun run;
        if (!runValue.isObject() || !readFinite(object, "start_time", &run.startSec)
            || !readFinite(object, "hop_time", &run.hopSec) || run.hopSec <= 0)
            return fail(
                error, name + QStringLiteral(" has a run without a start or a positive hop"));
        QJsonArray values;
        if (!readNumbers(object.value(QStringLiteral("values")), &values))
            return fail(error, name + QStringLiteral(" has values that are not numbers"));
        if (values.isEmpty())
            continue;
        run.values.reserve(values.size());
        for (const QJsonValue &v : values) {
            const auto value = static_cast<float>(v.toDouble());
            if (!std::isfinite(value))
                return fail(error, name + QStringLiteral(" has a value out of float range"));
            run.values.push_back(value);
        }
        curve->runs.push_back(std::move(run));
    }
    std::stable_sort(curve->runs.begin(), curve->runs.end(),
        [](const SynthesisCurveRun &a, const SynthesisCurveRun &b) {
            return a.startSec < b.startSec;
        });
    return true;
}

bool readNote(const QJsonValue &value, SynthesisNote *note, QString *error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("a note is not an object"));
    const QJsonObject object = value.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("br"))
        note->kind = SynthesisNote::Kind::Breath;
    else if (type == QLatin1String("general"))
        note->kind = SynthesisNote::Kind::General;
    else if (type == QLatin1String("slur"))
        note->kind = SynthesisNote::Kind::Slur;
    else
        return fail(error, QStringLiteral("a note has an unknown type"));

    if (!readFinite(object, "start_time", &note->startSec)
        || !readFinite(object, "end_time", &note->endSec) || note->endSec < note->startSec)
        return fail(error, QStringLiteral("a note has no valid start_time and end_time"));
    if (note->kind == SynthesisNote::Kind::Breath)
        return true;

    const QJsonValue pitch = object.value(QStringLiteral("pitch"));
    const double key = pitch.toDouble(-1);
    if (!pitch.isDouble() || key < 0 || key > 127 || key != std::floor(key))
        return fail(error, QStringLiteral("a note has no pitch from 0 to 127"));
    note->pitch = static_cast<int>(key);
    if (note->kind == SynthesisNote::Kind::Slur)
        return true;

    const QJsonArray phones = object.value(QStringLiteral("phone")).toArray();
    note->silent = phones.size() == 1 && phones.first().toString() == QLatin1String("cl");
    for (const QJsonValue &phone : note->silent ? QJsonArray() : phones) {
        const QString text = phone.toString();
        if (text.isEmpty() || QStringLiteral("aeiou").contains(text.front().toLower()))
            break;
        ++note->headConsonantPhones;
    }
    for (const auto &[field, target] : {std::pair {"consonant_time_head", &note->consonantHead},
             std::pair {"consonant_time_tail", &note->consonantTail}}) {
        const QJsonValue times = object.value(QLatin1String(field));
        if (times.isUndefined())
            continue;
        QJsonArray numbers;
        if (!readNumbers(times, &numbers))
            return fail(error, QStringLiteral("%1 is not an array of numbers").arg(field));
        *target = numbers;
    }
    return true;
}

} // namespace

std::optional<double> SynthesisCurve::valueAt(double timeSec) const
{
    // The run starting last at or before the time.
    auto after = std::upper_bound(runs.begin(), runs.end(), timeSec,
        [](double t, const SynthesisCurveRun &run) { return t < run.startSec; });
    if (after == runs.begin())
        return std::nullopt;
    const SynthesisCurveRun &run = *(after - 1);
    const double position = (timeSec - run.startSec) / run.hopSec;
    const double last = static_cast<double>(run.values.size() - 1);
    // Written so that NaN and infinity fall out too.
    if (!(position >= 0 && position <= last))
        return std::nullopt;
    const auto index = static_cast<size_t>(position);
    if (index + 1 >= run.values.size())
        return run.values.back();
    const double fraction = position - static_cast<double>(index);
    const double a = run.values[index];
    const double b = run.values[index + 1];
    return a + fraction * (b - a);
}

double SynthesisDocument::startSec() const
{
    double start = notes.front().startSec;
    for (const SynthesisNote &note : notes)
        start = std::min(start, note.startSec);
    return start;
}

double SynthesisDocument::endSec() const
{
    double end = notes.front().endSec;
    for (const SynthesisNote &note : notes)
        end = std::max(end, note.endSec);
    return end;
}

bool SynthesisRequest::parseForm(
    const QByteArray &contentType, const QByteArray &body, SynthesisForm *form, QString *error)
{
    const QList<QByteArray> typeItems = splitParameters(contentType);
    if (typeItems.first().compare("multipart/form-data", Qt::CaseInsensitive) != 0)
        return fail(error, QStringLiteral("the body is not multipart/form-data"));
    const QByteArray boundary = parameter(typeItems, "boundary").value_or(QByteArray());
    if (boundary.isEmpty() || boundary.size() > 70)
        return fail(error, QStringLiteral("the content type has no valid boundary"));

    const QByteArray delimiter = "--" + boundary;
    const QByteArray innerDelimiter = "\r\n" + delimiter;
    qsizetype at = 0;
    if (!body.startsWith(delimiter)) {
        at = body.indexOf(innerDelimiter);
        if (at < 0)
            return fail(error, QStringLiteral("the body has no boundary"));
        at += 2;
    }
    at += delimiter.size();

    bool seen[4] = {};
    QByteArray *fields[4]
        = {&form->pipelineBusiness, &form->compressType, &form->token, &form->flag};
    const char *fieldNames[4] = {"pipeline_business", "compress_type", "qov_token", "flag"};
    for (int parts = 0;; ++parts) {
        if (body.mid(at, 2) == "--")
            return true; // the close delimiter; the epilogue does not matter
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.mid(at, 2) != "\r\n")
            return fail(error, QStringLiteral("a boundary line does not end in CRLF"));
        at += 2;
        if (parts >= MaxParts)
            return fail(error, QStringLiteral("more than %1 parts").arg(MaxParts));

        qsizetype bodyStart = at + 2;
        QByteArray head;
        if (body.mid(at, 2) != "\r\n") {
            const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
            if (headEnd < 0 || headEnd - at > MaxPartHeadBytes)
                return fail(error, QStringLiteral("a part head is unterminated or too long"));
            head = body.mid(at, headEnd - at);
            bodyStart = headEnd + 4;
        }
        const qsizetype next = body.indexOf(innerDelimiter, bodyStart);
        if (next < 0)
            return fail(error, QStringLiteral("a part is not closed by the boundary"));
        const QByteArray content = body.mid(bodyStart, next - bodyStart);
        at = next + innerDelimiter.size();

        std::optional<QByteArray> name;
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                return fail(error, QStringLiteral("a part header has no colon"));
            if (line.left(colon).trimmed().compare("content-disposition", Qt::CaseInsensitive) != 0)
                continue;
            const QList<QByteArray> items = splitParameters(line.mid(colon + 1).trimmed());
            if (items.first().compare("form-data", Qt::CaseInsensitive) != 0)
                return fail(error, QStringLiteral("a part is not form-data"));
            name = parameter(items, "name");
        }
        if (!name)
            return fail(error, QStringLiteral("a part has no Content-Disposition name"));

        if (*name == "file") {
            if (form->files.size() >= MaxFileParts)
                return fail(error, QStringLiteral("more than %1 file parts").arg(MaxFileParts));
            form->files.append(content);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            if (*name != fieldNames[i])
                continue;
            if (seen[i])
                return fail(error, QStringLiteral("the field %1 appears twice").arg(fieldNames[i]));
            seen[i] = true;
            *fields[i] = content;
        }
    }
}

bool SynthesisRequest::decodeDocument(
    const QByteArray &payload, SynthesisDocument *document, QString *error)
{
    const QByteArray::FromBase64Result compressed
        = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!compressed || compressed.decoded.isEmpty())
        return fail(error, QStringLiteral("the file part is not Base64"));
    const std::optional<QByteArray> json = zstdDecompress(compressed.decoded, MaxDocumentBytes);
    if (!json) {
        return fail(error,
            QStringLiteral("the file part is no zstd frame of at most %1 bytes")
                .arg(MaxDocumentBytes));
    }
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(*json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !parsed.isObject())
        return fail(error, QStringLiteral("the sequence document is not a JSON object"));
    const QJsonObject root = parsed.object();

    const QJsonValue notesValue = root.value(QStringLiteral("notes"));
    const QJsonArray notes = notesValue.toArray();
    if (!notesValue.isArray() || notes.isEmpty() || notes.size() > MaxNotes)
        return fail(error, QStringLiteral("the document needs 1 to %1 notes").arg(MaxNotes));
    document->notes.reserve(notes.size());
    double sungSec = 0;
    for (const QJsonValue &value : notes) {
        SynthesisNote note;
        if (!readNote(value, &note, error))
            return false;
        if (note.isSung())
            sungSec += note.endSec - note.startSec;
        document->notes.push_back(std::move(note));
    }
    // The render allocates and works by these spans: bound them before it runs.
    if (!(document->endSec() - document->startSec() <= MaxSpanSec) || !(sungSec <= MaxSungSec)) {
        return fail(error,
            QStringLiteral("the notes span more than %1 s or sing more than %2 s")
                .arg(MaxSpanSec)
                .arg(MaxSungSec));
    }

    const QJsonValue paramsValue = root.value(QStringLiteral("piece_params"));
    if (paramsValue.isUndefined())
        return true;
    if (!paramsValue.isObject())
        return fail(error, QStringLiteral("piece_params is not an object"));
    const QJsonObject params = paramsValue.toObject();
    const struct
    {
        const char *group;
        const char *curve;
        SynthesisCurve *target;
    } curves[] = {
        {"pitch", "user", &document->pitchUser},
        {"pitch", "delta", &document->pitchDelta},
        {"energy", "envelope", &document->energy},
        {"tension", "envelope", &document->tension},
        {"falsetto", "envelope", &document->falsetto},
        {"air", "envelope", &document->air},
    };
    for (const auto &c : curves) {
        const QJsonValue group = params.value(QLatin1String(c.group));
        if (group.isUndefined())
            continue;
        if (!group.isObject())
            return fail(error, QStringLiteral("piece_params.%1 is not an object").arg(c.group));
        const QString name = QStringLiteral("piece_params.%1.%2").arg(c.group, c.curve);
        if (!readCurve(group.toObject().value(QLatin1String(c.curve)), c.target, error, name))
            return false;
    }
    return true;
}

std::optional<QByteArray> SynthesisRequest::zstdDecompress(
    const QByteArray &frames, qsizetype maxBytes)
{
    if (frames.isEmpty())
        return std::nullopt;
    const unsigned long long declared = ZSTD_getFrameContentSize(frames.constData(), frames.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR)
        return std::nullopt;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > static_cast<quint64>(maxBytes))
        return std::nullopt;

    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> context(
        ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context
        || ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, MaxWindowLog)))
        return std::nullopt;

    QByteArray out;
    QByteArray chunk(static_cast<qsizetype>(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    ZSTD_inBuffer input {frames.constData(), static_cast<size_t>(frames.size()), 0};
    size_t remaining = 0;
    for (;;) {
        ZSTD_outBuffer output {chunk.data(), static_cast<size_t>(chunk.size()), 0};
        remaining = ZSTD_decompressStream(context.get(), &output, &input);
        if (ZSTD_isError(remaining))
            return std::nullopt;
        if (out.size() + static_cast<qsizetype>(output.pos) > maxBytes)
            return std::nullopt;
        out.append(chunk.constData(), static_cast<qsizetype>(output.pos));
        // All input taken and the decoder had room to spare: nothing more will come.
        if (input.pos == input.size && output.pos < output.size)
            break;
    }
    // Non-zero: the last frame stops in the middle.
    if (remaining != 0)
        return std::nullopt;
    return out;
}

} // namespace standin
