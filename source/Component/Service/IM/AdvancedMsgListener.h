#pragma once

#include <QObject>
#include <QString>

#include "Platform/IMKit/V2TIMAdvancedMsgListener.h"

// Hands the text of every custom element of a received message to notifyAdvanceMsg, in
// element order; other elements are only logged. The kit calls it on its own thread;
// receivers on the GUI thread get the texts queued.
class AdvancedMsgListener : public QObject, public V2TIMAdvancedMsgListener
{
    Q_OBJECT

public:
    AdvancedMsgListener();

    void OnRecvNewMessage(const V2TIMMessage &message) override;

Q_SIGNALS:
    void notifyAdvanceMsg(const QString &msgText);
};
