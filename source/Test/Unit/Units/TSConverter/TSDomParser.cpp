/*
 * Reads a translation document as a stream, with one method per nesting level, and collects the
 * pairs in m_table. Both entry points clear the table and then share read(), which runs to the end
 * of the document and returns the table only if the XML is well formed and the root is TS. Each
 * level must consume its element up to the end tag, because the loop above it relies on that
 * position.
 */
#include "Test/Unit/Units/TSConverter/TSDomParser.h"

#include <QFile>
#include <QXmlStreamReader>

#include "Base/Core/Log/QOVLog.h"

namespace {

// Hands each child element of that name to read, which must consume it; skips the others.
template <typename Read>
void readChildrenNamed(QXmlStreamReader &reader, QLatin1String name, Read read)
{
    // Returns false at the end tag of the enclosing element and also on an error, so the loop ends
    // either way. Were a child left unconsumed, its own end tag would end the loop and the
    // remaining siblings would be missed.
    while (reader.readNextStartElement()) {
        if (reader.name() == name)
            read();
        else
            reader.skipCurrentElement();
    }
}

} // namespace

TSDomParser::TSDomParser(QObject *parent)
    : QObject(parent)
{ }

QHash<QString, QString> TSDomParser::parse(QString path)
{
    m_table.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QOV_LOG_DEBUG << "file open failed";
        return {};
    }
    QXmlStreamReader reader(&file);
    return read(reader);
}

QHash<QString, QString> TSDomParser::parseData(const QByteArray &data)
{
    m_table.clear();
    QXmlStreamReader reader(data);
    return read(reader);
}

QHash<QString, QString> TSDomParser::read(QXmlStreamReader &reader)
{
    // With namespace processing on, an undeclared prefix is an error, and the whole table would be
    // dropped for it.
    reader.setNamespaceProcessing(false);
    bool isTs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // Runs once in a well-formed document: it has a single root and both branches below
        // consume it whole, so isTs keeps describing the root.
        isTs = reader.name() == QLatin1String("TS");
        // Read to the end either way: a syntax error anywhere is reported before a wrong root.
        if (isTs)
            parseRoot(reader);
        else
            reader.skipCurrentElement();
    }
    if (reader.hasError()) {
        QOV_LOG_DEBUG << QStringLiteral("Error: Parse error at line %1, column %2: %3")
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber())
                             .arg(reader.errorString());
        // Messages read before the error are already in the table.
        m_table.clear();
        return {};
    }
    if (!isTs) {
        QOV_LOG_DEBUG << "Error: Not a TS file";
        m_table.clear();
        return {};
    }
    return m_table;
}

void TSDomParser::parseRoot(QXmlStreamReader &reader)
{
    readChildrenNamed(reader, QLatin1String("context"), [&] { parseContextMembers(reader); });
}

void TSDomParser::parseContextMembers(QXmlStreamReader &reader)
{
    readChildrenNamed(reader, QLatin1String("message"), [&] { parseMessageMembers(reader); });
}

void TSDomParser::parseMessageMembers(QXmlStreamReader &reader)
{
    QString source;
    QString translation;
    while (reader.readNextStartElement()) {
        // By default readElementText() raises an error on a nested element, which would discard
        // the document. Here the text of nested elements, such as plural forms, is joined into the
        // string instead.
        if (reader.name() == QLatin1String("source"))
            source = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (reader.name() == QLatin1String("translation"))
            translation = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            reader.skipCurrentElement();
    }
    // A broken document is dropped whole; a half-read message must not land in the table.
    if (!reader.hasError())
        m_table.insert(source, translation);
}
