#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstddef>

// Shows the dialogs of AI task requests one at a time, in request order. The queue owns no
// dialog. A request id still waiting is refused, so a request repeated while its dialog
// waits shows one dialog. A dialog destroyed while it waits leaves the queue; one destroyed
// while open lets the next one open. GUI thread only.
class AiPluginTaskRequestDialogQueue : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static AiPluginTaskRequestDialogQueue *instance();

    explicit AiPluginTaskRequestDialogQueue(QObject *parent = nullptr);
    ~AiPluginTaskRequestDialogQueue() override;

    // Shows the dialog at once when no dialog of the queue is on screen, else queues it.
    void request(size_t id, QDialog *dialog);
    void openNextDialog();
    // Withdraws a waiting request without closing its dialog.
    void cancel(size_t id);
    // Takes a waiting request out and disconnects its dialog from the queue.
    void remove(size_t id);
    void cancelAll();

    bool contains(size_t id) const { return m_dialogs.contains(id); }
    qint64 queueCount() const { return m_order.size(); }
    bool isQueueEmpty() const { return m_order.isEmpty(); }
    // Whether the dialog opened last still exists and is visible.
    bool isRunning() const;
    // The dialog opened last; null once destroyed.
    QDialog *openDialog() const { return m_openDialog.data(); }

private:
    void onDialogFinished(QDialog *dialog, size_t id, int result);
    void onDialogDestroyed(QObject *gone);

    QHash<size_t, QPointer<QDialog>> m_dialogs;
    QList<size_t> m_order;
    QPointer<QDialog> m_openDialog;
    // Compared only, never used: tells the open dialog's destruction from others'.
    const QObject *m_openDialogObject = nullptr;
};
