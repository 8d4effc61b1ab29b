// A request to the stand-in's AI synthesis route, seen three ways so that mutations reach
// every layer: the whole form (first line: the Content-Type value, then the body), the input
// as one file part, and the input as the JSON of a sequence document.
#include <QByteArray>

#include <zstd.h>

#include <cmath>

#include "modules/SynthesisRenderer.h"
#include "modules/SynthesisRequest.h"
#include "support/FuzzSupport.h"

namespace {

using standin::SynthesisRenderer;
using standin::SynthesisRequest;

// Documents this short are also rendered: the renderer trusts what the reader let through.
constexpr double RenderedSpanSec = 2;

void checkDocument(const QByteArray &payload)
{
    standin::SynthesisDocument document;
    QString error;
    if (!SynthesisRequest::decodeDocument(payload, &document, &error)) {
        QOV_FUZZ_CHECK(!error.isEmpty());
        return;
    }
    QOV_FUZZ_CHECK(!document.notes.empty());
    QOV_FUZZ_CHECK(document.notes.size() <= size_t(SynthesisRequest::MaxNotes));
    const double spanSec = document.endSec() - document.startSec();
    QOV_FUZZ_CHECK(spanSec >= 0 && spanSec <= SynthesisRequest::MaxSpanSec);
    if (spanSec > RenderedSpanSec)
        return;

    const QByteArray wave = SynthesisRenderer::renderWave(document);
    const auto samples
        = std::llround((spanSec + SynthesisRenderer::TailSec) * SynthesisRenderer::SampleRate);
    QOV_FUZZ_CHECK(wave.size() == 44 + 2 * samples);
    const QByteArray parameters
        = SynthesisRenderer::encodeParameterFile(SynthesisRenderer::parameterFile(document));
    const std::optional<QByteArray> json = SynthesisRequest::zstdDecompress(
        QByteArray::fromBase64(parameters), SynthesisRequest::MaxDocumentBytes);
    QOV_FUZZ_CHECK(json && json->startsWith("{"));
}

QByteArray asPayload(const QByteArray &json)
{
    QByteArray frame(static_cast<qsizetype>(ZSTD_compressBound(json.size())), Qt::Uninitialized);
    const size_t size = ZSTD_compress(frame.data(), frame.size(), json.constData(), json.size(), 1);
    QOV_FUZZ_CHECK(!ZSTD_isError(size));
    frame.truncate(static_cast<qsizetype>(size));
    return frame.toBase64();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = qovfuzz::bytes(data, size);

    const qsizetype lineEnd = input.indexOf('\n');
    standin::SynthesisForm form;
    QString error;
    if (lineEnd >= 0
        && SynthesisRequest::parseForm(
            input.left(lineEnd), input.mid(lineEnd + 1), &form, &error)) {
        QOV_FUZZ_CHECK(form.files.size() <= SynthesisRequest::MaxFileParts);
        for (const QByteArray &file : form.files)
            checkDocument(file);
    } else if (lineEnd >= 0) {
        QOV_FUZZ_CHECK(!error.isEmpty());
    }

    checkDocument(input);
    checkDocument(asPayload(input));
    return 0;
}
