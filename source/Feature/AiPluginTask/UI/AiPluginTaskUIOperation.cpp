/*
 * Stores what is written to a task row and announces each write through the matching change
 * signal. Most setters pass the member, the new value and the signal to taskmodel::assign.
 * setStatus does both steps itself, because it must carry on afterwards: it emits first and then
 * asks the manager for a toast, by which time a listener may have destroyed the row.
 */
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"

#include <QPointer>

#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/internal/TaskModelUtils.h"

AiPluginTaskUIOperation::AiPluginTaskUIOperation()
    : QObject(nullptr)
{ }

AiPluginTaskUIOperation::~AiPluginTaskUIOperation() = default;

void AiPluginTaskUIOperation::setTitle(const QString &title)
{
    taskmodel::assign(this, m_title, title, &AiPluginTaskUIOperation::titleChanged);
}

void AiPluginTaskUIOperation::setDescription(const QString &description)
{
    taskmodel::assign(
        this, m_description, description, &AiPluginTaskUIOperation::descriptionChanged);
}

void AiPluginTaskUIOperation::setStatus(AiPluginTaskUI::OperationStatus status)
{
    // Stored before the signal goes out, so a listener that calls status() already reads the new
    // value.
    m_status = status;
    // The guard lives on the stack and turns null when the row is destroyed, so it can still be
    // read when the members cannot.
    const QPointer<AiPluginTaskUIOperation> self(this);
    Q_EMIT statusChanged(m_status);
    // A listener may have deleted the row on the way.
    AiPluginTaskUIManager *manager = AiPluginTaskUIManager::instance();
    if (!self || !manager)
        return;
    // Tests the parameter, not m_status: if a listener sets another status during the emit, this
    // call still raises the toast for the status it was given. The enable flags are not looked at
    // here.
    if (status == AiPluginTaskUI::Failed)
        manager->showTaskErrorToast(this);
    else if (status == AiPluginTaskUI::Finished)
        manager->showTaskSuccessToast(this);
}

void AiPluginTaskUIOperation::setProgress(float progress)
{
    taskmodel::assign(this, m_progress, progress, &AiPluginTaskUIOperation::progressChanged);
}

void AiPluginTaskUIOperation::setEnableErrorToast(bool enabled)
{
    taskmodel::assign(
        this, m_enableErrorToast, enabled, &AiPluginTaskUIOperation::enableErrorToastChanged);
}

void AiPluginTaskUIOperation::setErrorToastMessage(const QString &message)
{
    taskmodel::assign(
        this, m_errorToastMessage, message, &AiPluginTaskUIOperation::errorToastMessageChanged);
}

void AiPluginTaskUIOperation::setEnableSuccessToast(bool enabled)
{
    taskmodel::assign(
        this, m_enableSuccessToast, enabled, &AiPluginTaskUIOperation::enableSuccessToastChanged);
}

void AiPluginTaskUIOperation::setSuccessToastMessage(const QString &message)
{
    taskmodel::assign(
        this, m_successToastMessage, message, &AiPluginTaskUIOperation::successToastMessageChanged);
}
