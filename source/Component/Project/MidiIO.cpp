/*
 * Reads Standard MIDI Files into note, lyric, name and tempo lists, and writes project tracks out
 * as MIDI data. Import checks the header, parses, links note-ons to their note-offs and then
 * rescales ticks track by track; one tick out of range makes the whole result null. Export fills a
 * file in absolute ticks inside a callback given to composeDocuments, with notes on added tracks
 * and tempos and time signature on track 0, and then serialises it.
 */
#include "Component/Project/MidiIO.h"

#include <QFile>
#include <QtEndian>

#include <climits>
#include <sstream>
#include <string>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/ForeignProjectIOUtils.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Platform/Midifile/MidiFile.h"

namespace {

constexpr qint64 kTicksPerQuarter = 480;
constexpr int kVelocity = 100;

void setError(QString *error, const QString &text)
{
    // The reason is logged even when the caller passes no error string.
    QOV_LOG_WARN << text;
    if (error)
        *error = text;
}

// The kit refuses these too; reading the header here names the reason.
QString divisionProblem(const QByteArray &bytes)
{
    // The division sits in bytes 12 and 13, so 14 bytes are needed to read it. Data that is
    // shorter or starts differently gives no reason here and is left to the parser in openMidi.
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return {};
    const quint16 division = qFromBigEndian<quint16>(bytes.constData() + 12);
    if (division == 0)
        return QStringLiteral("The MIDI file has a time division of 0 ticks per quarter note.");
    // A set top bit marks a division counted in frames per second, which has no ticks per quarter
    // note to rescale from.
    if (division & 0x8000)
        return QStringLiteral("The MIDI file uses an SMPTE time division, which is not supported.");
    return {};
}

QString fromMeta(const std::string &content)
{
    // Passing the size keeps text after an embedded zero byte.
    return QString::fromUtf8(content.data(), static_cast<qsizetype>(content.size()));
}

std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

void writeTrack(smf::MidiFile &file, const std::shared_ptr<SingTrackInfo> &track, int startTick,
    int endTick, bool withLyrics)
{
    // A new smf::MidiFile already has track 0, so the added tracks start at 1 and leave it to
    // addConductor.
    const int index = file.addTrack();
    file.addTrackName(index, 0, toUtf8(ForeignProjectIOUtils::getTrackExportName(track)));
    // One object serves all patterns of the track, so whatever it remembers between calls carries
    // over from one pattern to the next.
    ForeignProjectIOUtils::ExportLyrics lyrics;
    for (const auto &pattern : track->patterns) {
        if (!pattern)
            continue;
        for (const auto &note : ForeignProjectIOUtils::exportNotes(pattern, startTick, endTick)) {
            // Note positions are relative to their pattern: a note at 240 in a pattern at 1920,
            // exported from tick 960, goes to tick 1200.
            const int tick = pattern->pos - startTick + note->pos;
            file.addNoteOn(index, tick, 0, note->pitch, kVelocity);
            file.addNoteOff(index, tick + note->dur, 0, note->pitch);
            if (withLyrics)
                file.addLyric(index, tick, toUtf8(lyrics.next(note->lyric)));
        }
    }
}

void addConductor(smf::MidiFile &file, const ProjectInfo &project)
{
    for (const auto &tempo : project.tempos) {
        if (tempo)
            file.addTempo(0, tempo->pos, tempo->bpm);
    }
    file.addTimeSignature(0, 0, project.beatsPerBar, 4, 24, 8);
}

// The serialised file, or an empty array (logged) when the kit cannot store it.
QByteArray serialise(smf::MidiFile &file)
{
    file.makeDeltaTicks();
    std::ostringstream out;
    if (!file.write(out)) {
        QOV_LOG_WARN << "composeMidi: the MIDI data could not be written";
        return {};
    }
    // MIDI data contains zero bytes, so the array is built from pointer and size, not as a C
    // string.
    const std::string bytes = out.str();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

std::shared_ptr<MidiIO::ImportedMidiData> MidiIO::openMidi(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
            QStringLiteral("Cannot open the MIDI file %1: %2").arg(path, file.errorString()));
        return nullptr;
    }
    return openMidi(file.readAll(), error);
}

