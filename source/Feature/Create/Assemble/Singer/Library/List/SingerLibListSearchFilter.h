#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <memory>

#include "Component/Project/Language.h"

class Singer;

// Decides which singers the library shows and their order within a section: a keyword, the
// selected style labels and the selected native languages. A plain model; it knows nothing
// of widgets or sections. GUI thread only.
//
// Scores: -1 the criterion is inactive, 0 the singer fails it, n >= 1 it passes with n points.
class SingerLibListSearchFilter : public QObject
{
    Q_OBJECT

public:
    explicit SingerLibListSearchFilter(QObject *parent = nullptr);

    // 0 hides the singer; 1 or more shows it with that sort weight (higher first).
    int matches(const std::shared_ptr<Singer> &singer) const;
    // The same, with the singer's searchText made beforehand: a list scoring its singers on
    // every keystroke keeps it, as a singer's name and labels never change.
    int matches(const std::shared_ptr<Singer> &singer, QStringView searchText) const;
    // What keyword words are looked for in: the name and the labels case-folded, one blank
    // between them.
    static QString searchText(const Singer &singer);
    // -1, 0 or the number of keyword words that match (a repeated word counts again).
    int matchesKeywordFilter(const std::shared_ptr<Singer> &singer) const;
    // -1, 0 or the number of selected labels the singer carries.
    int matchesStyleLabelFilter(const std::shared_ptr<Singer> &singer) const;
    // -1, 0 or 1.
    int matchesNativeLanguageFilter(const std::shared_ptr<Singer> &singer) const;

    // The text exactly as typed: neither trimmed nor case-folded.
    QString keywordFilter() const { return m_keywordFilter; }
    void setKeywordFilter(const QString &keyword);
    void resetKeywordFilter();

    QList<QString> styleLabelFilter() const { return m_styleLabelFilter; }
    // Order counts: the same labels in another order are a change.
    void setStyleLabelFilter(const QList<QString> &labels);
    void resetStyleLabelFilter();

    QList<LanguageNS::Language> nativeLanguageFilter() const { return m_nativeLanguageFilter; }
    // Order counts, as for the style labels; INVALID entries are kept but never match.
    void setNativeLanguageFilter(const QList<LanguageNS::Language> &languages);
    void resetNativeLanguageFilter();

    bool isEmpty() const;

signals:
    // After each of the three specific signals below.
    void filterChanged();
    void keywordFilterStrChanged();
    void styleLabelFilterChanged();
    void nativeLanguageFilterChanged();

private:
    int keywordScore(const std::shared_ptr<Singer> &singer, QStringView searchText) const;

    QString m_keywordFilter;
    QList<QString> m_styleLabelFilter;
    QList<LanguageNS::Language> m_nativeLanguageFilter;
    // Derived once per change, not once per singer scored.
    struct KeywordWord
    {
        // The label a "#" word names, or the text any other word searches for.
        QString text;
        bool isLabel = false;
        // A searched word case-folded; empty when only the matcher can fold it.
        QString folded;
        QStringMatcher matcher;
    };
    QList<KeywordWord> m_keywordWords;
    QSet<LanguageNS::Language> m_nativeLanguageSet;
};
