/*
 * Builds a small form for host and port, fills in the port from the clipboard, and on OK passes
 * both to a connector or, without one, to the bridge service. The same port check serves the
 * clipboard and the OK button, so what is pasted automatically also passes on OK. Input refused on
 * OK is only logged, as the dialog has already been accepted by then.
 */
#include "Component/Service/QOVBridge/ConnectHostDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"

// The dialog's widgets, placed at fixed positions; children of the dialog.
struct ConnectHostDialogForm
{
    // Must run before any field is used, since the pointers are null until then.
    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ConnectHostDialog"));
        dialog->resize(280, 132);
        label = place<QLabel>(dialog, "label", QRect(10, 20, 61, 21));
        IP = place<QLineEdit>(dialog, "IP", QRect(70, 20, 191, 23));
        label_2 = place<QLabel>(dialog, "label_2", QRect(10, 60, 61, 21));
        port = place<QLineEdit>(dialog, "port", QRect(70, 62, 191, 21));
        buttonBox = place<QDialogButtonBox>(dialog, "buttonBox", QRect(20, 91, 241, 31));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    }

    // The parent given here owns the widget; the form only keeps a pointer to it.
    template <class Widget>
    static Widget *place(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *out = new Widget(parent);
        out->setObjectName(QLatin1String(name));
        out->setGeometry(geometry);
        return out;
    }

    QLabel *label = nullptr;
    QLineEdit *IP = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *port = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

ConnectHostDialog::ConnectHostDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new ConnectHostDialogForm)
{
    // Opened anew at every use and never looked after by its opener.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    m_ui->label->setText(tr("宿主地址："));
    m_ui->IP->setText(tr("localhost"));
    m_ui->label_2->setText(tr("端口号码："));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // After accept: the dialog is gone from the screen before the link's toasts appear.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &ConnectHostDialog::connectAction);
    // Comes last because it writes to the port field.
    autoPastePort();
}

ConnectHostDialog::~ConnectHostDialog()
{
    // Frees the struct only; the widgets go with the dialog as its children.
    delete m_ui;
}

void ConnectHostDialog::autoPastePort()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QString text = clipboard->text();
    // The text is pasted as it stands: toInt ignores surrounding spaces, so " 8080 " is accepted
    // here and read as 8080 again on OK.
    if (portFromText(text) != 0)
        m_ui->port->setText(text);
}

void ConnectHostDialog::setConnector(Connector connector)
{
    m_connector = std::move(connector);
}

quint16 ConnectHostDialog::portFromText(const QString &text)
{
    bool ok = false;
    // Parsed as int so that the range check sees the real value: "65536" gives 0 instead of
    // wrapping. 0 can mean "no port" because it lies outside the range.
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 1 || value > 65535)
        return 0;
    return quint16(value);
}

void ConnectHostDialog::connectAction()
{
    // Runs after accept, but deletion on close waits for the event loop, so the fields can still
    // be read.
    const QString host = m_ui->IP->text();
    const QString portText = m_ui->port->text();
    const quint16 port = portFromText(portText);
    // The link carries the project unencrypted: only this machine is allowed. Whatever
    // loopback name is given, the link is made to 127.0.0.1.
    if (!NetworkPolicy::isLoopbackHost(host)) {
        QOV_LOG_WARN << "connect to host refused: only this machine is allowed, not" << host;
        return;
    }
    // Connecting would first drop a working link, for nothing.
    if (port == 0) {
        QOV_LOG_WARN << "connect to host ignored: no port in 1..65535:" << portText;
        return;
    }
    if (m_connector) {
        // Gets the host as typed, after the same checks as the service path.
        m_connector(host, port);
        return;
    }
    if (QOVBridgeService *service = QOVBridgeService::instance())
        service->connectToHost(host, port);
}
