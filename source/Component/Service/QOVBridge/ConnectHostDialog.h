#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

struct ConnectHostDialogForm;

// Connects the program by hand to a bridge plug-in on this machine, by host and port, for
// developers who do not want to wait for the plug-in to start the program. The port the
// plug-in copies to the clipboard is picked up on opening, so the usual use is to open the
// dialog and press OK. OK hides the dialog and then asks the bridge service to connect;
// nothing else ever connects (Return and Escape do nothing, as on every navigator dialog).
// The dialog deletes itself once closed. GUI thread only.
class ConnectHostDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    // Receives the host and port that OK hands over.
    using Connector = std::function<void(const QString &host, quint16 port)>;

    explicit ConnectHostDialog(QWidget *parent = nullptr);
    ~ConnectHostDialog() override;

    // Copies the clipboard's text into the port field when it is a port number (1..65535).
    void autoPastePort();

    // Where OK goes instead of the bridge service's connectToHost.
    void setConnector(Connector connector);

    // The field's text as a port; 0 when it is no number in 1..65535.
    static quint16 portFromText(const QString &text);

private:
    void connectAction();

    ConnectHostDialogForm *m_ui = nullptr;
    Connector m_connector;
};
