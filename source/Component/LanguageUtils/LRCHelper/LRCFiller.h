#pragma once

#include <QList>

#include "Component/Project/Grapheme.h"

class SingNoteGraphicsObject;

// Writes graphemes onto note items, one per note in order, as previews only: the caller
// commits all previews afterwards as one edit. A grapheme of another language than its note
// is read again in the note's language. Made on the stack for one fill. GUI thread only.
class LRCFiller
{
public:
    LRCFiller() = default;

    // Stops when either list runs out or at the first null item; leftover graphemes are
    // dropped and leftover items keep their lyrics.
    void fillNotesWithGramphemes(
        QList<SingNoteGraphicsObject *> noteItems, QList<Grapheme> graphemes);
};
