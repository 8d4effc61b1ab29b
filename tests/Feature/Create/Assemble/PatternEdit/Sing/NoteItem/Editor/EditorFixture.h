#pragma once

#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QSignalSpy>
#include <QTextEdit>

#include "../../Lyric/LyricFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditGraphemeWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditSyllableWidget.h"
#include "support/QtWaiters.h"

// The lyric fixture's notes (啦 - 哩 吗 - 你 -) with their in-place editors driven as a user
// does: keys and input-method events go to the application's focus object.
class EditorFixture : public LyricFixture
{
protected:
    using FinishMode = SingPatternEditEnums::LRCEditFinishMode;

    NoteLRCEditGraphemeWidget *openLyricEditor(int index)
    {
        item(index)->enterGraphemeEdit();
        return static_cast<NoteLRCEditGraphemeWidget *>(item(index)->graphemeEdit()->editWidget());
    }
    NoteLRCEditSyllableWidget *openPhonemeEditor(int index)
    {
        item(index)->enterSyllableEdit();
        return static_cast<NoteLRCEditSyllableWidget *>(item(index)->syllableEdit()->editWidget());
    }

    static QObject *focusObject() { return QGuiApplication::focusObject(); }
    static QVariant query(Qt::InputMethodQuery what)
    {
        QInputMethodQueryEvent event(what);
        QCoreApplication::sendEvent(focusObject(), &event);
        return event.value(what);
    }
    // A key as typed: to the focus object, through the view and the scene.
    static void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = qobject_cast<QWidget *>(focusObject());
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    // Text committed by the input method at once.
    static void commitText(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(focusObject(), &event);
    }
};
