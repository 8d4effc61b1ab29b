#pragma once

#include <QString>

#include "Base/UIKit/Loading/internal/DialogDrag.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QMouseEvent;
struct LaunchDialogForm;

// The splash shown while the launch tasks run: the logo, the product name with its version,
// a legal note and one progress line with the current task's text. Frameless, fixed size,
// dragged by a left-button drag anywhere on it. Its manager closes and deletes it (no
// delete-on-close). GUI thread only.
class LaunchDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit LaunchDialog(QWidget *parent = nullptr);
    ~LaunchDialog() override;

    // Replaces the progress line's text; the text panel grows or shrinks with it.
    void setTaskProgressMessage(const QString &message);
    void adjustContentDisplay();
    void adjustTextFrameSize();
    void setCanMoved(bool canMoved);
    // Moves the window by the offset from where it is.
    void onMoved(int x, int y);

Q_SIGNALS:
    // The new window position, just before a drag moves the window there.
    void canMoved(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    LaunchDialogForm *m_ui = nullptr;
    DialogDrag m_drag;
};
