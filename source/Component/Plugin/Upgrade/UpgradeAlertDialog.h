#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class CommonButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class UpgradeAlertAction;

// The window in which a new version is offered: a title, the two versions, scrollable rich
// release notes (their links open in the browser only when they are https) and one button
// per action. The content is made once, at the first show, open or exec, so callers fill it
// before. Any button emits its action's actionClicked, then the dialog closes and deletes
// itself and its actions. GUI thread only.
class UpgradeAlertDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)

public:
    explicit UpgradeAlertDialog(QWidget *parent = nullptr);
    ~UpgradeAlertDialog() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString description() const { return m_description; }
    void setDescription(const QString &description);

    // Takes ownership. Only actions added before the first show get a button.
    void addAction(UpgradeAlertAction *action);

    void open() override;
    int exec() override;
    void show();

Q_SIGNALS:
    void titleChanged();
    void messageChanged();
    void descriptionChanged();

protected:
    void makeContent();
    CommonButton *makeButton(UpgradeAlertAction *action, int index);

protected Q_SLOTS:
    void onActionClicked(int index);

private:
    void buildForm();

    QFrame *m_fakeFrame = nullptr;
    QLabel *m_titleLbl = nullptr;
    QLabel *m_messageLbl = nullptr;
    QFrame *m_descriptionFrame = nullptr;
    QLabel *m_descriptionLbl = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QList<QPointer<UpgradeAlertAction>> m_actions;
    bool m_contentMade = false;
    QString m_title;
    QString m_message;
    QString m_description;
};
