#pragma once

#include <QObject>
#include <QPointer>

class FeedbackDialog;

// Opens the problem-report dialog, at most one at a time, and turns its outcomes into
// toasts. GUI thread only.
class FeedbackManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static FeedbackManager *instance();

    explicit FeedbackManager(QObject *parent = nullptr);
    ~FeedbackManager() override;

    // Opens the dialog centred on the studio window, or restores and raises the open one.
    void showFeedbackDialog();
    // The open dialog, or null.
    FeedbackDialog *dialog() const;

private:
    QPointer<FeedbackDialog> m_feedbackDialog;
};
