#pragma once

#include <QObject>
#include <QString>

#include "Platform/IMKit/V2TIMSimpleMsgListener.h"

// Plain one-to-one text messages as notifySimpleMsg. The program registers none; the push
// channel carries custom elements only. Called on the kit's thread.
class SimpleMsgListener : public QObject, public V2TIMSimpleMsgListener
{
    Q_OBJECT

public:
    SimpleMsgListener();

    void OnRecvC2CTextMessage(const V2TIMString &msgID, const V2TIMUserFullInfo &sender,
        const V2TIMString &text) override;

Q_SIGNALS:
    void notifySimpleMsg(const QString &msgID, const QString &msgText);
};
