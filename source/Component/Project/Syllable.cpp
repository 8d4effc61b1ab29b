/*
 * Splits phone texts into head consonants, one vowel and tail consonants, and joins, checks,
 * streams and prints the result. Text goes through parseString() to parsePhonemes(), which asks
 * the language utilities which phone is the vowel. Both parsing and stream reading collect
 * everything first and touch the syllable only at the end, so a failure leaves it as it was.
 */
#include "Component/Project/Syllable.h"

#include <QIODevice>

#include "Component/LanguageUtils/LanguageUtils.h"

namespace {

// Written before each syllable and compared on reading, so changing it makes data already stored
// unreadable.
const QString kStreamMarker = QStringLiteral("_word");
// A syllable has a handful of consonants on either side; a longer list is damaged data.
constexpr quint32 kMaxStreamedConsonants = 64;
// The smallest stored string is its 4-byte length.
constexpr qint64 kMinStreamedPhoneBytes = 4;

// Reads the count first so that stored data cannot size the list before it is checked
// against the bytes left.
bool readPhoneList(QDataStream &stream, QList<QString> &phones)
{
    // This takes apart by hand the layout QDataStream gives a QList: a 32-bit count, then the
    // entries.
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    const QIODevice *device = stream.device();
    // A sequential device cannot tell how much is still to come, so there only the fixed limit
    // guards the count.
    const bool knownLeft = device && !device->isSequential();
    // A count of 10 needs at least 40 bytes, so with 39 left it is refused. The multiplication is
    // done in 64 bits and cannot overflow.
    if (count > kMaxStreamedConsonants
        || (knownLeft && count * kMinStreamedPhoneBytes > device->bytesAvailable())) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    phones.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString phone;
        stream >> phone;
        if (stream.status() != QDataStream::Ok)
            return false;
        phones.append(phone);
    }
    return true;
}

} // namespace

QList<QString> Syllable::phonemes() const
{
    // An empty syllable therefore gives a list with one empty text, not an empty list.
    QList<QString> result = m_headConsonants;
    result.append(m_vowel);
    result.append(m_tailConsonants);
    return result;
}

QString Syllable::toString() const
{
    // Trimming removes the blank an empty vowel leaves at either end, as when there are head
    // consonants but no tail.
    return phonemes().join(QLatin1Char(' ')).trimmed();
}

bool Syllable::parseString(LanguageNS::Language language, const QString &text)
{
    // simplified() turns tabs, line breaks and runs of blanks into single blanks, so any spacing
    // between phones is accepted.
    return parsePhonemes(language, text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool Syllable::parsePhonemes(LanguageNS::Language language, const QList<QString> &phonemes)
{
    if (phonemes.isEmpty())
        return false;
    LanguageUtils *utils = LanguageUtils::instance();
    if (!utils)
        return false;
    // Stays -1 until a vowel is found, which lets the loop spot a second one and the test after it
    // spot none.
    qsizetype vowelIndex = -1;
    for (qsizetype i = 0; i < phonemes.size(); ++i) {
        if (!utils->isVowel(language, phonemes.at(i)))
            continue;
        if (vowelIndex >= 0)
            return false; // a syllable has exactly one vowel
        vowelIndex = i;
    }
    if (vowelIndex < 0)
        return false;
    // With "k a t" and the vowel at index 1, the head is "k" and the tail "t". A vowel at either
    // end leaves that side's list empty.
    m_headConsonants = phonemes.mid(0, vowelIndex);
    m_vowel = phonemes.at(vowelIndex);
    m_tailConsonants = phonemes.mid(vowelIndex + 1);
    return true;
}

Syllable Syllable::fromString(LanguageNS::Language language, const QString &text)
{
    Syllable syllable;
    syllable.parseString(language, text);
    return syllable;
}

Syllable Syllable::fromPhonemes(LanguageNS::Language language, const QList<QString> &phonemes)
{
    Syllable syllable;
    syllable.parsePhonemes(language, phonemes);
    return syllable;
}

bool Syllable::isValidFor(LanguageNS::Language language) const
{
    LanguageUtils *utils = LanguageUtils::instance();
    if (!utils)
        return false;
    for (const QString &consonant : m_headConsonants) {
        if (!utils->isConsonant(language, consonant))
            return false;
    }
    for (const QString &consonant : m_tailConsonants) {
        if (!utils->isConsonant(language, consonant))
            return false;
    }
    return utils->isVowel(language, m_vowel);
}

bool Syllable::operator==(const Syllable &other) const
{
    return m_headConsonants == other.m_headConsonants && m_vowel == other.m_vowel
        && m_tailConsonants == other.m_tailConsonants;
}

QDataStream &operator<<(QDataStream &stream, const Syllable &syllable)
{
    stream << kStreamMarker << syllable.headConsonants() << syllable.vowel()
           << syllable.tailConsonants();
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Syllable &syllable)
{
    QString marker;
    stream >> marker;
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (marker != kStreamMarker) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QList<QString> head;
    QString vowel;
    QList<QString> tail;
    if (!readPhoneList(stream, head))
        return stream;
    stream >> vowel;
    if (stream.status() != QDataStream::Ok || !readPhoneList(stream, tail))
        return stream;
    // Reached only when all parts were read without error; the locals keep a broken stream from
    // leaving a half-filled syllable.
    syllable.setHeadConsonants(head);
    syllable.setVowel(vowel);
    syllable.setTailConsonants(tail);
    return stream;
}

QDebug operator<<(QDebug debug, const Syllable &syllable)
{
    // Puts the caller's spacing and quoting settings back when the function returns.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "Syllable(" << syllable.headConsonants().join(QLatin1Char(' '))
                              << "|" << syllable.vowel() << "|"
                              << syllable.tailConsonants().join(QLatin1Char(' ')) << ")";
    return debug;
}
