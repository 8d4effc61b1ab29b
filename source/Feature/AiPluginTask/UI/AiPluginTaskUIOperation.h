#pragma once

#include <QObject>
#include <QString>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"

class AiPluginTaskUIGroup;

// One task row: the observable record an attempt writes (title, status, toast settings) and
// the task list reads. Its identity (group kind, task id) is set once by the group that
// creates and owns it; others hold it through QPointer. Every setter emits its change signal,
// also for an unchanged value. Reaching Finished or Failed raises the manager's success or
// error toast, every time it is set. GUI thread only.
class AiPluginTaskUIOperation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(
        AiPluginTaskUI::OperationStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(float progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool enableErrorToast READ enableErrorToast WRITE setEnableErrorToast NOTIFY
            enableErrorToastChanged)
    Q_PROPERTY(QString errorToastMessage READ errorToastMessage WRITE setErrorToastMessage NOTIFY
            errorToastMessageChanged)
    Q_PROPERTY(bool enableSuccessToast READ enableSuccessToast WRITE setEnableSuccessToast NOTIFY
            enableSuccessToastChanged)
    Q_PROPERTY(QString successToastMessage READ successToastMessage WRITE setSuccessToastMessage
            NOTIFY successToastMessageChanged)

public:
    AiPluginTaskUIOperation();
    ~AiPluginTaskUIOperation() override;

    AiPluginTaskUI::GroupType groupType() const { return m_groupType; }
    int taskId() const { return m_taskId; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Free text; nothing sets or shows it.
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    AiPluginTaskUI::OperationStatus status() const { return m_status; }
    void setStatus(AiPluginTaskUI::OperationStatus status);
    // Nothing sets or shows it.
    float progress() const { return m_progress; }
    void setProgress(float progress);
    bool enableErrorToast() const { return m_enableErrorToast; }
    void setEnableErrorToast(bool enabled);
    // Empty: the manager's default text.
    QString errorToastMessage() const { return m_errorToastMessage; }
    void setErrorToastMessage(const QString &message);
    bool enableSuccessToast() const { return m_enableSuccessToast; }
    void setEnableSuccessToast(bool enabled);
    // Empty: the manager's default text.
    QString successToastMessage() const { return m_successToastMessage; }
    void setSuccessToastMessage(const QString &message);

Q_SIGNALS:
    void titleChanged(const QString &title);
    void descriptionChanged(const QString &description);
    void statusChanged(AiPluginTaskUI::OperationStatus status);
    void progressChanged(float progress);
    void enableErrorToastChanged(bool enabled);
    void errorToastMessageChanged(const QString &message);
    void enableSuccessToastChanged(bool enabled);
    void successToastMessageChanged(const QString &message);

private:
    friend class AiPluginTaskUIGroup;

    AiPluginTaskUI::GroupType m_groupType = AiPluginTaskUI::NoGroup;
    int m_taskId = 0;
    QString m_title;
    QString m_description;
    bool m_enableErrorToast = true;
    QString m_errorToastMessage;
    bool m_enableSuccessToast = true;
    QString m_successToastMessage;
    AiPluginTaskUI::OperationStatus m_status = AiPluginTaskUI::NoStatus;
    float m_progress = 0.0F;
};
