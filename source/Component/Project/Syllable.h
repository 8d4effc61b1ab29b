#pragma once

#include <QDataStream>
#include <QDebug>
#include <QList>
#include <QString>

#include "Component/Project/Language.h"

// The pronunciation of one sung syllable: head consonants, exactly one vowel, tail
// consonants, as phone texts of one language. An empty vowel means no syllable.
// Any thread (parsing asks the language utilities, whose tables are read-only once loaded).
class Syllable
{
public:
    Syllable() = default;

    const QList<QString> &headConsonants() const { return m_headConsonants; }
    const QString &vowel() const { return m_vowel; }
    const QList<QString> &tailConsonants() const { return m_tailConsonants; }
    int headConsonantCount() const { return static_cast<int>(m_headConsonants.size()); }
    int tailConsonantCount() const { return static_cast<int>(m_tailConsonants.size()); }

    void setHeadConsonants(const QList<QString> &consonants) { m_headConsonants = consonants; }
    void setVowel(const QString &vowel) { m_vowel = vowel; }
    void setTailConsonants(const QList<QString> &consonants) { m_tailConsonants = consonants; }

    // Head consonants, the vowel (also when empty), tail consonants.
    QList<QString> phonemes() const;
    // The phonemes joined by single blanks, trimmed.
    QString toString() const;

    // Both keep the syllable unchanged and return false when the phones do not hold
    // exactly one vowel of the language.
    bool parseString(LanguageNS::Language language, const QString &text);
    bool parsePhonemes(LanguageNS::Language language, const QList<QString> &phonemes);
    // The empty syllable when parsing fails.
    static Syllable fromString(LanguageNS::Language language, const QString &text);
    static Syllable fromPhonemes(LanguageNS::Language language, const QList<QString> &phonemes);

    // Every consonant is a consonant and the vowel a vowel of the language.
    bool isValidFor(LanguageNS::Language language) const;

    bool operator==(const Syllable &other) const;
    bool operator!=(const Syllable &other) const { return !(*this == other); }

private:
    QList<QString> m_headConsonants;
    QString m_vowel;
    QList<QString> m_tailConsonants;
};

// Binary form: the marker "_word", the head list, the vowel, the tail list.
QDataStream &operator<<(QDataStream &stream, const Syllable &syllable);
// The syllable is changed only by a whole read; another marker, a list longer than the
// bytes left or than a syllable can hold, or truncated data set the stream's status instead.
QDataStream &operator>>(QDataStream &stream, Syllable &syllable);
// Syllable(k|a|t)
QDebug operator<<(QDebug debug, const Syllable &syllable);
