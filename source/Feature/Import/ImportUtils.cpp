/*
 * Turns the notes of an imported track into a single line without overlaps, then gives them
 * singable lyrics. repairImportedNotes is the whole sequence. Balancing is one template shared by
 * note records and live notes: it sorts, drops copies, cuts overlaps and sanitises. The lyric
 * repair is a chain of passes over the same records, and each pass relies on the form the one
 * before it left, so their order matters.
 */
#include "Feature/Import/ImportUtils.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/ProjectFileIOPrivateUtils.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"

namespace {

const QString kTenuto = QStringLiteral("-");
const QString kContinued = QStringLiteral("+");

QString defaultLyricOf(LanguageNS::Language language)
{
    // "la" stands in when there is no LanguageUtils instance to ask.
    const LanguageUtils *utils = LanguageUtils::instance();
    return utils ? utils->getDefaultGrapheme(language) : QStringLiteral("la");
}

// One procedure for note records (through their adapters) and live notes.
template <typename Entity>
QList<Entity> balanceNoteEntities(QList<Entity> notes, bool *balanced)
{
    using ProjectFileIO::Private::Utils::sanitizeNoteEntities;
    using ProjectFileIO::Private::Utils::Detail::noteEntity;
    // Only neighbours are checked for overlaps, and a ufdata document may list its notes in
    // any order: unsorted, a note could stay overlapping one further on. Notes at one tick
    // keep the file's order.
    std::stable_sort(notes.begin(), notes.end(), [](const Entity &lhs, const Entity &rhs) {
        return noteEntity(lhs).pos() < noteEntity(rhs).pos();
    });
    bool changed = false;
    if (notes.size() < 2)
        return sanitizeNoteEntities(notes, changed);

    // The length of the first note seen at each start. The last note is never taken for a
    // duplicate: it stays whatever came before it.
    QHash<int, int> firstDurAt;
    // After a removal i stays put, because the next note has moved into its place; the size is
    // read again on each round.
    for (qsizetype i = 0; i + 1 < notes.size();) {
        const auto &note = noteEntity(notes.at(i));
        const auto seen = firstDurAt.constFind(note.pos());
        if (seen == firstDurAt.cend()) {
            firstDurAt.insert(note.pos(), note.dur());
            ++i;
        } else if (seen.value() == note.dur()) {
            // A copy is no overlap worth telling the user about.
            notes.removeAt(i);
        } else {
            // Same start but another length is no copy. Of a 480-tick and then a 240-tick note at
            // tick 0, both stay here, and the next loop cuts the first to length 0.
            ++i;
        }
    }

    for (qsizetype i = 0; i + 1 < notes.size(); ++i) {
        auto &current = noteEntity(notes.at(i));
        auto &next = noteEntity(notes.at(i + 1));
        // The sum is made in 64 bits, since a late start plus a long duration could overflow an
        // int. Notes at 0 and 240, both 480 long, overlap: the first is cut to 240. Notes that
        // just touch are left alone.
        if (qint64(next.pos()) >= qint64(current.pos()) + current.dur())
            continue;
        // Negative when the next note starts earlier; the sanitiser drops it then.
        current.setDur(next.pos() - current.pos());
        // The cut note and a lyricless one after it are read as one held sound, so the second
        // becomes a tenuto. The first then needs a lyric of its own for the tenuto to hold.
        if (next.lyric().isEmpty()) {
            next.setLyric(kTenuto);
            if (current.lyric().isEmpty())
                current.setLyric(defaultLyricOf(current.language()));
        }
        changed = true;
    }

    bool sanitised = false;
    notes = sanitizeNoteEntities(notes, sanitised);
    if ((changed || sanitised) && balanced)
        *balanced = true;
    return notes;
}

} // namespace

QList<std::shared_ptr<SingNoteInfo>> ImportUtils::balanceNotes(
    QList<std::shared_ptr<SingNoteInfo>> notes, bool *balanced)
{
    using namespace ProjectFileIO::Private::Utils;
    // Null entries go first, as the balancing reads position and length of its notes without a
    // check.
    notes.removeAll(nullptr);
    return deadaptNoteInfos(balanceNoteEntities(adaptNoteInfos(notes), balanced));
}

QList<std::shared_ptr<SingNote>> ImportUtils::balanceNotes(
    QList<std::shared_ptr<SingNote>> notes, bool *balanced)
{
    notes.removeAll(nullptr);
    return balanceNoteEntities(std::move(notes), balanced);
}

