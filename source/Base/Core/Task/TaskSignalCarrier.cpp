/*
 * Registers the payload type by name so that queued connections can carry it.
 */
#include "Base/Core/Task/TaskSignalCarrier.h"

TaskSignalCarrier::TaskSignalCarrier(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<TaskSignalCarrier::Payload>();
}