std::shared_ptr<MidiIO::ImportedMidiData> MidiIO::openMidi(const QByteArray &bytes, QString *error)
{
    const QString problem = divisionProblem(bytes);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return nullptr;
    }
    std::istringstream input(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    smf::MidiFile file(input);
    // The check for a positive division also keeps convert from dividing by zero.
    if (!file.status() || file.getTicksPerQuarterNote() <= 0) {
        setError(error, QStringLiteral("The data is not a readable Standard MIDI File."));
        return nullptr;
    }
    // Must run before the loop below, because isLinked and getTickDuration rely on these links. A
    // note-on without a matching note-off stays unlinked and is skipped.
    file.linkNotePairs();
    const qint64 division = file.getTicksPerQuarterNote();
    // A coarse division stretches a late event past what an int tick holds (division 1 by
    // 480): such a file is refused whole rather than imported with wrapped ticks.
    bool inRange = true;
    qint64 outOfRange = 0;
    auto convert = [&](qint64 tick) {
        // Multiplying first, in 64 bits, keeps precision, and the division drops the fraction: at
        // division 96, tick 48 becomes 240. At division 1, tick 4473925 becomes 2147484000 and is
        // out of range.
        const qint64 scaled = tick * kTicksPerQuarter / division;
        if (scaled < 0 || scaled > INT_MAX) {
            // Only the first offending tick is kept for the message. The 0 returned below is a
            // filler that never reaches the caller, since a cleared inRange ends both loops and
            // discards the data.
            if (inRange)
                outOfRange = scaled;
            inRange = false;
            return 0;
        }
        return static_cast<int>(scaled);
    };

    auto data = std::make_shared<ImportedMidiData>();
    for (int t = 0; t < file.getTrackCount() && inRange; ++t) {
        const smf::MidiEventList &events = file[t];
        QList<std::shared_ptr<NoteInfo>> notes;
        QList<QString> lyrics;
        QString name;
        for (int e = 0; e < events.getEventCount() && inRange; ++e) {
            const smf::MidiEvent &event = events[e];
            if (event.isTempo())
                data->tempos.append(std::make_shared<TempoInfo>(
                    convert(event.getTick()), event.getTempoBPM(), false));
            if (event.isNoteOn() && event.isLinked()) {
                const qint64 start = event.getTick();
                const qint64 length = event.getTickDuration();
                const int pos = convert(start);
                const int dur = convert(length);
                convert(start + length); // the note's end must be an int tick too
                notes.append(std::make_shared<NoteInfo>(pos, dur, event.getKeyNumber()));
            }
            if (event.isLyricText())
                lyrics.append(fromMeta(event.getMetaContent()));
            if (event.isTrackName())
                name = fromMeta(event.getMetaContent());
        }
        // Drops notes whose length scaled to 0, such as 1 tick at division 960. Going backwards
        // keeps the indexes still to be visited valid after a removal.
        for (qsizetype i = notes.size() - 1; i >= 0; --i) {
            if (notes.at(i)->pos >= 0 && notes.at(i)->dur >= 1)
                continue;
            notes.removeAt(i);
            // Lyrics pair with notes by index, so the lyric leaves with its note; a track may have
            // fewer lyrics than notes.
            if (i < lyrics.size())
                lyrics.removeAt(i);
        }
        // Skipping the track drops its name and lyrics as well, which keeps the three lists
        // parallel. Its tempos were already added and remain.
        if (notes.isEmpty())
            continue;
        data->notes.append(notes);
        data->lyrics.append(lyrics);
        data->trackNames.append(name);
    }
    if (!inRange) {
        setError(error,
            QStringLiteral("The MIDI file has an event at tick %1 (at 480 ticks per quarter "
                           "note), beyond the last tick a project can hold.")
                .arg(outOfRange));
        return nullptr;
    }
    return data;
}

QList<QPair<QByteArray, QString>> MidiIO::composeMidi(const ProjectInfo &project, int startTick,
    int endTick, int firstTrack, int lastTrack, ForeignProjectIODefines::ExportOptions options)
{
    const bool withLyrics = options.testFlag(ForeignProjectIODefines::ExportWithLyrics);
    return ForeignProjectIOUtils::composeDocuments(project, firstTrack, lastTrack, options,
        [&](const QList<ForeignProjectIOUtils::ExportTrack> &tracks, const QString &) {
            smf::MidiFile file;
            file.setTicksPerQuarterNote(480);
            // writeTrack passes positions counted from the start of the file, not distances from
            // the previous event.
            file.makeAbsoluteTicks();
            for (const auto &track : tracks)
                writeTrack(file, track.track, startTick, endTick, withLyrics);
            file.sortTracks();
            // A merged file without tracks stays empty of tempos too.
            if (!tracks.isEmpty())
                addConductor(file, project);
            return serialise(file);
        });
}
