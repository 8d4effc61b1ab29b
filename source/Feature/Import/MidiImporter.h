#pragma once

#include "Component/Project/MidiIO.h"
#include "Feature/Import/BaseProjectImporter.h"

// Standard MIDI files: one sing pattern per track with notes, the lyric events of a track on
// its notes in order, notes balanced and lyrics repaired, padded to whole bars. GUI thread
// only.
class MidiImporter : public BaseProjectImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;
    ForeignProjectIODefines::ForeignProjectFormat format() const override;
    bool maybeValid(const QByteArray &bytes) const override;
    ProjectParseResult parse(const QByteArray &bytes, const QList<LanguageNS::Language> &languages,
        bool *balanced, const QString &placeholderLyric) const override;

    ProjectParseResult parseMidi(const MidiIO::ImportedMidiData &data,
        const QList<LanguageNS::Language> &languages, bool *balanced,
        const QString &placeholderLyric) const;
};
