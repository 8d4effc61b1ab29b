#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include "Component/Service/QOVBridge/ConnectHostDialog.h"

// The connect-host dialog as a developer finds it after the plug-in's "Bring to front": the
// plug-in's port on the clipboard, pasted into the port field on opening. OK is recorded
// (shown by describe), never sent to the bridge. Puts the port on the clipboard. Needs a
// QApplication. GUI thread only.
class ConnectHostDemo
{
public:
    static constexpr int kWindowWidth = 280;
    static constexpr int kWindowHeight = 132;
    static constexpr quint16 kPastedPort = 52417;

    // Rectangles in the dialog's coordinates (logical pixels).
    struct Layout
    {
        QRectF hostLabel;
        QRectF host;
        QRectF portLabel;
        QRectF port;
        QRectF buttonBox;
        QRectF ok;
        QRectF cancel;
        QString hostText;
        QString portText;
        QString okText;
        QString cancelText;
    };

    ConnectHostDemo();
    ~ConnectHostDemo();
    ConnectHostDemo(const ConnectHostDemo &) = delete;
    ConnectHostDemo &operator=(const ConnectHostDemo &) = delete;

    // Null once the dialog has been closed.
    ConnectHostDialog *dialog() const { return m_dialog.data(); }
    // Shows the dialog at the screen position; returns whether it was exposed within 5 s.
    bool show(int x, int y);
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // The places of the pieces, and what OK asked for, for the console.
    QString describe() const;

private:
    QPointer<ConnectHostDialog> m_dialog;
    QString m_asked;
};
