#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Component/Project/ForeignProjectIODefines.h"
#include "Component/Project/Language.h"
#include "Feature/Import/BaseImporter.h"
#include "Feature/Import/ProjectParseResult.h"

// An importer of note files: tells by content whether bytes may be its format, and parses
// them into sing pattern records and tempos. GUI thread only.
class BaseProjectImporter : public BaseImporter
{
public:
    ~BaseProjectImporter() override;

    virtual ForeignProjectIODefines::ForeignProjectFormat format() const = 0;
    // A content test on the whole file.
    virtual bool maybeValid(const QByteArray &bytes) const = 0;
    // languages: entry i is the lyric language of imported track i (-1 unset). balanced is
    // set (never reset) when overlapping notes had to be balanced; it may be null.
    // placeholderLyric, when not empty, replaces the language's default lyric in the lyric
    // repair. Any failure gives the empty result.
    virtual ProjectParseResult parse(const QByteArray &bytes,
        const QList<LanguageNS::Language> &languages, bool *balanced,
        const QString &placeholderLyric) const = 0;
};
