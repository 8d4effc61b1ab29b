#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"

#include <QSet>
#include <QStringList>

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

bool wordMatches(const QString &word, const Singer &singer)
{
    const QList<QString> &labels = singer.labels();
    if (word.startsWith(kLabelWordPrefix))
        return labels.contains(word.mid(1));
    for (const QString &label : labels) {
        if (label.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return singer.name().contains(word, Qt::CaseInsensitive);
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
    if (m_keywordFilter.isEmpty())
        return -1;
    const QStringList words = keywordWords(m_keywordFilter);
    if (words.isEmpty())
        return -1;
    if (!singer)
        return 0;
    int score = 0;
    for (const QString &word : words) {
        if (wordMatches(word, *singer))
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
    QSet<LanguageNS::Language> languages(
        m_nativeLanguageFilter.cbegin(), m_nativeLanguageFilter.cend());
    languages.remove(LanguageNS::Language::INVALID);
    if (languages.isEmpty())
        return -1;
    if (!singer || dynamic_cast<const EmptySinger *>(singer.get()))
        return 0;
    return languages.contains(singer->language()) ? 1 : 0;
}

void SingerLibListSearchFilter::setKeywordFilter(const QString &keyword)
{
    if (keyword == m_keywordFilter)
        return;
    m_keywordFilter = keyword;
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
