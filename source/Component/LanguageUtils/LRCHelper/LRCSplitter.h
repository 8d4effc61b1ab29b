#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Component/LanguageUtils/LRCHelper/LRCTextClip.h"
#include "Component/Project/Grapheme.h"

// Turns one lyric text (typed, pasted or imported) into one grapheme per note, in text
// order: normalises white space, tenuto, question and quotation marks, cuts at blanks into
// text clips and gathers their graphemes. Made on the stack for each use; holds only its
// constant mark lists. Any thread, once the language tables are loaded.
class LRCSplitter
{
public:
    LRCSplitter();

    QList<Grapheme> splitToGraphemes(const QString &lyric) const;
    // Normalised and cut at blanks; no clip is empty and none is cut yet.
    QList<LRCTextClip> toTextClips(const QString &lyric) const;

    // As QString::simplified: ends trimmed, every inner white-space run one blank.
    QString removeConsequentBlankSpance(const QString &text) const;
    // Every tenuto mark ("-", em dash, prolonged sound mark) becomes "-".
    QString validateTenuto(const QString &text) const;
    // Full-width question marks become "?".
    QString validateQuestionMark(const QString &text) const;
    // Every quotation mark becomes the apostrophe; none is removed.
    QString validateQuote(const QString &text) const;

    // Whether the lyric of one note reads as English text, its syllable suffix ignored;
    // callers joining neighbouring lyrics put a blank before such a one.
    bool maybeEnglishGrapheme(const QString &lyric) const;

private:
    static QString replaceAll(QString text, const QStringList &marks, const QString &by);

    QString m_tenutoMark;
    QStringList m_tenutoMarks;
    QString m_quoteMark;
    QStringList m_quoteMarks;
    QString m_questionMark;
    QStringList m_questionMarks;
};
