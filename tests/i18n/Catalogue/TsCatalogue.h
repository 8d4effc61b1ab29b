#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace i18ntest {

struct TsMessage
{
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    QString type; // "unfinished", "vanished", "obsolete" or empty when finished
    QStringList forms; // one translation, or each numerus form

    // lupdate tells messages apart by these three.
    QString key() const;
};

struct TsCatalogue
{
    QString language;
    QList<TsMessage> messages;
};

// False with error (line and reason) when the file is no translation source.
bool parseTs(const QByteArray &content, TsCatalogue *catalogue, QString *error);

// "new: …", "vanished: …" and "changed: …" lines, from the committed catalogue to the
// freshly made one; empty when both hold the same texts.
QStringList compareCatalogues(const TsCatalogue &committed, const TsCatalogue &fresh);

// Every message finished and non-empty, numerusForms forms per plural text, and each form
// keeping its source's placeholders, tags, edge spaces and line feeds. One line per fault.
QStringList checkTranslations(const TsCatalogue &catalogue, int numerusForms);

} // namespace i18ntest
