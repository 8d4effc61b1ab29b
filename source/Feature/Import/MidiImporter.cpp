#include "Feature/Import/MidiImporter.h"

#include <QCoreApplication>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Import/ImportUtils.h"

namespace {

constexpr int kTicksPerBeat = 480;

} // namespace

QString MidiImporter::formatName() const
{
    return QCoreApplication::translate("MidiImporter", "MIDI 文件");
}

QStringList MidiImporter::supportedExtensions() const
{
    return {QStringLiteral("mid"), QStringLiteral("midi")};
}

ForeignProjectIODefines::ForeignProjectFormat MidiImporter::format() const
{
    return ForeignProjectIODefines::ForeignProjectFormat::MIDI;
}

bool MidiImporter::maybeValid(const QByteArray &bytes) const
{
    return MidiIO::openMidi(bytes) != nullptr;
}

ProjectParseResult MidiImporter::parse(const QByteArray &bytes,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    QString error;
    const std::shared_ptr<MidiIO::ImportedMidiData> data = MidiIO::openMidi(bytes, &error);
    if (!data) {
        QOV_LOG_WARN << "MIDI file not read:" << error;
        return {};
    }
    return parseMidi(*data, languages, balanced, placeholderLyric);
}

ProjectParseResult MidiImporter::parseMidi(const MidiIO::ImportedMidiData &data,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    using namespace ForeignProjectIOLimits;
    ProjectParseResult result;
    result.tempos = data.tempos;
    qsizetype taken = 0;
    qsizetype imported = 0;
    const qsizetype tracks = std::min(data.notes.size(), data.lyrics.size());
    for (qsizetype t = 0; t < tracks; ++t) {
        const QList<std::shared_ptr<NoteInfo>> &trackNotes = data.notes.at(t);
        if (trackNotes.isEmpty())
            continue;
        const LanguageNS::Language language = ImportUtils::languageOfTrack(languages, imported++);
        const QList<QString> &lyrics = data.lyrics.at(t);
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (qsizetype i = 0; i < trackNotes.size(); ++i) {
            const std::shared_ptr<NoteInfo> &note = trackNotes.at(i);
            // Beyond what a project holds; the reader allows any int tick.
            if (!note || qint64(note->pos) + note->dur > kMaxTick || taken >= kMaxNotes)
                continue;
            ++taken;
            notes.append(std::make_shared<SingNoteInfo>(note->pos, note->dur, note->pitch,
                i < lyrics.size() ? lyrics.at(i) : QString(), Syllable(), language, QList<int>(),
                QList<int>(), nullptr, 0));
        }
        notes = ImportUtils::repairImportedNotes(notes, language, placeholderLyric, balanced);
        if (notes.isEmpty())
            continue;
        int end = kTicksPerBeat;
        for (const auto &note : std::as_const(notes))
            end = std::max(end, note->endPos());
        const int length = end + kTicksPerBeat;
        auto pattern = std::make_shared<SingPatternInfo>(
            t < data.trackNames.size() ? data.trackNames.at(t) : QString(), 0, length, 0, length,
            true, notes, ParametersInfo());
        TrackUtils::paddingPatternToFullMeasure(pattern);
        result.patterns.append(pattern);
    }
    if (taken >= kMaxNotes)
        QOV_LOG_WARN << "MIDI notes beyond" << kMaxNotes << "are left out";
    return result;
}
