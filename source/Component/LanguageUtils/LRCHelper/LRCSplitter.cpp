/*
 * Normalises the whole lyric before cutting it, so that the later character tests meet one
 * spelling of each mark. The finer cutting is left to the text clips, whose graphemes are joined
 * in order.
 */
#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"

#include "Component/LanguageUtils/English/EnglishUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

QStringList marksOf(std::initializer_list<char16_t> codes)
{
    // Each mark is a single UTF-16 unit, so a character that needs a surrogate pair cannot be
    // listed.
    QStringList marks;
    marks.reserve(qsizetype(codes.size()));
    for (const char16_t code : codes)
        marks.append(QString(QChar(code)));
    return marks;
}

} // namespace

// Quotation marks map to the apostrophe because that is a valid English character: a word typed
// with a curly apostrophe stays one English run instead of losing the character.
LRCSplitter::LRCSplitter()
    : m_tenutoMark(QStringLiteral("-"))
    , m_tenutoMarks(marksOf({u'-', u'\u2014', u'\u30FC'}))
    , m_quoteMark(QStringLiteral("'"))
    , m_quoteMarks(marksOf({u'\u00AB', u'\u2039', u'\u00BB', u'\u203A', u'\u201E', u'\u201C',
          u'\u201F', u'\u201D', u'\u2019', u'"', u'\u275D', u'\u275E', u'\u276E', u'\u276F',
          u'\u2E42', u'\u301D', u'\u301E', u'\u301F', u'\uFF02', u'\u201A', u'\u2018', u'\u201B',
          u'\u275B', u'\u275C', u'\u275F'}))
    , m_questionMark(QStringLiteral("?"))
    , m_questionMarks(marksOf({u'?', u'\uFF1F'}))
{ }

QList<Grapheme> LRCSplitter::splitToGraphemes(const QString &lyric) const
{
    QList<Grapheme> graphemes;
    QList<LRCTextClip> clips = toTextClips(lyric);
    // The reference is not const because cutting stores the intermediate clips inside each clip.
    for (LRCTextClip &clip : clips)
        graphemes.append(clip.toGramphemeClips());
    return graphemes;
}

QList<LRCTextClip> LRCSplitter::toTextClips(const QString &lyric) const
{
    // This step also turns line breaks and tabs into blanks, which the split below relies on, as
    // it cuts at the blank only.
    QString text = removeConsequentBlankSpance(lyric);
    text = validateTenuto(text);
    text = validateQuestionMark(text);
    text = validateQuote(text);

    QList<LRCTextClip> clips;
    // Splitting an empty string would otherwise give one empty part; skipping those makes a blank
    // lyric yield no clips.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
    clips.reserve(parts.size());
    for (const QString &part : parts) {
        LRCTextClip clip;
        clip.text = part;
        clips.append(std::move(clip));
    }
    return clips;
}

QString LRCSplitter::removeConsequentBlankSpance(const QString &text) const
{
    return text.simplified();
}

QString LRCSplitter::validateTenuto(const QString &text) const
{
    return replaceAll(text, m_tenutoMarks, m_tenutoMark);
}

QString LRCSplitter::validateQuestionMark(const QString &text) const
{
    return replaceAll(text, m_questionMarks, m_questionMark);
}

QString LRCSplitter::validateQuote(const QString &text) const
{
    return replaceAll(text, m_quoteMarks, m_quoteMark);
}

bool LRCSplitter::maybeEnglishGrapheme(const QString &lyric) const
{
    // "love#1" is tested as "love". A lyric that is only a suffix leaves nothing and gives false.
    return EnglishUtils::isEnglishText(LanguageUtils::graphemeToWord(lyric));
}

QString LRCSplitter::replaceAll(QString text, const QStringList &marks, const QString &by)
{
    // One unit replaces one unit, so the length is kept: two em dashes become two "-" marks, not
    // one.
    for (const QString &mark : marks)
        text.replace(mark, by, Qt::CaseSensitive);
    return text;
}
