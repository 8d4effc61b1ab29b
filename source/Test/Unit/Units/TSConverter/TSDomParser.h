#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QXmlStreamReader;

// Reads a Qt Linguist ".ts" file into a table from source text to translation. Contexts,
// comments, locations and attributes are dropped; a later message with the same source
// wins, and an unfinished translation counts like a finished one. Any thread (one parser
// per thread).
class TSDomParser : public QObject
{
public:
    explicit TSDomParser(QObject *parent = nullptr);

    // Empty when the file cannot be read, is no well-formed XML or is no translation file.
    QHash<QString, QString> parse(QString path);
    // The same for a document already in memory.
    QHash<QString, QString> parseData(const QByteArray &data);

private:
    QHash<QString, QString> read(QXmlStreamReader &reader);
    // The three levels of the walk; each is entered on its start element and leaves the
    // reader on the matching end element.
    void parseRoot(QXmlStreamReader &reader);
    void parseContextMembers(QXmlStreamReader &reader);
    void parseMessageMembers(QXmlStreamReader &reader);

    QHash<QString, QString> m_table;
};
