#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"

class SingNote;
struct SingNoteInfo;

// The repairs every imported track gets before it becomes a pattern: a monophonic line of
// notes, and exactly one lyric grapheme (or a tenuto "-") on every note. They change the
// note records themselves. GUI thread only (the lyric tables).
class ImportUtils
{
public:
    // Takes the notes in time order (those at one tick in their given order), drops
    // duplicates (same start and length, the last note excepted), cuts a note that the next
    // one overlaps where that one starts (a next note without lyric becomes "-", and a
    // current one without lyric gets its language's default lyric), then sanitises as the
    // project reader does (notes under 15 ticks go, tenuto notes join the note before).
    // balanced (may be null) is set, never reset, when an overlap was cut or the sanitiser
    // changed anything (dropped duplicates alone do not set it); a list of fewer than two
    // notes never sets it.
    static QList<std::shared_ptr<SingNoteInfo>> balanceNotes(
        QList<std::shared_ptr<SingNoteInfo>> notes, bool *balanced);
    // The same over live notes, through their accessors. They change in place without an
    // undo step, so they are notes no pattern holds yet.
    static QList<std::shared_ptr<SingNote>> balanceNotes(
        QList<std::shared_ptr<SingNote>> notes, bool *balanced);

    // Trims lyrics and collapses "-" and "+" runs, moves a leading "-" to the note before,
    // joins hyphenated words ("hel-" "lo" -> "hello" "+"), spreads a lyric of several
    // graphemes over the "+" notes after it, and gives an empty lyric (and a leading tenuto)
    // the default lyric.
    static void makeLyricsValid(
        const QList<std::shared_ptr<SingNoteInfo>> &notes, const QString &defaultLyric);
    // The same with the language's default lyric.
    static void makeLyricsValid(
        const QList<std::shared_ptr<SingNoteInfo>> &notes, LanguageNS::Language language);

    // Both repairs of one imported track: balanced as above, then lyrics made valid with the
    // placeholder lyric, or the language's default one when it is empty.
    static QList<std::shared_ptr<SingNoteInfo>> repairImportedNotes(
        QList<std::shared_ptr<SingNoteInfo>> notes, LanguageNS::Language language,
        const QString &placeholderLyric, bool *balanced);
    // The lyric language of the index-th imported track: the last given one past the list's
    // end, Chinese without any.
    static LanguageNS::Language languageOfTrack(
        const QList<LanguageNS::Language> &languages, qsizetype index);
};
