#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

AiPluginTaskRequestDialogQueue *AiPluginTaskRequestDialogQueue::instance()
{
    return singletonInstance<AiPluginTaskRequestDialogQueue>();
}

AiPluginTaskRequestDialogQueue::AiPluginTaskRequestDialogQueue(QObject *parent)
    : QObject(parent)
{ }

AiPluginTaskRequestDialogQueue::~AiPluginTaskRequestDialogQueue() = default;

void AiPluginTaskRequestDialogQueue::request(size_t id, QDialog *dialog)
{
    if (m_dialogs.contains(id)) {
        QOV_LOG_WARN << id << "is already in the queue!";
        return;
    }
    m_dialogs.insert(id, QPointer<QDialog>(dialog));
    m_order.append(id);
    QOV_LOG_DEBUG << "add dialog:" << quint64(id) << dialog;
    if (dialog) {
        QPointer<QDialog> guarded(dialog);
        connect(dialog, &QDialog::finished, this,
            [this, guarded, id](int result) { onDialogFinished(guarded.data(), id, result); });
        connect(dialog, &QObject::destroyed, this,
            [this](QObject *gone) { onDialogDestroyed(gone); });
    }
    if (isRunning())
        return;
    if (!m_order.isEmpty())
        openNextDialog();
}

void AiPluginTaskRequestDialogQueue::openNextDialog()
{
    if (m_order.isEmpty()) {
        QOV_LOG_DEBUG << "no more dialogs to open";
        return;
    }
    QOV_LOG_DEBUG << "isRunning" << isRunning();
    // A dialog destroyed while it waited has nothing to show: its turn passes on.
    while (!m_order.isEmpty()) {
        const size_t id = m_order.takeFirst();
        const QPointer<QDialog> dialog = m_dialogs.take(id);
        if (!dialog)
            continue;
        m_openDialog = dialog;
        m_openDialogObject = dialog.data();
        dialog->show();
        return;
    }
    QOV_LOG_DEBUG << "no more dialogs to open";
}

void AiPluginTaskRequestDialogQueue::cancel(size_t id)
{
    if (!m_dialogs.contains(id))
        return;
    const QPointer<QDialog> dialog = m_dialogs.value(id);
    if (dialog && dialog == m_openDialog) {
        m_dialogs.remove(id);
        m_order.removeOne(id);
        dialog->reject();
        // The dialog's own finish may have opened the next one already.
        if (!isRunning())
            openNextDialog();
        return;
    }
    remove(id);
}

void AiPluginTaskRequestDialogQueue::remove(size_t id)
{
    if (!m_dialogs.contains(id))
        return;
    const QPointer<QDialog> dialog = m_dialogs.take(id);
    m_order.removeOne(id);
    if (dialog)
        disconnect(dialog.data(), nullptr, this, nullptr);
}

void AiPluginTaskRequestDialogQueue::cancelAll()
{
    const QList<size_t> ids = m_order;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        cancel(*it);
}

bool AiPluginTaskRequestDialogQueue::isRunning() const
{
    return m_openDialog && m_openDialog->isVisible();
}

void AiPluginTaskRequestDialogQueue::onDialogFinished(QDialog *dialog, size_t id, int result)
{
    if (!dialog || dialog != m_openDialog) {
        QOV_LOG_WARN << "dialog is not openning dialog, but" << dialog
                     << "finished with:" << result;
        return;
    }
    QOV_LOG_DEBUG << "dialog" << dialog << "finished with:" << result;
    // Only this dialog's own entry: a request made again under the same id while this one
    // was open waits for its turn.
    if (m_dialogs.value(id) == dialog)
        remove(id);
    openNextDialog();
}

void AiPluginTaskRequestDialogQueue::onDialogDestroyed(QObject *gone)
{
    // A widget's guards may not be cleared yet while it announces its end.
    for (auto it = m_order.begin(); it != m_order.end();) {
        const QObject *dialog = m_dialogs.value(*it).data();
        if (dialog && dialog != gone) {
            ++it;
            continue;
        }
        m_dialogs.remove(*it);
        it = m_order.erase(it);
    }
    // The open dialog went without finishing: the next one would otherwise wait for the
    // next request.
    const QObject *open = m_openDialog.data();
    if (gone == m_openDialogObject && (!open || open == gone)) {
        m_openDialogObject = nullptr;
        m_openDialog = nullptr;
        openNextDialog();
    }
}
