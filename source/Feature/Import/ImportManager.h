#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "Component/Project/ForeignProjectIODefines.h"
#include "Component/Project/Language.h"
#include "Feature/Import/ProjectParseResult.h"

class AudioImporter;
class BaseProjectImporter;

// The importers of the program: one project importer per note format (MIDI, ufdata) and the
// audio importer. It tells a file's format by its content, with the format a caller gives or
// the file's extension as the hint, and runs the import. GUI thread only.
class ImportManager : public QObject
{
    Q_OBJECT

public:
    static ImportManager *instance();

    explicit ImportManager(QObject *parent = nullptr);
    ~ImportManager() override;

    // In place of an earlier importer of the same format.
    void registerImporter(const std::shared_ptr<BaseProjectImporter> &importer);
    // Null for a format no importer is registered for.
    std::shared_ptr<BaseProjectImporter> getImporterFor(
        ForeignProjectIODefines::ForeignProjectFormat format) const;
    std::shared_ptr<AudioImporter> audioImporter() const { return m_audioImporter; }

    // The first importer (by format) claiming the path's suffix; Invalid for none.
    ForeignProjectIODefines::ForeignProjectFormat intendedFormatFor(const QString &path) const;
    // The hinted format when its importer takes the bytes, else the first (by format) that
    // does; Invalid when none does.
    ForeignProjectIODefines::ForeignProjectFormat guessForeignProjectFormat(
        const QByteArray &bytes, ForeignProjectIODefines::ForeignProjectFormat hint) const;
    // Of every registered importer, by format.
    QStringList supportedProjectExtensions() const;

    // Reads the file and parses it with the importer its content calls for, the given
    // format (Invalid: the extension's) as the hint; see BaseProjectImporter::parse for the
    // rest. An unreadable or unrecognised file gives the empty result, and so does one over
    // UfDataIO::kMaxFileBytes, unread: every import holds the whole file.
    ProjectParseResult importProject(const QString &path,
        ForeignProjectIODefines::ForeignProjectFormat format,
        const QList<LanguageNS::Language> &languages, bool *balanced,
        const QString &placeholderLyric) const;

private:
    void registerImporters();

    std::map<ForeignProjectIODefines::ForeignProjectFormat, std::shared_ptr<BaseProjectImporter>>
        m_importers;
    std::shared_ptr<AudioImporter> m_audioImporter;
};
