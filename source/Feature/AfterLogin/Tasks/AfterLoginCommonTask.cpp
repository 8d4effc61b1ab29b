/*
 * Turns both start and retry into one signal, so each retry emits execCall() again.
 */
#include "Feature/AfterLogin/Tasks/AfterLoginCommonTask.h"

AfterLoginCommonTask::AfterLoginCommonTask(QObject *parent)
    : AfterLoginBaseTask(parent)
{ }

void AfterLoginCommonTask::start()
{
    emit execCall();
}

void AfterLoginCommonTask::retry()
{
    start();
}
