/*
 * Holds the launch dialog and the loading dialog, shows them next to each other and measures their
 * named children. The progress text is set at construction, before the first show. layout() reads
 * the live widgets each time, and describe() turns one reading into two lines, one for each
 * dialog.
 */
#include "ShellDemo.h"

#include <QFrame>
#include <QLabel>

#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"
#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "support/DemoMain.h"

using qovtest::childRect;
using qovtest::rectText;

QString ShellDemo::longProgressText()
{
    return QStringLiteral("语言工具初始化\n正在载入多语言方案、清音音素与发音词典，"
                          "首次启动需要下载语言配置文件，请稍候片刻……");
}

ShellDemo::ShellDemo()
    : m_launchDialog(std::make_unique<LaunchDialog>())
    , m_loadingDialog(new AfterLoginDialog)
{
    m_launchDialog->setTaskProgressMessage(longProgressText());
}

ShellDemo::~ShellDemo()
{
    // The launch dialog is freed by its unique_ptr, while the loading dialog sits in a QPointer,
    // which does not own it and so needs this delete.
    delete m_loadingDialog.data();
}

void ShellDemo::show()
{
    m_launchDialog->move(0, 0);
    m_launchDialog->show();
    // With a width of 440 the second dialog starts at x = 460, 20 pixels past the first.
    m_loadingDialog->move(kDialogWidth + 20, 0);
    m_loadingDialog->show();
    // Layouts settle on the first show's events.
    m_launchDialog->adjustContentDisplay();
}

ShellDemo::Layout ShellDemo::layout() const
{
    Layout out;
    out.launchLogo = childRect(m_launchDialog.get(), "label");
    out.launchTextPanel = childRect(m_launchDialog.get(), "textFrame");
    out.launchProgressLine = childRect(m_launchDialog.get(), "progressLabel");
    // If the loading dialog is gone, its two rectangles stay null and the launch dialog's are
    // still reported.
    if (m_loadingDialog) {
        out.loadingLogo = childRect(m_loadingDialog.data(), "label");
        out.loadingView = childRect(m_loadingDialog.data(), "loadingView");
    }
    return out;
}

QString ShellDemo::describe() const
{
    const Layout l = layout();
    return QStringLiteral("launch: logo %1; text panel %2; progress line %3\nloading: logo %4; "
                          "animation %5")
        .arg(rectText(l.launchLogo), rectText(l.launchTextPanel), rectText(l.launchProgressLine),
            rectText(l.loadingLogo), rectText(l.loadingView));
}
