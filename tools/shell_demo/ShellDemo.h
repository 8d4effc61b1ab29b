#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

class AfterLoginDialog;
class LaunchDialog;

// The two loading dialogs side by side, for looking at them and for checking their pixels:
// the launch dialog with a progress text long enough to wrap, and the loading dialog with its
// animation. Needs a QApplication. GUI thread only.
class ShellDemo
{
public:
    static constexpr int kDialogWidth = 440;
    static constexpr int kDialogHeight = 600;

    // Rectangles in the coordinates of their dialog (logical pixels).
    struct Layout
    {
        QRectF launchLogo;
        QRectF launchTextPanel;
        QRectF launchProgressLine;
        QRectF loadingLogo;
        QRectF loadingView;
    };

    static QString longProgressText();

    ShellDemo();
    ~ShellDemo();
    ShellDemo(const ShellDemo &) = delete;
    ShellDemo &operator=(const ShellDemo &) = delete;

    LaunchDialog *launchDialog() const { return m_launchDialog.get(); }
    AfterLoginDialog *loadingDialog() const { return m_loadingDialog.data(); }

    // Shows both, the loading dialog right of the launch dialog.
    void show();
    Layout layout() const;
    // "launch: logo (x, y) wxh; text panel ...": what a look at the grabs should find.
    QString describe() const;

private:
    std::unique_ptr<LaunchDialog> m_launchDialog;
    QPointer<AfterLoginDialog> m_loadingDialog;
};
