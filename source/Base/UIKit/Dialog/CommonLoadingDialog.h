#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QCloseEvent;
struct WaitingDialogForm;

// The kit's waiting box: a frameless, application-modal card with the spinning indicator,
// an optional title and a cancel button. It never closes by itself: the caller closes it
// when the wait is over, which emits nothing; only the user's cancel emits cancelClicked.
// The content is made once, at the first exec, open or show. GUI thread only.
class CommonLoadingDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit CommonLoadingDialog(QWidget *parent = nullptr);
    ~CommonLoadingDialog() override;

    // The setter emits also when the value did not change; a title set after the first
    // show does not reach the screen.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // 1 (Accepted) after the cancel button.
    int exec() override;
    // Shows application-modal, like show().
    void open() override;
    void show();
    // Emits cancelClicked, then rejects; a close made by the program rejects silently.
    void reject() override;

signals:
    void cancelClicked();
    void titleChanged();

protected:
    void makeContent();
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onCancelClicked();

private:
    WaitingDialogForm *m_ui = nullptr;
    QString m_title;
    bool m_contentMade = false;
    bool m_closingByProgram = false;
};
