/*
 * Opens the connect-host dialog with a known port on the clipboard and reports where its parts are
 * and what they hold. The constructor fills the clipboard before it builds the dialog, show brings
 * it up, and layout reads places and texts back through the children's object names. The dialog
 * may be deleted before this object, so it is held in a QPointer and layout then returns an empty
 * result.
 */
#include "ConnectHostDemo.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/DemoMain.h"

using qovtest::childRect;
using qovtest::rectJson;
using qovtest::rectText;

namespace {

QRectF buttonRect(
    const QDialogButtonBox *box, QDialogButtonBox::StandardButton which, const QWidget *dialog)
{
    // A missing box or button gives an empty rectangle.
    const QPushButton *button = box ? box->button(which) : nullptr;
    return button ? qovtest::windowRect(button, dialog) : QRectF();
}

} // namespace

ConnectHostDemo::ConnectHostDemo()
{
    QApplication::clipboard()->setText(QString::number(kPastedPort));
    m_dialog = new ConnectHostDialog;
    // The callback holds this, so the dialog must not outlive the demo; the destructor sees to
    // that.
    m_dialog->setConnector([this](const QString &host, quint16 port) {
        // Host "localhost" with port 52417 is kept as "localhost:52417".
        m_asked = QStringLiteral("%1:%2").arg(host).arg(port);
    });
}

ConnectHostDemo::~ConnectHostDemo()
{
    // Null if the dialog has already gone, and deleting null does nothing.
    delete m_dialog.data();
}

bool ConnectHostDemo::show(int x, int y)
{
    m_dialog->move(x, y);
    m_dialog->show();
    return QTest::qWaitForWindowExposed(m_dialog.data());
}

ConnectHostDemo::Layout ConnectHostDemo::layout() const
{
    Layout out;
    const ConnectHostDialog *dialog = m_dialog.data();
    if (!dialog)
        return out;
    out.hostLabel = childRect(dialog, "label");
    out.host = childRect(dialog, "IP");
    out.portLabel = childRect(dialog, "label_2");
    out.port = childRect(dialog, "port");
    out.buttonBox = childRect(dialog, "buttonBox");
    const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    out.ok = buttonRect(box, QDialogButtonBox::Ok, dialog);
    out.cancel = buttonRect(box, QDialogButtonBox::Cancel, dialog);
    // The names must match the dialog's object names; a field that is not found leaves its text
    // empty.
    if (const auto *host = dialog->findChild<QLineEdit *>(QStringLiteral("IP")))
        out.hostText = host->text();
    if (const auto *port = dialog->findChild<QLineEdit *>(QStringLiteral("port")))
        out.portText = port->text();
    if (box && box->button(QDialogButtonBox::Ok))
        out.okText = box->button(QDialogButtonBox::Ok)->text();
    if (box && box->button(QDialogButtonBox::Cancel))
        out.cancelText = box->button(QDialogButtonBox::Cancel)->text();
    return out;
}

QJsonObject ConnectHostDemo::toJson(const Layout &layout)
{
    return QJsonObject {
        {QStringLiteral("hostLabel"), rectJson(layout.hostLabel)},
        {QStringLiteral("host"), rectJson(layout.host)},
        {QStringLiteral("portLabel"), rectJson(layout.portLabel)},
        {QStringLiteral("port"), rectJson(layout.port)},
        {QStringLiteral("buttonBox"), rectJson(layout.buttonBox)},
        {QStringLiteral("ok"), rectJson(layout.ok)},
        {QStringLiteral("cancel"), rectJson(layout.cancel)},
        {QStringLiteral("hostText"), layout.hostText},
        {QStringLiteral("portText"), layout.portText},
    };
}

QString ConnectHostDemo::describe() const
{
    // Still works after the dialog has closed: the places are empty then, but m_asked keeps the
    // last request.
    const Layout l = layout();
    return QStringLiteral("connect host: host field %1 \"%2\"; port field %3 \"%4\"; "
                          "OK %5; Cancel %6; OK asked for %7")
        .arg(rectText(l.host), l.hostText, rectText(l.port), l.portText, rectText(l.ok),
            rectText(l.cancel), m_asked.isEmpty() ? QStringLiteral("nothing") : m_asked);
}
