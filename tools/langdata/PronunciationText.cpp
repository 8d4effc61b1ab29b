/*
 * Converts a bracketed lexicon into lines of a word followed by its syllables in capitals. Each
 * line of the file is matched as an entry, cut into syllables, checked for a usable word and known
 * phones, and then reshaped by mergeVowelless and adaptSyllable. Entries that pass are grouped by
 * lowercase word, and the text is written after the whole file has been read. An entry that fails
 * a check is dropped whole and raises the counter for that check. The two phone lists here also
 * serve as the reference for what is a vowel and what is known.
 */
#include "PronunciationText.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>

namespace langdata {
namespace {

// ("amazing" nil (((ax) 0) ((m ey) 1) ((z ih ng) 0)))
const QRegularExpression &entryPattern()
{
    // Captures the word, the field after it, and the syllable list without its outer brackets. For
    // the entry above the third capture is "((ax) 0) ((m ey) 1) ((z ih ng) 0)".
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\("([^"]*)" (\S+) \((.*)\)\)$)re"));
    return pattern;
}

const QRegularExpression &syllablePattern()
{
    // One syllable: its phones, then a single stress digit.
    static const QRegularExpression pattern(QStringLiteral(R"re(\(\(([^()]*)\) ([0-9])\))re"));
    return pattern;
}

