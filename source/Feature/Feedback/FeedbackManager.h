#pragma once

#include <QObject>

// The user's way to report a problem. Its dialog is not built yet: asking for it is logged
// and shows nothing. GUI thread only.
class FeedbackManager : public QObject
{
    Q_OBJECT

public:
    // Null during teardown.
    static FeedbackManager *instance();

    explicit FeedbackManager(QObject *parent = nullptr);
    ~FeedbackManager() override;

    void showFeedbackDialog();
};
