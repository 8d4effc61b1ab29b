// A Qt Linguist translation file, as the developer converter reads it.
#include <QXmlStreamWriter>

#include "Test/Unit/Units/TSConverter/TSDomParser.h"
#include "support/FuzzSupport.h"

namespace {

QByteArray written(const QHash<QString, QString> &table)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("TS"));
    writer.writeStartElement(QStringLiteral("context"));
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        writer.writeStartElement(QStringLiteral("message"));
        writer.writeTextElement(QStringLiteral("source"), it.key());
        writer.writeTextElement(QStringLiteral("translation"), it.value());
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return document;
}

bool holdsCarriageReturn(const QHash<QString, QString> &table)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.key().contains(QLatin1Char('\r')) || it.value().contains(QLatin1Char('\r')))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    TSDomParser parser;
    const QHash<QString, QString> table = parser.parseData(bytes);
    // Nothing of an earlier parse is left over.
    QOV_FUZZ_CHECK(parser.parseData(bytes) == table);
    if (table.isEmpty() || holdsCarriageReturn(table))
        return 0;
    // Every text comes back as it was read; a raw carriage return would be normalised.
    QOV_FUZZ_CHECK(TSDomParser().parseData(written(table)) == table);
    return 0;
}
