#pragma once

#include <QCursor>
#include <QDoubleValidator>
#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointF>
#include <QRect>
#include <QResizeEvent>
#include <QString>

#include <verdigris/wobjectdefs.h>
#include <verdigris/wobjectimpl.h>

#include "Base/UIKit/Dragger/FunctionDragger.h"

// Lets the field's editor take only plain decimal numbers ("12.5"), whatever the user's locale:
// the notation the fields write and read back; a comma locale would refuse the text the editor
// opens with.
inline void installPlainNumberValidator(QLineEdit *editor)
{
    auto *validator = new QDoubleValidator(editor);
    QLocale cLocale = QLocale::c();
    cLocale.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(cLocale);
    editor->setValidator(validator);
}

template <typename T>
class IStringConvertable
{
public:
    virtual ~IStringConvertable() = default;
    virtual QString ValuetoString(T value) const = 0;
    virtual T StringtoValue(const QString &text) const = 0;
};

template <typename T>
class IQPointFAddible
{
public:
    virtual ~IQPointFAddible() = default;
    // offset: the mouse offset from the press position, already scaled by the drag scale.
    virtual T add(T value, const QPointF &offset) const = 0;
};

// A label showing one number, changed by dragging over it (any button) or by typing into an
// editor that a double click opens over it. value_changed(old, new) reports every change;
// value_commited(value at press, new) once at the end of a gesture that changed something,
// so listeners can preview during a drag and record a single step. Concrete fields supply
// the text conversion, the drag rule and the cursors. Mouse events never reach the parent.
// Signals come from Verdigris: moc cannot process class templates. GUI thread only.
template <typename T>
class DragableTextEdit : public QLabel, public IStringConvertable<T>, public IQPointFAddible<T>
{
    W_OBJECT(DragableTextEdit)

public:
    explicit DragableTextEdit(QWidget *parent = nullptr)
        : QLabel(parent)
        , m_dragger([this](QPointF offset) { return offset * m_dragScale; })
    {
        setAlignment(Qt::AlignCenter);
        m_dragger.connectDragMove(this, [this](const QPointF &offset) { onDragMove(offset); });
        // Connected first, so it runs before any user's receiver: a receiver that rewrites
        // the value or the text during the emission has the last word on what shows.
        QObject::connect(
            this, &DragableTextEdit::value_changed, this, [this](T, T) { onValueChanged(); });
    }

    ~DragableTextEdit() override
    {
        if (m_editor) {
            // Its focus loss during teardown must not finish an edit on a half-destroyed field.
            QObject::disconnect(m_editor, nullptr, this, nullptr);
            destroyEdit(m_editor);
            m_editor = nullptr;
        }
    }

    T value() const { return m_value; }
    // Emits nothing and marks no change; updateText() shows it.
    void setValue(T value) { m_value = value; }

    // Shows the current value; emits nothing (users that set the value directly call this).
    void updateText()
    {
        // The transport refreshes its fields on every playback frame; an unchanged text
        // repaints nothing.
        const QString shown = this->ValuetoString(m_value);
        if (shown == text())
            return;
        setText(shown);
        update();
    }

    void onEditFinished()
    {
        if (!m_editor)
            return;
        QLineEdit *editor = m_editor;
        // A later focus loss of the editor, before it is gone, must not finish again.
        QObject::disconnect(editor, nullptr, this, nullptr);
        const T newValue = this->StringtoValue(editor->text());
        if (newValue != m_value) { // a NaN on either side differs
            const T oldValue = m_value;
            m_value = newValue;
            value_changed(oldValue, newValue);
        }
        if (m_changed)
            value_commited(m_valueAtPress, m_value);
        m_changed = false;
        m_editor = nullptr;
        destroyEdit(editor);
    }
    W_SLOT(onEditFinished)

    // The signal macros take no semicolon, which the formatter misreads.
    // clang-format off
    void value_changed(T oldValue, T newValue) W_SIGNAL(value_changed, oldValue, newValue)
    // One t: the name listeners connect to.
    void value_commited(T oldValue, T newValue) W_SIGNAL(value_commited, oldValue, newValue)

protected:
    virtual QRect editRect() { return rect(); }
    // clang-format on

    virtual QLineEdit *createEdit()
    {
        auto *editor = new QLineEdit(this);
        editor->setGeometry(editRect());
        editor->setAlignment(Qt::AlignCenter);
        editor->setFont(font());
        editor->setText(text());
        editor->selectAll();
        editor->show();
        editor->setFocus(Qt::OtherFocusReason);
        return editor;
    }

    virtual void destroyEdit(QLineEdit *editor) { editor->deleteLater(); }
    virtual QCursor hoverCursor() const { return QCursor(Qt::OpenHandCursor); }
    virtual QCursor dragCursor() const { return QCursor(Qt::ClosedHandCursor); }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_valueAtPress = m_value;
        m_dragger.dragStart(event->position());
        updateCursor();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A button held on from a double click drags nothing: the editor is open then.
        if (m_dragger.isPressed())
            m_dragger.dragUpdate(event->position());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_dragger.dragEnd();
        updateCursor();
        if (m_changed)
            value_commited(m_valueAtPress, m_value);
        m_changed = false;
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_editor)
            return;
        m_valueAtPress = m_value;
        m_editor = createEdit();
        if (m_editor)
            QObject::connect(
                m_editor, &QLineEdit::editingFinished, this, &DragableTextEdit::onEditFinished);
    }

    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        updateCursor();
        event->accept();
    }

    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        updateCursor();
        event->accept();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (m_editor)
            m_editor->setGeometry(editRect());
    }

    T m_value {};
    // Applied to both coordinates of a mouse offset (pixels) before it reaches add.
    double m_dragScale = 1.0;
    // Where the current drag or inline edit began.
    T m_valueAtPress {};
    // Something changed since the gesture began.
    bool m_changed = false;

private:
    void onDragMove(const QPointF &offset)
    {
        // Always from the value at press: moving back to the press position undoes the drag.
        const T candidate = this->add(m_valueAtPress, offset);
        if (candidate != m_value) {
            const T oldValue = m_value;
            m_value = candidate;
            value_changed(oldValue, candidate);
        }
    }

    void onValueChanged()
    {
        m_changed = true;
        updateText();
    }

    void updateCursor()
    {
        if (m_dragger.isPressed())
            setCursor(dragCursor());
        else if (m_hovered)
            setCursor(hoverCursor());
        else
            unsetCursor();
    }

    FunctionDragger<QPointF, QPointF> m_dragger;
    bool m_hovered = false;
    QLineEdit *m_editor = nullptr;
};

W_OBJECT_IMPL(DragableTextEdit<T>, template <typename T>)