// The text form's parser removes "(2)" and the like from words and skips "##" lines.
bool textFormCarries(const QString &word)
{
    static const QRegularExpression numbered(QStringLiteral(R"re(\([0-9]+\))re"));
    if (word.isEmpty() || word.startsWith(QLatin1String("##")) || word.contains(numbered))
        return false;
    // A blank inside a word would make it unclear where the word ends, since blanks separate it
    // from its phones.
    for (const QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// One syllable during conversion. The stress stays apart from the phones as a digit, so the phones
// can be moved and replaced before syllableText attaches it to the vowel.
struct Syllable
{
    QStringList phones;
    QString stress;
};

bool isVowel(const QString &phone)
{
    static const QSet<QString> vowels(dictionaryVowels().cbegin(), dictionaryVowels().cend());
    return vowels.contains(phone);
}

bool isKnownPhone(const QString &phone)
{
    static const QSet<QString> consonants(
        dictionaryConsonants().cbegin(), dictionaryConsonants().cend());
    return isVowel(phone) || consonants.contains(phone);
}

// The index of the first vowel is also the length of the onset; -1 means there is no vowel.
qsizetype vowelIndex(const QStringList &phones)
{
    for (qsizetype i = 0; i < phones.size(); ++i) {
        if (isVowel(phones[i]))
            return i;
    }
    return -1;
}

// The lexicon gives some onsets a syllable of their own ("dvorak": d | v ao | r ax k).
// Those consonants join the next syllable's onset, or the previous syllable's coda at the
// end of the word. False when no syllable has a vowel.
bool mergeVowelless(QList<Syllable> *syllables, int *merged)
{
    // For "dvorak", d has no vowel and waits in pending; the next syllable becomes d v ao, r ax k
    // stays as it is, and merged goes up by one.
    QList<Syllable> result;
    QStringList pending;
    for (const Syllable &syllable : *syllables) {
        if (vowelIndex(syllable.phones) < 0) {
            pending += syllable.phones;
            ++*merged;
            continue;
        }
        result.append(syllable);
        result.back().phones = pending + syllable.phones;
        pending.clear();
    }
    if (result.isEmpty())
        return false;
    // Consonants still waiting after the last vowel become that syllable's coda.
    result.back().phones += pending;
    *syllables = result;
    return true;
}

// How the singers say these onsets: the stop after s is unaspirated (sky: s g ay; but
// split keeps s p l), and t r / d r are one consonant each.
void adaptSyllable(QStringList *phones)
{
    static const QHash<QString, QString> voicedAfterS = {
        {QStringLiteral("p"), QStringLiteral("b")},
        {QStringLiteral("t"), QStringLiteral("d")},
        {QStringLiteral("k"), QStringLiteral("g")},
    };
    for (QString &phone : *phones) {
        if (phone == QLatin1String("ax"))
            phone = QStringLiteral("ah");
    }
    // Only in the onset: a coda s t (best, last) keeps its stop.
    const qsizetype onsetEnd = vowelIndex(*phones);
    // Starts at 1 because the phone before is inspected. Phones are replaced one for one here, so
    // onsetEnd stays valid.
    for (qsizetype i = 1; i < onsetEnd; ++i) {
        const bool beforeL = i + 1 < phones->size() && phones->at(i + 1) == QLatin1String("l");
        if (phones->at(i - 1) == QLatin1String("s") && voicedAfterS.contains(phones->at(i))
            && !beforeL)
            (*phones)[i] = voicedAfterS.value(phones->at(i));
    }
    // Runs after the voicing step so that both rules can apply: s t r iy t first becomes s d r iy
    // t, then s dr iy t. Joining two phones shortens the onset, hence the vowel is looked up again
    // on each turn.
    for (qsizetype i = 0; i + 1 < vowelIndex(*phones); ++i) {
        const QString &phone = phones->at(i);
        if ((phone == QLatin1String("t") || phone == QLatin1String("d"))
            && phones->at(i + 1) == QLatin1String("r")) {
            (*phones)[i] = phone + QLatin1Char('r');
            phones->removeAt(i + 1);
        }
    }
}

// The stress digit goes on the vowel alone: m ey with stress 1 gives "M EY1".
QString syllableText(const Syllable &syllable)
{
    QStringList phones;
    for (const QString &phone : syllable.phones)
        phones.append(isVowel(phone) ? phone.toUpper() + syllable.stress : phone.toUpper());
    return phones.join(QLatin1Char(' '));
}

const char kHeader[]
    = "## Syllabified English pronunciations for QOV Studio's pronunciation dictionary.\n"
      "## Derived from CMUDICT 0.4 as syllabified in Festival's CMU lexicon (festlex-cmu,\n"
      "## Centre for Speech Technology Research, University of Edinburgh; see\n"
      "## THIRD_PARTY_NOTICES.md). MODIFIED by the build: ax written ah; in the onset, p/t/k\n"
      "## after s and not before l written b/d/g, and t r, d r written tr, dr; syllables\n"
      "## without a vowel joined to their neighbour; stress kept on the vowel.\n";

} // namespace

const QStringList &dictionaryVowels()
{
    static const QStringList vowels
        = QStringLiteral("aa ax ae ah ao aw ay eh er ey ih iy ow oy uh uw").split(QLatin1Char(' '));
    return vowels;
}

const QStringList &dictionaryConsonants()
{
    static const QStringList consonants
        = QStringLiteral("b ch d dh f g hh jh k l m n ng p r s sh t th v w y z zh tr dr")
              .split(QLatin1Char(' '));
    return consonants;
}

// Returns false with a message when the file cannot be opened or yields no word. In the second
// case the counters in *result stay filled and show where the entries were lost.
bool makePronunciationText(const QString &lexiconPath, PronunciationText *result, QString *error)
{
    QFile file(lexiconPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(lexiconPath, file.errorString());
        return false;
    }
    *result = PronunciationText();

    // Options stay in the lexicon's order; words in order of their first entry.
    QStringList words;
    // A hash keeps no order, so the words list beside it records when each word first appeared.
    QHash<QString, QList<QList<Syllable>>> options;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch entry = entryPattern().match(line);
        if (!entry.hasMatch()) {
            ++result->skippedLines;
            continue;
        }
        const QString body = entry.captured(3);
        QList<Syllable> syllables;
        // The recognised syllables are cut out of this copy. If more than blanks remains, the body
        // held something the pattern does not understand, and the line is skipped instead of being
        // half converted. remove() takes out all equal occurrences, so a repeated syllable leaves
        // nothing behind.
        QString rest = body;
        for (auto it = syllablePattern().globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            syllables.append(
                {match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts), match.captured(2)});
            rest.remove(match.captured(0));
        }
        if (syllables.isEmpty() || !rest.trimmed().isEmpty()) {
            ++result->skippedLines;
            continue;
        }

        // Entries that differ just in letter case become options of one word.
        const QString word = entry.captured(1).toLower();
        if (!textFormCarries(word)) {
            ++result->skippedUncarriedWord;
            continue;
        }
        bool known = true;
        for (const Syllable &syllable : std::as_const(syllables)) {
            for (const QString &phone : syllable.phones)
                known = known && isKnownPhone(phone);
        }
        if (!known) {
            ++result->skippedUnknownPhone;
            continue;
        }
        // Has to precede adaptSyllable, whose onset rules must see the consonants joined from a
        // neighbouring syllable.
        if (!mergeVowelless(&syllables, &result->mergedSyllables)) {
            ++result->skippedNoVowel;
            continue;
        }
        for (Syllable &syllable : syllables)
            adaptSyllable(&syllable.phones);

        if (!options.contains(word))
            words.append(word);
        options[word].append(syllables);
    }

    QByteArray text(kHeader);
    for (const QString &word : std::as_const(words)) {
        const QList<QList<Syllable>> &wordOptions = options[word];
        for (qsizetype i = 0; i < wordOptions.size(); ++i) {
            QStringList syllableTexts;
            for (const Syllable &syllable : wordOptions[i])
                syllableTexts.append(syllableText(syllable));
            QString line = word;
            // The first option carries the bare word, the second "word(2)". That is why
            // textFormCarries refuses words that already contain such a number.
            if (i > 0)
                line += QStringLiteral("(%1)").arg(i + 1);
            // The example entry comes out as "amazing  AH0 - M EY1 - Z IH0 NG".
            line += QLatin1String("  ") + syllableTexts.join(QLatin1String(" - "))
                + QLatin1Char('\n');
            text += line.toUtf8();
            ++result->options;
        }
    }
    result->words = static_cast<int>(words.size());
    result->text = text;
    if (result->words == 0) {
        *error = QStringLiteral("no pronunciations in %1").arg(lexiconPath);
        return false;
    }
    return true;
}

} // namespace langdata
