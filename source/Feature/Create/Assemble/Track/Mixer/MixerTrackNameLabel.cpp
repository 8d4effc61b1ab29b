/*
 * Shows a track name elided to the label's width and opens a floating editor on a double click.
 * syncTrackName sets the text and runs on construction, on a track change, on
 * trackViewNameMayChanged for the own track and when the width changes. A finished edit becomes a
 * TrackNameCommand on the undo stack; the label does not set the name itself.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackNameLabel.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

MixerTrackNameLabel::MixerTrackNameLabel(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent)
    : QLabel(parent)
    , m_state(state)
    , m_track(std::move(track))
{
    setStyleSheet(QStringLiteral("color: white; font-weight: 400; font-size: 13px;"));
    // The elided text must not widen the label.
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (m_state)
        connect(m_state, &TrackViewState::trackViewNameMayChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (m_track && changed.get() == m_track.get())
                    syncTrackName();
            });
    syncTrackName();
}

FloatLineEdit *MixerTrackNameLabel::editor() const
{
    return m_editor.data();
}

void MixerTrackNameLabel::syncTrackName()
{
    const QString name = m_track ? m_track->name() : QStringLiteral("Master");
    // Applies the style sheet's font first; otherwise the name could be measured with another font
    // than it is drawn in.
    ensurePolished();
    setText(fontMetrics().elidedText(name, Qt::ElideMiddle, width()));
}

void MixerTrackNameLabel::setTrack(std::shared_ptr<BaseTrack> track)
{
    m_track = std::move(track);
    syncTrackName();
}

void MixerTrackNameLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    event->accept();
}

void MixerTrackNameLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_track)
        return;
    // Without a parent the editor is a window of its own, hence the global coordinates. It is
    // centred on the label's height: a label top of 300 and height of 20 with an editor height of
    // 28 give 300 + 10 - 14 = 296.
    auto *editor = new FloatLineEdit(m_track->name());
    m_editor = editor;
    const int editorHeight = editor->sizeHint().height();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const int top = topLeft.y() + height() / 2 - editorHeight / 2;
    editor->setGeometry(topLeft.x(), top, width(), editorHeight);
    // Copied for the lambda, so that the edit goes to the track that was clicked even if setTrack
    // is called meanwhile.
    const std::shared_ptr<BaseTrack> track = m_track;
    TrackViewState *state = m_state;
    connect(editor, &FloatLineEdit::editingFinishedWithResult, this,
        [state, track](const QString &text) {
            if (RIRUndoStack *stack = RIRUndoStack::instance())
                stack->push(new TrackNameCommand(state, track, track->rawName(), text));
        });
    editor->show();
    editor->selectAll();
    editor->activateWindow();
    editor->setFocus();
}

void MixerTrackNameLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A change of height alone does not affect the elision.
    if (event->oldSize().width() != event->size().width())
        syncTrackName();
}
