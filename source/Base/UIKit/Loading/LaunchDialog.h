#pragma once

#include <QString>

#include "Base/UIKit/Loading/DraggableSplashDialog.h"

struct LaunchDialogForm;

// The splash shown while the launch tasks run: the logo, the product name with its version,
// a legal note and one progress line with the current task's text. Frameless, fixed size,
// dragged by a left-button drag anywhere on it. Its manager closes and deletes it (no
// delete-on-close). GUI thread only.
class LaunchDialog : public DraggableSplashDialog
{
    Q_OBJECT

public:
    explicit LaunchDialog(QWidget *parent = nullptr);
    ~LaunchDialog() override;

    // Replaces the progress line's text; the text panel grows or shrinks with it.
    void setTaskProgressMessage(const QString &message);
    void adjustContentDisplay();
    void adjustTextFrameSize();

private:
    LaunchDialogForm *m_ui = nullptr;
};
