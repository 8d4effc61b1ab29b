#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/BaseNote.h"
#include "Component/Project/Language.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/Vibrato.h"

// A sung note: lyric ("-" marks a tenuto note continuing the syllable before it), the
// user-set syllable (empty vowel: none), language, consonant lengths in ticks, breath
// length in ticks before the note and an optional vibrato. Times in seconds go through the
// project's tempo map and take the start tick of the note's pattern. GUI thread only.
class SingNote : public BaseNote
{
public:
    explicit SingNote(const std::shared_ptr<SingNoteInfo> &info);

    // Replaces every stored field; the selection flags stay.
    void setInfo(const std::shared_ptr<SingNoteInfo> &info);
    std::shared_ptr<SingNoteInfo> info() const;

    bool breathSelected() const { return m_breathSelected; }
    void setBreathSelected(bool selected) { m_breathSelected = selected; }
    bool vibratoSelected() const { return m_vibratoSelected; }
    void setVibratoSelected(bool selected) { m_vibratoSelected = selected; }

    const QString &lyric() const { return m_lyric; }
    void setLyric(const QString &lyric) { m_lyric = lyric; }
    int brLen() const { return m_brLen; }
    void setBrLen(int brLen) { m_brLen = brLen; }
    LanguageNS::Language language() const { return m_language; }
    void setLanguage(LanguageNS::Language language) { m_language = language; }
    const QList<int> &headConsonants() const { return m_headConsonants; }
    void setHeadConsonants(const QList<int> &lengths) { m_headConsonants = lengths; }
    const QList<int> &tailConsonants() const { return m_tailConsonants; }
    void setTailConsonants(const QList<int> &lengths) { m_tailConsonants = lengths; }
    const Syllable &syllable() const { return m_syllable; }
    void setSyllable(const Syllable &syllable) { m_syllable = syllable; }
    // An index outside the list changes nothing.
    void setHeadCLen(int index, int length);
    void setTailCLen(int index, int length);

    // The note's own vibrato object (changes through it change the note), or null.
    std::shared_ptr<Vibrato> vibrato() const { return m_vibrato; }
    std::shared_ptr<VibratoInfo> vibratoInfo() const;
    // A null record removes the vibrato.
    void setVibrato(const std::shared_ptr<VibratoInfo> &info);

    // The lyric is exactly "-".
    bool isTenutoNote() const;
    void makeTenuto();
    // Not a tenuto note, and some consonant list is not empty.
    bool hasConsonant() const;

    int headCLen() const;
    int tailCLen() const;
    int cPos() const { return pos() - headCLen(); }
    int brPos() const { return pos() - m_brLen; }
    int startPos() const;
    // Negative when the head consonants are longer than the breath.
    int effectiveBrLen() const { return m_brLen - headCLen(); }

    // The syllable of the lyric in the note's language, else the language's default.
    Syllable defaultSyllable() const;
    // The note's own syllable when set, else defaultSyllable().
    Syllable effectiveSyllable() const;

    double globalTimeBegin(int patternPos) const;
    double globalTimeEnd(int patternPos) const;
    double globalBrTimePos(int patternPos) const;
    double timeBegin(int patternPos) const;
    double timeEnd(int patternPos) const;
    double timeDur(int patternPos) const;
    double brTimePos(int patternPos) const;
    double brTimeLen(int patternPos) const;
    double cTimePos(int patternPos) const;
    double cTimeLen(int patternPos) const;

private:
    bool m_breathSelected = false;
    bool m_vibratoSelected = false;
    QString m_lyric;
    Syllable m_syllable;
    QList<int> m_headConsonants;
    QList<int> m_tailConsonants;
    int m_brLen = 0;
    LanguageNS::Language m_language = LanguageNS::Language::CHN;
    std::shared_ptr<Vibrato> m_vibrato;
};
