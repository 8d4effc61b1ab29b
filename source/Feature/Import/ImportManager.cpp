/*
 * Holds one importer per note format and picks the one for a file by testing its bytes. The
 * constructor fills the map, and registerImporter can replace entries later. importProject goes
 * from the path to a hint, then through a size-capped read to the detected format and that
 * importer's parse. The hint only decides who is asked first: a ufdata file named .mid still
 * reaches the ufdata importer if the MIDI one turns its bytes down.
 */
#include "Feature/Import/ImportManager.h"

#include <QFile>
#include <QFileInfo>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/UfDataIO.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/BaseProjectImporter.h"
#include "Feature/Import/MidiImporter.h"
#include "Feature/Import/UfDataImporter.h"

using ForeignProjectIODefines::ForeignProjectFormat;

ImportManager *ImportManager::instance()
{
    return singletonInstance<ImportManager>();
}

ImportManager::ImportManager(QObject *parent)
    : QObject(parent)
{
    registerImporters();
}

ImportManager::~ImportManager() = default;

void ImportManager::registerImporters()
{
    // The piece and sequence importers exist but are not offered: those files are the
    // program's own synthesis documents, not projects of other programs.
    registerImporter(std::make_shared<MidiImporter>());
    registerImporter(std::make_shared<UfDataImporter>());
    // Kept outside the map, so content guessing and supportedProjectExtensions pass it by.
    m_audioImporter = std::make_shared<AudioImporter>();
}

void ImportManager::registerImporter(const std::shared_ptr<BaseProjectImporter> &importer)
{
    // Refusing null here keeps the map's entries non-null; the loops over it dereference them
    // without a check.
    if (importer)
        m_importers[importer->format()] = importer;
}

std::shared_ptr<BaseProjectImporter> ImportManager::getImporterFor(
    ForeignProjectFormat format) const
{
    const auto it = m_importers.find(format);
    return it == m_importers.end() ? nullptr : it->second;
}

ForeignProjectFormat ImportManager::intendedFormatFor(const QString &path) const
{
    for (const auto &[format, importer] : m_importers) {
        if (importer->checkIfExtensionSupported(path))
            return format;
    }
    return ForeignProjectFormat::Invalid;
}

ForeignProjectFormat ImportManager::guessForeignProjectFormat(
    const QByteArray &bytes, ForeignProjectFormat hint) const
{
    if (hint != ForeignProjectFormat::Invalid) {
        const std::shared_ptr<BaseProjectImporter> hinted = getImporterFor(hint);
        if (hinted && hinted->maybeValid(bytes))
            return hint;
    }
    for (const auto &[format, importer] : m_importers) {
        // The hinted importer has already refused the bytes and is not asked again. A hint without
        // an importer skips nobody.
        if (format != hint && importer->maybeValid(bytes))
            return format;
    }
    return ForeignProjectFormat::Invalid;
}

QStringList ImportManager::supportedProjectExtensions() const
{
    QStringList extensions;
    for (const auto &entry : m_importers)
        extensions.append(entry.second->supportedExtensions());
    return extensions;
}

ProjectParseResult ImportManager::importProject(const QString &path, ForeignProjectFormat format,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    const ForeignProjectFormat extensionFormat = intendedFormatFor(path);
    QFile file(path);
    // A pipe or a device named like a note file would block the import or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "Can not open file" << path;
        return {};
    }
    const std::optional<QByteArray> whole = CappedRead::readWhole(file, UfDataIO::kMaxFileBytes);
    if (!whole) {
        QOV_LOG_WARN << "Can not import file" << path << "of" << file.size() << "bytes, more than"
                     << UfDataIO::kMaxFileBytes;
        return {};
    }
    const QByteArray &bytes = *whole;
    // A format named by the caller outranks the extension, which counts only when the caller
    // passes Invalid.
    const ForeignProjectFormat hint
        = format != ForeignProjectFormat::Invalid ? format : extensionFormat;
    const ForeignProjectFormat detected = guessForeignProjectFormat(bytes, hint);
    if (detected == ForeignProjectFormat::Invalid) {
        QOV_LOG_WARN << "guessed format is invalid" << path;
        return {};
    }
    // The importer can't be null here: a detected format is either a key of the map or a hint
    // whose importer was found.
    return getImporterFor(detected)->parse(bytes, languages, balanced, placeholderLyric);
}
