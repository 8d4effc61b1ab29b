// The handlers of the plug-in's messages, on the socket thread. Work that touches the
// project or widgets is passed to the GUI thread.
#include <QMetaObject>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Service/QOVBridge/AudioSender.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/CreateManager.h"
#include "proto/QOVvst.pb.h"

template <>
void QOVBridgeService::handleConcreteQOVvstMsg(const qovvst::process_block &message)
{
    m_audioSender->onMsgReceive(message);
}

template <>
void QOVBridgeService::handleConcreteQOVvstMsg(const qovvst::init_device_state &message)
{
    QOV_LOG_DEBUG << "Host update sample rate:" << quint64(message.sample_rate());
}

template <>
void QOVBridgeService::handleConcreteQOVvstMsg(const qovvst::show_window &)
{
    QMetaObject::invokeMethod(
        this,
        [] {
            // The plug-in may ask before the studio window is built or after it went (the
            // link outlives both): nothing to show then.
            CreateManager *manager = CreateManager::instance();
            if (!manager || !manager->getMainStudioWidget()) {
                QOV_LOG_INFO << "Plugin asks to show the studio, which has no window.";
                return;
            }
            manager->raiseMainWidget();
        },
        Qt::QueuedConnection);
}

template <>
void QOVBridgeService::handleConcreteQOVvstMsg(const qovvst::ask_project_data &)
{
    QOV_LOG_INFO << "Plugin ask project data.";
    Q_EMIT bridgeGetCurrentProjectAsked();
}

template <>
void QOVBridgeService::handleConcreteQOVvstMsg(const qovvst::send_project_data &message)
{
    QOV_LOG_INFO << "Plugin send project data preset.";
    Q_EMIT bridgeOpenByteArrayProjectAsked(message.data());
}

void QOVBridgeService::handleQOVvstMsg(const qovvst::QOVvstMsg &message)
{
    // The plug-in's own topics only; "return_audio" and the studio calls are ours and
    // mean nothing coming back.
    const std::string &topic = message.topic();
    if (topic == "process_block")
        handleConcreteQOVvstMsg(message.process_block());
    else if (topic == "init_device_state")
        handleConcreteQOVvstMsg(message.init_device_state());
    else if (topic == "show_window")
        handleConcreteQOVvstMsg(message.show_window());
    else if (topic == "ask_project_data")
        handleConcreteQOVvstMsg(message.ask_project_data());
    else if (topic == "send_project_data")
        handleConcreteQOVvstMsg(message.send_project_data());
}
