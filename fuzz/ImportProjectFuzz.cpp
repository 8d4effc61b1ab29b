// A file given to the import: its format told by content (the extension's or the caller's
// format only a hint), then parsed by that importer; the same bytes also go to the piece and
// sequence importers, which the manager does not offer. The first byte picks the file's
// suffix and the hint; the rest is the file.
#include <QString>

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Import/ImportManager.h"
#include "Feature/Import/PieceImporter.h"
#include "Feature/Import/QOVSImporter.h"
#include "support/FuzzSupport.h"

using ForeignProjectIODefines::ForeignProjectFormat;

namespace {

// The program's own documents: one pattern at one tempo of 120 bpm, or nothing.
void checkPieceDocument(const BaseProjectImporter &importer, const QByteArray &bytes)
{
    bool balanced = false;
    const ProjectParseResult result = importer.parse(bytes, {}, &balanced, QString());
    QOV_FUZZ_CHECK(!balanced);
    if (!result.isValid())
        return;
    QOV_FUZZ_CHECK(importer.maybeValid(bytes));
    QOV_FUZZ_CHECK(result.patterns.size() == 1 && result.patterns.first());
    QOV_FUZZ_CHECK(result.tempos.size() == 1 && result.tempos.first()->bpm == 120.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const kSuffixes[] = {"mid", "MIDI", "ufdata", "txt"};
    const uint8_t selector = data[0];
    const QString name = QStringLiteral("import.%1").arg(QLatin1String(kSuffixes[selector % 4]));
    const auto hint = ForeignProjectFormat((selector / 4) % 5);
    const QByteArray bytes = qovfuzz::bytes(data + 1, size - 1);
    const QString path = qovfuzz::writeTempFile(name, bytes);

    ImportManager *manager = ImportManager::instance();
    const ForeignProjectFormat guessed = manager->guessForeignProjectFormat(bytes, hint);
    // Only registered importers answer.
    QOV_FUZZ_CHECK(guessed == ForeignProjectFormat::Invalid || manager->getImporterFor(guessed));

    bool balanced = false;
    const ProjectParseResult result = manager->importProject(
        path, hint, {LanguageNS::Language(-1)}, &balanced, QStringLiteral("?"));
    checkPieceDocument(PieceImporter(), bytes);
    checkPieceDocument(QOVSImporter(), bytes);
    if (guessed == ForeignProjectFormat::Invalid) {
        QOV_FUZZ_CHECK(!result.isValid() && !balanced);
        return 0;
    }
    for (const auto &tempo : result.tempos)
        QOV_FUZZ_CHECK(tempo);
    // Patterns a project can hold: in the tick range, notes balanced to one line (none
    // overlapping) of at least 15 ticks each, every note with a lyric.
    for (const auto &pattern : result.patterns) {
        QOV_FUZZ_CHECK(pattern && pattern->pos == 0 && pattern->dur >= 0);
        QOV_FUZZ_CHECK(pattern->dur <= 2 * ForeignProjectIOLimits::kMaxTick);
        QOV_FUZZ_CHECK(pattern->clipDur == pattern->dur);
        for (qsizetype i = 0; i < pattern->notes.size(); ++i) {
            const auto &note = pattern->notes.at(i);
            QOV_FUZZ_CHECK(note && note->dur >= 15 && !note->lyric.isEmpty());
            QOV_FUZZ_CHECK(note->endPos() <= pattern->dur);
            if (i > 0)
                QOV_FUZZ_CHECK(pattern->notes.at(i - 1)->endPos() <= note->pos);
        }
    }
    return 0;
}
