#pragma once

#include <QWidget>

#include "Base/UIKit/Navigator/NavigatorBaseExtention.h"

class WidgetDprChangeDetector;

// A widget page of the navigator (the main windows): it enters the navigator's stack when shown,
// leaves it when closed, becomes the navigator's active page when its window is activated, and
// swallows every key, so unhandled keys never travel on to its parent. GUI thread only.
class NavigatorWidget : public QWidget, public NavigatorBaseExtention
{
    Q_OBJECT

public:
    explicit NavigatorWidget(QWidget *parent = nullptr);
    ~NavigatorWidget() override;

    // Never null; subclasses follow their window's pixel-ratio changes through it.
    WidgetDprChangeDetector *dprChangeDetector() const;

    // Marks the close as made by the program, then closes.
    void silentClose() override;
    // Raises the widget.
    void chainedBringUp() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onWindowActiveChanged(bool active);

    WidgetDprChangeDetector *m_dprChangeDetector = nullptr;
};
