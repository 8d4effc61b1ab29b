#pragma once

#include <QDialog>

#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"

class WidgetDprChangeDetector;

// A dialog page of the navigator: it enters the navigator's stack when shown, leaves it when
// closed, becomes the navigator's active page when its window is activated, and swallows
// every key (Escape does not reject it, Return does not press a default button).
// GUI thread only.
class NavigatorDialog : public QDialog, public NavigatorBaseExtention
{
    Q_OBJECT

public:
    explicit NavigatorDialog(QWidget *parent = nullptr);
    ~NavigatorDialog() override;

    // Never null; subclasses follow their window's pixel-ratio changes through it.
    WidgetDprChangeDetector *dprChangeDetector() const;

    // Marks the close as made by the program, then closes.
    void silentClose() override;
    // Raises the dialog.
    void chainedBringUp() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onWindowActiveChanged(bool active);

    WidgetDprChangeDetector *m_dprChangeDetector = nullptr;
};
