#include "Test/Unit/Units/TSConverter/TSDomParser.h"

#include <QFile>
#include <QXmlStreamReader>

#include "Base/Core/Log/QOVLog.h"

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
    reader.setNamespaceProcessing(false);
    bool isTs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        isTs = reader.name() == QLatin1String("TS");
        if (!isTs)
            break;
        // Leaves the reader on the root's end; whatever follows must still be well-formed.
        parseRoot(reader);
    }
    if (reader.hasError()) {
        QOV_LOG_DEBUG << QStringLiteral("Error: Parse error at line %1, column %2: %3")
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber())
                             .arg(reader.errorString());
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
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("context"))
            parseContextMembers(reader);
        else
            reader.skipCurrentElement();
    }
}

void TSDomParser::parseContextMembers(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("message"))
            parseMessageMembers(reader);
        else
            reader.skipCurrentElement();
    }
}

void TSDomParser::parseMessageMembers(QXmlStreamReader &reader)
{
    QString source;
    QString translation;
    while (reader.readNextStartElement()) {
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
