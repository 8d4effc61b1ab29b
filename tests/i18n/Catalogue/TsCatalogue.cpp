/*
 * Reads a Qt Linguist .ts file into a flat list of messages, then answers two questions about such
 * lists: how two of them differ, and whether one is complete and true to its source texts. parseTs
 * fills the catalogue that the other two functions take as input. They identify a message by
 * key(), which also serves as the label in their report lines. Neither changes a catalogue; both
 * return readable lines, and an empty list means nothing was found.
 */
#include "i18n/Catalogue/TsCatalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace i18ntest {

// Doubles as lookup key and as label: context Menu, source Open and comment verb give `Menu /
// "Open" (verb)`. Without a comment the parentheses are dropped. Changing the format changes the
// report lines too.
QString TsMessage::key() const
{
    QString shown = context + QStringLiteral(" / \"") + source + QLatin1Char('"');
    if (!comment.isEmpty())
        shown += QStringLiteral(" (") + comment + QLatin1Char(')');
    return shown;
}

// Appends to the catalogue as it reads, so after a failure it may still hold the messages
// completed before the error. The error pointer may be null.
bool parseTs(const QByteArray &content, TsCatalogue *catalogue, QString *error)
{
    QXmlStreamReader xml(content);
    QString context;
    TsMessage message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            // A message is stored at its end tag, when its children have been read. The end tags
            // of source, comment and the like don't show up here, because readElementText already
            // consumed them.
            if (xml.isEndElement() && xml.name() == QLatin1String("message") && inMessage) {
                catalogue->messages.append(message);
                inMessage = false;
            }
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            catalogue->language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name") && !inMessage) {
            // A context's name comes before its messages and stays in force until the next name
            // element.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Start from an empty message, or the forms and comment of the previous one would
            // carry over.
            message = TsMessage();
            message.context = context;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            inMessage = true;
        } else if (inMessage && name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (inMessage && name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (inMessage && name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds numerusform children, and readElementText raises an error
            // on child elements. Its text is therefore left to the numerusform branch, which adds
            // one form per element.
            if (!message.numerus)
                message.forms.append(xml.readElementText());
        } else if (inMessage && name == QLatin1String("numerusform")) {
            message.forms.append(xml.readElementText());
        }
    }
    // atEnd() is also true after a parse error, so the loop ends the same way for good and broken
    // XML; this check tells them apart.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(QString::number(xml.lineNumber()), xml.errorString());
        return false;
    }
    return true;
}

// New and changed messages come first, in the fresh catalogue's order, then the vanished ones in
// the committed order. The language attribute is not compared.
QStringList compareCatalogues(const TsCatalogue &committed, const TsCatalogue &fresh)
{
    // Points into committed.messages, which stays unmodified while the hash is in use. For a
    // repeated key, insert keeps the last message.
    QHash<QString, const TsMessage *> before;
    for (const TsMessage &message : committed.messages)
        before.insert(message.key(), &message);
    QStringList differences;
    QHash<QString, bool> seen;
    for (const TsMessage &message : fresh.messages) {
        seen.insert(message.key(), true);
        // value() gives a null pointer for an unknown key, which marks the message as new.
        const TsMessage *old = before.value(message.key());
        if (!old)
            differences.append(QStringLiteral("new: ") + message.key());
        else if (old->numerus != message.numerus)
            differences.append(QStringLiteral("changed (plural forms): ") + message.key());
        else if (old->type != message.type || old->forms != message.forms)
            differences.append(QStringLiteral("changed (translation): ") + message.key());
    }
    for (const TsMessage &message : committed.messages) {
        if (!seen.contains(message.key()))
            differences.append(QStringLiteral("vanished: ") + message.key());
    }
    return differences;
}

