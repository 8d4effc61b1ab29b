/*
 * Scores one singer at a time against three independent criteria and signals when one of them
 * changes. Setting the keyword splits it into words and prepares each one, so that scoring only
 * has to search. Plain words are looked for in a folded text of name and labels, while a word
 * starting with "#" must equal a label. matches then combines the three scores: one failed
 * criterion hides the singer, otherwise the points add up to its sort weight. Setters store
 * everything before they emit, because a listener may score at once.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <string_view>

#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/Singer.h"

namespace {

const QString kLabelWordPrefix = QStringLiteral("#");

// Only the plain blank separates words: tabs and full-width spaces belong to the word.
QStringList keywordWords(const QString &keyword)
{
    QStringList words = keyword.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A lone "#" is a label not typed yet. Kept, it would look for an empty label and could hide
    // every singer; so "soft # #pop" leaves "soft" and "#pop".
    words.removeAll(kLabelWordPrefix);
    return words;
}

bool containsWord(const QString &text, const QStringMatcher &matcher)
{
    return matcher.indexIn(QStringView(text)) >= 0;
}

// Stands for a unit no folded word holds: a surrogate, which only the matcher folds in pairs.
constexpr char16_t kUnmatchable = 0xD800;
// Between the folded name and labels: a word never holds a blank, so none matches across.
constexpr char16_t kPieceSeparator = u' ';

// The case folding QStringMatcher applies, unit by unit.
char16_t foldUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    // Half of a pair cannot be folded alone, so each half becomes the marker.
    if (QChar::isSurrogate(unit))
        return kUnmatchable;
    const char32_t folded = QChar::toCaseFolded(char32_t(unit));
    return folded > 0xFFFF ? kUnmatchable : char16_t(folded);
}

void appendFolded(QString &to, const QString &text)
{
    // One unit in gives one unit out, so the folded text is as long as the original.
    for (const QChar c : text)
        to.append(QChar(foldUnit(c.unicode())));
}

// The word folded, or empty when it holds a surrogate (or a unit folding past them): such a
// word is left to the matcher.
QString foldedWord(const QString &word)
{
    QString folded;
    folded.reserve(word.size());
    appendFolded(folded, word);
    if (folded.contains(QChar(kUnmatchable)))
        return QString();
    return folded;
}

std::u16string_view units(QStringView text)
{
    // The view borrows the text's memory and must not outlive it.
    return std::u16string_view(text.utf16(), size_t(text.size()));
}

} // namespace

SingerLibListSearchFilter::SingerLibListSearchFilter(QObject *parent)
    : QObject(parent)
{
    // Chaining the signals lets a setter emit only its own, while a listener of filterChanged
    // hears all three.
    connect(this, &SingerLibListSearchFilter::keywordFilterStrChanged, this,
        &SingerLibListSearchFilter::filterChanged);
    connect(this, &SingerLibListSearchFilter::styleLabelFilterChanged, this,
        &SingerLibListSearchFilter::filterChanged);
    connect(this, &SingerLibListSearchFilter::nativeLanguageFilterChanged, this,
        &SingerLibListSearchFilter::filterChanged);
}

QString SingerLibListSearchFilter::searchText(const Singer &singer)
{
    QString text;
    appendFolded(text, singer.name());
    for (const QString &label : singer.labels()) {
        text.append(QChar(kPieceSeparator));
        appendFolded(text, label);
    }
    return text;
}

int SingerLibListSearchFilter::matches(const std::shared_ptr<Singer> &singer) const
{
    // The text is built only when there are words to look for, and never from a null singer.
    return matches(singer, singer && !m_keywordWords.isEmpty() ? searchText(*singer) : QString());
}

int SingerLibListSearchFilter::matches(
    const std::shared_ptr<Singer> &singer, QStringView searchText) const
{
    const int scores[] = {keywordScore(singer, searchText), matchesStyleLabelFilter(singer),
        matchesNativeLanguageFilter(singer)};
    int sum = 0;
    bool anyActive = false;
    for (int score : scores) {
        if (score == 0)
            return 0;
        if (score > 0) {
            anyActive = true;
            sum += score;
        }
    }
    // Two words found, no labels selected and a matching language give {2, -1, 1} and a weight of
    // 3, while {2, 0, 1} gives 0. With nothing active every singer gets 1, so the list order
    // stands.
    return anyActive ? sum : 1;
}

int SingerLibListSearchFilter::matchesKeywordFilter(const std::shared_ptr<Singer> &singer) const
{
    if (m_keywordWords.isEmpty())
        return -1;
    return keywordScore(singer, singer ? searchText(*singer) : QString());
}

int SingerLibListSearchFilter::keywordScore(
    const std::shared_ptr<Singer> &singer, QStringView searchText) const
{
    if (m_keywordWords.isEmpty())
        return -1;
    if (!singer)
        return 0;
    // The words are alternatives, and one match is enough to pass: for "soft pop" a singer
    // labelled just "pop" scores 1, one with both scores 2.
    int score = 0;
    const QList<QString> &labels = singer->labels();
    const QString &name = singer->name();
    for (const KeywordWord &word : m_keywordWords) {
        bool matched = false;
        if (word.isLabel) {
            // The whole label must be equal, case included: "#Pop" does not find the label "pop".
            matched = labels.contains(word.text);
        } else if (!word.folded.isEmpty()) {
            // Comparing plain units works because both sides went through foldUnit; a text not
            // made by searchText() would miss words in capitals.
            matched = units(searchText).find(units(word.folded)) != std::u16string_view::npos;
        } else {
            // The name first: it is where a typed word is found most often.
            matched = containsWord(name, word.matcher)
                || std::any_of(labels.cbegin(), labels.cend(),
                    [&word](const QString &label) { return containsWord(label, word.matcher); });
        }
        if (matched)
            ++score;
    }
    return score;
}

int SingerLibListSearchFilter::matchesStyleLabelFilter(const std::shared_ptr<Singer> &singer) const
{
    if (m_styleLabelFilter.isEmpty())
        return -1;
    if (!singer)
        return 0;
    int score = 0;
    for (const QString &label : m_styleLabelFilter) {
        // Carrying one of the selected labels is enough; further ones only raise the score.
        if (singer->labels().contains(label))
            ++score;
    }
    return score;
}

int SingerLibListSearchFilter::matchesNativeLanguageFilter(
    const std::shared_ptr<Singer> &singer) const
{
    // Tests the set, which has no INVALID in it: a selection of INVALID alone leaves the criterion
    // inactive instead of hiding everybody.
    if (m_nativeLanguageSet.isEmpty())
        return -1;
    // The empty singer fails an active language filter whatever its language() returns.
    if (!singer || dynamic_cast<const EmptySinger *>(singer.get()))
        return 0;
    return m_nativeLanguageSet.contains(singer->language()) ? 1 : 0;
}

void SingerLibListSearchFilter::setKeywordFilter(const QString &keyword)
{
    if (keyword == m_keywordFilter)
        return;
    m_keywordFilter = keyword;
    m_keywordWords.clear();
    for (const QString &word : keywordWords(keyword)) {
        const bool isLabel = word.startsWith(kLabelWordPrefix);
        const QString text = isLabel ? word.mid(1) : word;
        // Label words are compared as they are and need no folded form. The matcher is used only
        // for a plain word whose folded form came out empty.
        m_keywordWords.append({text, isLabel, isLabel ? QString() : foldedWord(text),
            QStringMatcher(text, Qt::CaseInsensitive)});
    }
    emit keywordFilterStrChanged();
}

void SingerLibListSearchFilter::resetKeywordFilter()
{
    setKeywordFilter(QString());
}

void SingerLibListSearchFilter::setStyleLabelFilter(const QList<QString> &labels)
{
    if (labels == m_styleLabelFilter)
        return;
    m_styleLabelFilter = labels;
    emit styleLabelFilterChanged();
}

void SingerLibListSearchFilter::resetStyleLabelFilter()
{
    setStyleLabelFilter({});
}

void SingerLibListSearchFilter::setNativeLanguageFilter(
    const QList<LanguageNS::Language> &languages)
{
    if (languages == m_nativeLanguageFilter)
        return;
    m_nativeLanguageFilter = languages;
    m_nativeLanguageSet = QSet<LanguageNS::Language>(languages.cbegin(), languages.cend());
    m_nativeLanguageSet.remove(LanguageNS::Language::INVALID);
    emit nativeLanguageFilterChanged();
}

void SingerLibListSearchFilter::resetNativeLanguageFilter()
{
    setNativeLanguageFilter({});
}

bool SingerLibListSearchFilter::isEmpty() const
{
    // Judged by what was set, not by what was derived from it: a keyword of one blank yields no
    // words and hides nobody, yet the filter is not empty.
    return m_keywordFilter.isEmpty() && m_styleLabelFilter.isEmpty()
        && m_nativeLanguageFilter.isEmpty();
}
