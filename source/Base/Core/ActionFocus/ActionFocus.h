#pragma once

#include <QObject>

// Which editing area the user worked in last, so that the menu's editing commands (cut,
// copy, paste, delete, select all) go there. GUI thread only.
class ActionFocus : public QObject
{
    Q_OBJECT

public:
    enum Focusable {
        None = 0,
        Track = 1, // track headers and mixer
        Pattern = 2, // patterns on the arrangement timeline
        Note = 3, // notes of the piano roll
        Breath = 4, // breath marks in the parameter panel
        Vibrato = 5, // vibratos in the piano roll
        PenPitch = 6, // pitch-pen strokes in the piano roll
        Anchor = 7, // pitch anchors in the piano roll
        TempoLabel = 8, // tempo labels of the ruler
        Params = 9, // parameter curves in the parameter panel
        Audio = 10, // the audio pattern editor
    };
    Q_ENUM(Focusable)

    static ActionFocus *instance();

    explicit ActionFocus(QObject *parent = nullptr);

    // Grabbing the focus that is already current does nothing.
    void grabFocus(ActionFocus::Focusable to);
    ActionFocus::Focusable currentFocus() const;

Q_SIGNALS:
    void focusChanged(ActionFocus::Focusable to, ActionFocus::Focusable from);

private:
    Focusable m_currentFocus = None;
};
