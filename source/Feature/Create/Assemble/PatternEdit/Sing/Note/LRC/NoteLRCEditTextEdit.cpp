#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditTextEdit.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QTransform>
#include <QWindow>

#include "Base/Core/Assert/QOVAssert.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {

SingPatternEditView *pianoView(const NoteLRCEditBaseWidget *editor)
{
    const SingPatternEditState *state = editor ? editor->state() : nullptr;
    return state ? state->view() : nullptr;
}

} // namespace

NoteLRCEditTextEdit::NoteLRCEditTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    A_ASSERT(dynamic_cast<NoteLRCEditBaseWidget *>(parent));
    // One line, no frame, no scroll bars, no menu: the field is sized to its text.
    setObjectName(QStringLiteral("textEdit"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setInputMethodHints(Qt::ImhNone);
    setLineWidth(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    document()->setDocumentMargin(1);
    if (SingPatternEditView *view = pianoView(parentWidget())) {
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateIMETransform(false); });
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateIMETransform(false); });
    }
}

NoteLRCEditBaseWidget *NoteLRCEditTextEdit::parentWidget() const
{
    return dynamic_cast<NoteLRCEditBaseWidget *>(QTextEdit::parentWidget());
}

void NoteLRCEditTextEdit::setFocus()
{
    QTextEdit::setFocus(Qt::OtherFocusReason);
}

bool NoteLRCEditTextEdit::event(QEvent *event)
{
    if (!event)
        return QTextEdit::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::FocusIn: {
        // The base handling lays the viewport out and then sets a transform relative to the
        // embedded widget; ours, set afterwards, is the one that counts.
        const bool handled = QTextEdit::event(event);
        updateIMETransform(event);
        if (event->type() == QEvent::FocusIn)
            announceFocusToInputMethod();
        return handled;
    }
    case QEvent::InputMethod:
    case QEvent::KeyPress: {
        // Embedded, the field is not the application's focus object, so Qt does not pass its
        // caret moves on: the candidate window would stay where the preedit began.
        const bool handled = QTextEdit::event(event);
        if (SingPatternEditView *view = pianoView(parentWidget());
            view && QGuiApplication::focusObject() == view)
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
        return handled;
    }
    default:
        return QTextEdit::event(event);
    }
}

void NoteLRCEditTextEdit::announceFocusToInputMethod()
{
    // The view kept the window's focus while the field took the scene's, so the window never
    // told the input method that its focus object now takes text; input methods such as IBus
    // only start a session (and place their candidates) on that news.
    SingPatternEditView *view = pianoView(parentWidget());
    QWindow *window = QGuiApplication::focusWindow();
    if (!view || !window || QGuiApplication::focusObject() != view)
        return;
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    Q_EMIT window->focusObjectChanged(view);
}

void NoteLRCEditTextEdit::updateIMETransform(QEvent *event)
{
    A_ASSERT(event);
    updateIMETransform(event && event->type() == QEvent::FocusIn);
}

void NoteLRCEditTextEdit::updateIMETransform(bool force)
{
    NoteLRCEditBaseWidget *editor = parentWidget();
    SingPatternEditView *view = pianoView(editor);
    if (!view)
        return;
    if (!force && (QGuiApplication::focusObject() != view || !isVisible()))
        return;
    // The view answers the input method's queries in viewport coordinates, with the
    // editor's place in the scene already applied: the transform only adds the way from
    // the viewport to the window.
    QPoint origin = editor ? mapTo(editor, QPoint(0, 0)) : QPoint(0, 0);
    QWidget *viewport = view->viewport();
    origin = viewport->mapTo(viewport->window(), origin);
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    inputMethod->setInputItemTransform(transform);
    inputMethod->setInputItemRectangle(QRectF(0, 0, width(), height()));
    inputMethod->update(Qt::ImInputItemClipRectangle);
}
