/*
 * Consumes notes and graphemes from the front of two queues, one of each per pass, and previews
 * the grapheme's text on the note. A grapheme whose language differs from the note's may first be
 * replaced by several, which lengthens the queue.
 */
#include "Component/LanguageUtils/LRCHelper/LRCFiller.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

namespace {

bool isLanguageKind(int kind)
{
    // Other kinds, such as tenuto and placeholder, are written as they are, whatever the note's
    // language.
    return kind == Grapheme::Chinese || kind == Grapheme::English || kind == Grapheme::Japanese;
}

} // namespace

void LRCFiller::fillNotesWithGramphemes(
    QList<SingNoteGraphicsObject *> noteItems, QList<Grapheme> graphemes)
{
    // Both lists are the function's own copies, so emptying them leaves the caller's untouched.
    // Each full pass removes one note, so the loop ends even when rereading adds graphemes.
    while (!noteItems.isEmpty() && !graphemes.isEmpty()) {
        SingNoteGraphicsObject *item = noteItems.constFirst();
        if (!item)
            return;
        if (!item->note()) {
            QOV_LOG_WARN << "lyric fill stopped at a note item without a note";
            return;
        }
        const LanguageNS::Language noteLanguage = item->note()->language();
        Grapheme grapheme = graphemes.constFirst();

        if (isLanguageKind(grapheme.kind) && grapheme.language() != noteLanguage) {
            const LanguageUtils *utils = LanguageUtils::instance();
            const QList<Grapheme> reread = utils
                ? utils->getGraphemesOfWord(noteLanguage, grapheme.text)
                : QList<Grapheme>();
            // A word that reads as several graphemes fills as many notes, each compared
            // again with the language of the note it lands on.
            if (!reread.isEmpty()) {
                // If A rereads as A1 and A2, the queue A, B becomes A1, A2, B: B moves one note
                // further on. An empty reread keeps A itself.
                graphemes.removeFirst();
                graphemes = reread + graphemes;
                grapheme = graphemes.constFirst();
            }
        }

        item->tryModifyNoteLyric(grapheme.toString());
        noteItems.removeFirst();
        graphemes.removeFirst();
    }
}