void ImportUtils::makeLyricsValid(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, const QString &defaultLyric)
{
    static const QRegularExpression tenutoRun(QStringLiteral("-+"));
    static const QRegularExpression continuedRun(QStringLiteral("\\++"));
    QList<SingNoteInfo *> list;
    // Null records are skipped, so the passes below can index neighbours freely. The raw pointers
    // stay valid because the caller's list owns the records throughout.
    for (const std::shared_ptr<SingNoteInfo> &note : notes) {
        if (note)
            list.append(note.get());
    }
    const qsizetype n = list.size();

    for (SingNoteInfo *note : std::as_const(list)) {
        note->lyric = note->lyric.trimmed();
        // Collapsing runs first lets the later passes compare with a single "-" or "+" and strip
        // just one character: "--" becomes "-", and "hel--" becomes "hel-".
        note->lyric.replace(tenutoRun, kTenuto);
        note->lyric.replace(continuedRun, kContinued);
    }

    // "hel" "-lo" reads "hel-" "lo".
    for (qsizetype i = n - 1; i >= 0; --i) {
        QString &lyric = list.at(i)->lyric;
        if (lyric == kTenuto || !lyric.startsWith(kTenuto))
            continue;
        // A note before that already ends in "-", or is a bare tenuto, gets no second hyphen. On
        // the first note there is nobody to take the hyphen, so it is simply dropped.
        if (i > 0 && !list.at(i - 1)->lyric.endsWith(kTenuto))
            list.at(i - 1)->lyric.append(kTenuto);
        lyric.remove(0, 1);
    }

    // "hel-" "lo" becomes "hello" "+".
    for (qsizetype i = 0; i < n;) {
        QString &head = list.at(i)->lyric;
        if (head == kTenuto || !head.endsWith(kTenuto)) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        qsizetype resume = n;
        while (j < n) {
            // A tenuto ends the word: the head loses its hyphen, and the scan resumes at the
            // tenuto, which stays as it is.
            if (list.at(j)->lyric == kTenuto) {
                head.chop(1);
                resume = j;
                break;
            }
            // Chains keep growing the head: "a-" "b-" "c" goes through "ab-" to "abc", leaving "+"
            // on the second and third notes.
            head.chop(1);
            head.append(list.at(j)->lyric);
            list.at(j)->lyric = kContinued;
            if (!head.endsWith(kTenuto) || head == kTenuto) {
                resume = j + 1;
                break;
            }
            ++j;
        }
        i = resume;
    }

    const LRCSplitter splitter;
    for (qsizetype i = 0; i < n;) {
        const QList<Grapheme> graphemes = splitter.splitToGraphemes(list.at(i)->lyric);
        if (graphemes.size() <= 1) {
            list.at(i)->lyric = graphemes.isEmpty() ? defaultLyric : graphemes.first().toString();
            ++i;
            continue;
        }
        // The run counts this note and the "+" notes directly after it. Three graphemes over a run
        // of three give one each; over a run of two the third is left out. If the run is longer
        // than the graphemes, the leftover "+" notes are handled on their own turns.
        qsizetype run = 1;
        while (i + run < n && list.at(i + run)->lyric == kContinued)
            ++run;
        const qsizetype written = std::min<qsizetype>(run, graphemes.size());
        for (qsizetype k = 0; k < written; ++k)
            list.at(i + k)->lyric = graphemes.at(k).toString();
        i += written;
    }

    // A tenuto prolongs the note before it, and the first note has none.
    if (n > 0 && list.first()->lyric == kTenuto)
        list.first()->lyric = defaultLyric;
}

void ImportUtils::makeLyricsValid(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, LanguageNS::Language language)
{
    makeLyricsValid(notes, defaultLyricOf(language));
}

QList<std::shared_ptr<SingNoteInfo>> ImportUtils::repairImportedNotes(
    QList<std::shared_ptr<SingNoteInfo>> notes, LanguageNS::Language language,
    const QString &placeholderLyric, bool *balanced)
{
    // Balancing has to come first: it removes notes and writes "-" lyrics, and the lyric passes
    // work on neighbours and must see the final line.
    notes = balanceNotes(std::move(notes), balanced);
    if (placeholderLyric.isEmpty())
        makeLyricsValid(notes, language);
    else
        makeLyricsValid(notes, placeholderLyric);
    return notes;
}

LanguageNS::Language ImportUtils::languageOfTrack(
    const QList<LanguageNS::Language> &languages, qsizetype index)
{
    if (languages.isEmpty())
        return LanguageNS::Language::CHN;
    // With two languages given, index 1 reads entry 1 and so does index 5. An empty list has to
    // return earlier, as its last index would be -1.
    return languages.at(std::min(index, languages.size() - 1));
}
