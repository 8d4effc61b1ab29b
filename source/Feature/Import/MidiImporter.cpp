/*
 * Reads MIDI bytes through MidiIO and makes sing patterns of the tracks that have notes. parse
 * opens the data, gives up if firstUnusableBpm reports a tempo, and hands the rest to parseMidi,
 * which filters each track's notes, has ImportUtils repair them and wraps them in a padded
 * pattern. The note limit is shared by all tracks of a file, while the language index advances
 * only on tracks with notes.
 */
#include "Feature/Import/MidiImporter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/UfDataIO.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Import/ImportUtils.h"
#include "Platform/Midifile/MidiFile.h"

namespace {

constexpr int kTicksPerBeat = 480;
constexpr int kMetaTempo = 0x51;

// The first tempo of the file that a project cannot play, as ufdata tempos are judged; NaN
// for none. The reader skips a tempo event of 0 us per quarter as no tempo at all, so the
// events are walked here: such an event is an infinite tempo.
double firstUnusableBpm(const QByteArray &bytes)
{
    // The explicit size matters: MIDI data is binary, and a string built from the pointer alone
    // would end at the first zero byte.
    std::istringstream input(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    const smf::MidiFile file(input);
    for (int t = 0; t < file.getTrackCount(); ++t) {
        const smf::MidiEventList &events = file[t];
        for (int e = 0; e < events.getEventCount(); ++e) {
            const smf::MidiEvent &event = events[e];
            if (!event.isMeta() || event.getMetaType() != kMetaTempo || event.size() != 5)
                continue;
            const double bpm
                = event.isTempo() ? event.getTempoBPM() : std::numeric_limits<double>::infinity();
            if (!UfDataIO::isUsableBpm(bpm))
                return bpm;
        }
    }
    // NaN is free to mean "none", because an infinite tempo is itself a result to report.
    return std::numeric_limits<double>::quiet_NaN();
}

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
    // This is a full read of the file, and parse reads the same bytes again, so detection costs
    // about as much as opening.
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
    const double bpm = firstUnusableBpm(bytes);
    // NaN equals nothing, not even itself, so only isnan can tell the "none" result.
    if (!std::isnan(bpm)) {
        QOV_LOG_WARN << "MIDI file refused: a tempo of" << bpm
                     << "bpm, where a project takes above 0 up to" << UfDataIO::kMaxBpm;
        return {};
    }
    return parseMidi(*data, languages, balanced, placeholderLyric);
}

// Runs no tempo check of its own; that happens in parse, before this call. A direct caller gets
// the tempos of the data as they are.
ProjectParseResult MidiImporter::parseMidi(const MidiIO::ImportedMidiData &data,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    using namespace ForeignProjectIOLimits;
    ProjectParseResult result;
    // The tempos are kept even if no track yields a pattern.
    result.tempos = data.tempos;
    qsizetype taken = 0;
    qsizetype imported = 0;
    // The shorter list sets the bound, so both can be indexed by track without a further check.
    const qsizetype tracks = std::min(data.notes.size(), data.lyrics.size());
    for (qsizetype t = 0; t < tracks; ++t) {
        const QList<std::shared_ptr<NoteInfo>> &trackNotes = data.notes.at(t);
        if (trackNotes.isEmpty())
            continue;
        // Counts tracks with notes, not file tracks: if track 0 is empty and tracks 1 and 2 have
        // notes, track 1 takes the first language and track 2 the second.
        const LanguageNS::Language language = ImportUtils::languageOfTrack(languages, imported++);
        const QList<QString> &lyrics = data.lyrics.at(t);
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (qsizetype i = 0; i < trackNotes.size(); ++i) {
            const std::shared_ptr<NoteInfo> &note = trackNotes.at(i);
            // Beyond what a project holds; the reader allows any int tick.
            if (!note || qint64(note->pos) + note->dur > kMaxTick || taken >= kMaxNotes)
                continue;
            // Only notes that are kept count towards the limit, and the count runs on from track
            // to track.
            ++taken;
            // Lyrics are matched by the note's index in the file's track, so a note left out above
            // doesn't shift the lyrics of those after it. Notes past the end of the lyrics get an
            // empty one, which the repair fills.
            notes.append(std::make_shared<SingNoteInfo>(note->pos, note->dur, note->pitch,
                i < lyrics.size() ? lyrics.at(i) : QString(), Syllable(), language, QList<int>(),
                QList<int>(), nullptr, 0));
        }
        notes = ImportUtils::repairImportedNotes(notes, language, placeholderLyric, balanced);
        if (notes.isEmpty())
            continue;
        // Starting at one beat gives very short tracks a minimum. With one more beat added below,
        // a last note ending at tick 200 gives a length of 960, and one ending at 1920 gives 2400,
        // before the padding to full measures.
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
