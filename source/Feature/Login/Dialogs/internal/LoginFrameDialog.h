#pragma once

#include <QMargins>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class LoginAgreementWidget;
class MacOSWindowControlButtons;
class QFrame;
class QVBoxLayout;
class WindowsWindowControlButtons;

namespace LoginForm {

QFrame *namedFrame(const char *name, QWidget *parent);

template <typename Layout>
Layout *tightLayout(QWidget *parent, const QMargins &margins = {}, int spacing = 0)
{
    auto *layout = new Layout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace LoginForm

// The frameless sign-in window: a movable top bar with both sets of window buttons, the head
// (picture and title) and an agreement that shakes while it is not ticked. Its own close
// button emits closeClicked(). Deletes itself when closed. GUI thread only.
class LoginFrameDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(int offsetX READ offsetX WRITE setOffsetX NOTIFY offsetXChanged)

public:
    // The agreement's sideways shift while it shakes.
    int offsetX() const { return m_offsetX; }
    void setOffsetX(int x);

Q_SIGNALS:
    void offsetXChanged();
    // The window's own close button: the user gives up signing in.
    void closeClicked();
    void loginSuccess();

protected:
    struct Frame
    {
        const char *objectName;
        // Added to the frame's own sheet.
        const char *styleSheet;
        QString windowTitle;
        QString headTitle;
        QMargins headMargins;
        // The flat (non-macOS) set shows its close button alone.
        bool flatCloseOnly;
    };

    explicit LoginFrameDialog(QWidget *parent);

    // Builds the frame and its head; the window's own rows go below them into the returned
    // column. Call once, from the constructor.
    QVBoxLayout *buildFrame(const Frame &frame);
    // The agreement to shake; set once the window's rows are built.
    void setAgreeWidget(LoginAgreementWidget *widget) { m_agreeWidget = widget; }
    LoginAgreementWidget *agreeWidget() const { return m_agreeWidget; }
    // True when the agreement is ticked; otherwise shakes it and returns false.
    bool isAgreedElseShake();

private:
    int m_offsetX = 0;
    QFrame *m_fakeFrame = nullptr;
    MacOSWindowControlButtons *m_macButtons = nullptr;
    WindowsWindowControlButtons *m_winButtons = nullptr;
    LoginAgreementWidget *m_agreeWidget = nullptr;
};
