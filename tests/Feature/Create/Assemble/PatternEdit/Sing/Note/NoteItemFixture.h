#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

// A note of 240 ticks at pitch 60, with head and tail consonants so that clearing them shows.
inline std::shared_ptr<SingNote> makeSingNote(
    int posTick, LanguageNS::Language language, const QString &lyric)
{
    auto info = std::make_shared<SingNoteInfo>();
    info->pos = posTick;
    info->dur = 240;
    info->pitch = 60;
    info->lyric = lyric;
    info->language = language;
    info->headConsonants = {30};
    info->tailConsonants = {20};
    return std::make_shared<SingNote>(info);
}

// Note items of one scene; the scene owns them.
class NoteItemScene
{
public:
    SingNoteGraphicsObject *add(int posTick, LanguageNS::Language language, const QString &lyric)
    {
        auto *item = new SingNoteGraphicsObject(makeSingNote(posTick, language, lyric));
        m_scene.addItem(item);
        return item;
    }
    QGraphicsScene &scene() { return m_scene; }

private:
    QGraphicsScene m_scene;
};
