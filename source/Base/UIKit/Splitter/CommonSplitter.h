#pragma once

#include <QSplitter>

class WidgetDprChangeDetector;

// A splitter whose handles carry the kit's split cursors, drawn again for the new device
// pixel ratio whenever the window's ratio changes. Change the orientation through
// qovSetOrientation, which keeps the kit cursors. GUI thread only.
class CommonSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit CommonSplitter(QWidget *parent = nullptr);
    explicit CommonSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    void qovSetOrientation(Qt::Orientation orientation);
    // Puts the kit cursor on every visible handle (the first handle is never shown).
    void updateCursor();

protected:
    QSplitterHandle *createHandle() override;

private:
    QCursor handleCursor();

    WidgetDprChangeDetector *m_dprChangeDetector = nullptr;
};
