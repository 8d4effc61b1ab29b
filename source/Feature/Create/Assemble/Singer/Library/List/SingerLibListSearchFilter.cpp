#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/Singer/Singer.h"

namespace {

const QString kLabelWordPrefix = QStringLiteral("#");

// Only the plain blank separates words: tabs and full-width spaces belong to the word.
QStringList keywordWords(const QString &keyword)
{
    QStringList words = keyword.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeAll(kLabelWordPrefix);
    return words;
}

bool containsWord(const QString &text, const QStringMatcher &matcher)
{
    return matcher.indexIn(QStringView(text)) >= 0;
}

} // namespace

SingerLibListSearchFilter::SingerLibListSearchFilter(QObject *parent)
    : QObject(parent)
{
    connect(this, &SingerLibListSearchFilter::keywordFilterStrChanged, this,
        &SingerLibListSearchFilter::filterChanged);
    connect(this, &SingerLibListSearchFilter::styleLabelFilterChanged, this,
        &SingerLibListSearchFilter::filterChanged);
    connect(this, &SingerLibListSearchFilter::nativeLanguageFilterChanged, this,
        &SingerLibListSearchFilter::filterChanged);
}

int SingerLibListSearchFilter::matches(const std::shared_ptr<Singer> &singer) const
{
    const int scores[] = {matchesKeywordFilter(singer), matchesStyleLabelFilter(singer),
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
    return anyActive ? sum : 1;
}

int SingerLibListSearchFilter::matchesKeywordFilter(const std::shared_ptr<Singer> &singer) const
{
    if (m_keywordWords.isEmpty())
        return -1;
    if (!singer)
        return 0;
    int score = 0;
    const QList<QString> &labels = singer->labels();
    const QString &name = singer->name();
    for (const KeywordWord &word : m_keywordWords) {
        bool matched = false;
        if (word.isLabel) {
            matched = labels.contains(word.text);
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
        if (singer->labels().contains(label))
            ++score;
    }
    return score;
}

int SingerLibListSearchFilter::matchesNativeLanguageFilter(
    const std::shared_ptr<Singer> &singer) const
{
    if (m_nativeLanguageSet.isEmpty())
        return -1;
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
        m_keywordWords.append({text, isLabel, QStringMatcher(text, Qt::CaseInsensitive)});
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
    return m_keywordFilter.isEmpty() && m_styleLabelFilter.isEmpty()
        && m_nativeLanguageFilter.isEmpty();
}
