#pragma once

#include <QUndoStack>

// The one undo history of the studio. The extra-dirty flag keeps the document unclean for
// changes that are not on the history (loaded audio, loop settings and the like).
// GUI thread only.
class RIRUndoStack : public QUndoStack
{
    Q_OBJECT

public:
    explicit RIRUndoStack(QObject *parent = nullptr);

    // Null while the singleton registry tears down.
    static RIRUndoStack *instance();

    bool isExtraDirty() const { return m_extraDirty; }
    // Sets the flag and emits cleanChanged(false), every time.
    void makeExtraDirty();
    // Sets or clears the flag without a signal.
    void setExtraDirty(bool extraDirty) { m_extraDirty = extraDirty; }

private:
    bool m_extraDirty = false;
};
