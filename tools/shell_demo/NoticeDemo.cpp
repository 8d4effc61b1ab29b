/*
 * Fills one notice dialog with fixed sample texts in the constructor, then places it and measures
 * its pieces. layout() finds the children by object name in the live dialog on each call, and
 * describe() formats that result as one line.
 */
#include "NoticeDemo.h"

#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "support/DemoMain.h"

using qovtest::childRect;
using qovtest::rectText;

QString NoticeDemo::sampleTitle()
{
    return QStringLiteral("服务器维护公告");
}

QString NoticeDemo::sampleDate()
{
    return QStringLiteral("2023-03-07");
}

QString NoticeDemo::sampleBody()
{
    QString body = QStringLiteral("<p>亲爱的用户：</p>");
    // Eight numbered paragraphs between the greeting and the link line give ten in all; the number
    // replaces %1, so the first begins with "1.".
    for (int i = 1; i <= 8; ++i)
        body += QStringLiteral("<p>%1. 为了给您带来更稳定的合成体验，服务器将于今晚进行升级维护，"
                               "期间歌声合成与工程同步可能暂时不可用。</p>")
                    .arg(i);
    body += QStringLiteral("<p>详情请见 <a href=\"https://example.com/notice\">公告页面</a>。</p>");
    return body;
}

NoticeDemo::NoticeDemo()
    : m_dialog(new NoticeAlertDailog)
{
    m_dialog->setTitle(sampleTitle());
    // The date travels in the dialog's message field, which is why layout() reads "messageLbl" and
    // describe() prints it as "date".
    m_dialog->setMessage(sampleDate());
    m_dialog->setDescription(sampleBody());
}

NoticeDemo::~NoticeDemo()
{
    // The QPointer reads null if the dialog was destroyed earlier, which makes this delete a
    // no-op.
    delete m_dialog.data();
}

void NoticeDemo::show(int x, int y)
{
    m_dialog->move(x, y);
    m_dialog->show();
}

NoticeDemo::Layout NoticeDemo::layout() const
{
    Layout out;
    if (!m_dialog)
        return out;
    out.frame = childRect(m_dialog.data(), "frame");
    out.topBar = childRect(m_dialog.data(), "topbar");
    out.title = childRect(m_dialog.data(), "titleLbl");
    out.message = childRect(m_dialog.data(), "messageLbl");
    out.scrollArea = childRect(m_dialog.data(), "scrollArea");
    out.button = childRect(m_dialog.data(), "cancelBtn");
    return out;
}

QString NoticeDemo::describe() const
{
    const Layout l = layout();
    return QStringLiteral("notice: frame %1; top bar %2; title %3; date %4; body %5; button %6")
        .arg(rectText(l.frame), rectText(l.topBar), rectText(l.title), rectText(l.message),
            rectText(l.scrollArea), rectText(l.button));
}