namespace {

// %1…%99 and %n, with the locale mark %L1 kept apart; counted, since a placeholder shown
// twice must be shown twice.
QStringList placeholders(const QString &text)
{
    // The optional second digit is taken greedily, so %12 is one placeholder and not %1 followed
    // by a 2.
    static const QRegularExpression pattern(QStringLiteral("%L?(?:[1-9][0-9]?|n)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    // Sorting lets a translation reorder its arguments: "%2 of %1" and "%1 of %2" both give %1,
    // %2.
    std::sort(found.begin(), found.end());
    return found;
}

// Rich-text tags with their attributes: links and styles must survive translation. Order may
// change with word order, so they are compared as a sorted list.
QStringList tags(const QString &text)
{
    // A letter must follow the < or </ directly, so "a < b" yields no tag.
    static const QRegularExpression pattern(QStringLiteral("</?[A-Za-z][A-Za-z0-9]*(?:\\s[^<>]*)?/?>"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured().simplified());
    std::sort(found.begin(), found.end());
    return found;
}

// For text made up of white space alone, this and trailingSpace both return the whole text.
QString leadingSpace(const QString &text)
{
    qsizetype k = 0;
    while (k < text.size() && text.at(k).isSpace())
        ++k;
    return text.left(k);
}

QString trailingSpace(const QString &text)
{
    qsizetype k = text.size();
    while (k > 0 && text.at(k - 1).isSpace())
        --k;
    return text.mid(k);
}

// Quotes make an empty or blank edge visible, and writing a line feed as \n keeps the fault on one
// line.
QString shownSpace(const QString &space)
{
    QString shown = space;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace

// The checks are independent, so one message can yield several lines: a plural message without
// forms, with two expected, is reported for its count and again as having no translation.
QStringList checkTranslations(const TsCatalogue &catalogue, int numerusForms)
{
    QStringList faults;
    for (const TsMessage &message : catalogue.messages) {
        const QString where = message.key();
        if (!message.type.isEmpty())
            faults.append(QStringLiteral("%1: translation is %2").arg(where, message.type));
        // The arguments go in through one arg() call, which replaces them in a single pass.
        // Chained calls would also substitute a %1 that occurs in the message's own source text.
        if (message.numerus && message.forms.size() != numerusForms)
            faults.append(QStringLiteral("%1: %2 plural forms, %3 expected")
                              .arg(where, QString::number(message.forms.size()), QString::number(numerusForms)));
        if (message.forms.isEmpty())
            faults.append(QStringLiteral("%1: no translation").arg(where));
        for (int k = 0; k < message.forms.size(); ++k) {
            const QString &form = message.forms.at(k);
            // Form numbers count from 0.
            const QString at = message.numerus ? QStringLiteral("%1 [form %2]").arg(where, QString::number(k)) : where;
            // An empty form gets one line; the comparisons below would only repeat the same fault
            // in other words.
            if (form.isEmpty()) {
                faults.append(at + QStringLiteral(": empty translation"));
                continue;
            }
            // Plural forms are held to this as well: for the source "%n files", a form reading
            // "One file" is reported because it lacks %n.
            if (placeholders(form) != placeholders(message.source))
                faults.append(QStringLiteral("%1: placeholders %2, source has %3")
                                  .arg(at, placeholders(form).join(QLatin1Char(' ')),
                                      placeholders(message.source).join(QLatin1Char(' '))));
            if (tags(form) != tags(message.source))
                faults.append(QStringLiteral("%1: tags %2, source has %3")
                                  .arg(at, tags(form).join(QLatin1Char(' ')),
                                      tags(message.source).join(QLatin1Char(' '))));
            if (leadingSpace(form) != leadingSpace(message.source)
                || trailingSpace(form) != trailingSpace(message.source))
                faults.append(QStringLiteral("%1: edge spaces %2…%3, source has %4…%5")
                                  .arg(at, shownSpace(leadingSpace(form)), shownSpace(trailingSpace(form)),
                                      shownSpace(leadingSpace(message.source)),
                                      shownSpace(trailingSpace(message.source))));
            // Counts line feeds anywhere in the text, so one lost in the middle is found too; one
            // lost at an edge is reported here and by the edge check above.
            if (form.count(QLatin1Char('\n')) != message.source.count(QLatin1Char('\n')))
                faults.append(QStringLiteral("%1: %2 line feeds, source has %3")
                                  .arg(at, QString::number(form.count(QLatin1Char('\n'))),
                                      QString::number(message.source.count(QLatin1Char('\n')))));
        }
    }
    return faults;
}

} // namespace i18ntest
