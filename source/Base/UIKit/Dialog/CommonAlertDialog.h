#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class CommonAlertAction;
class CommonButton;
struct CommonAlertDialogForm;

// The kit's message box: a frameless, application-modal card with an optional icon, a title,
// a message and one button per added action. The content is made once, at the first exec,
// open or show; later property changes do not reach the screen. Any action button hides
// the dialog, emits that action's actionClicked and accepts; the dialog then deletes itself
// and its actions. GUI thread only.
class CommonAlertDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit CommonAlertDialog(QWidget *parent = nullptr);
    ~CommonAlertDialog() override;

    // Takes ownership. Only actions added before the first show get a button.
    void addAction(CommonAlertAction *action);
    QList<CommonAlertAction *> actions() const;

    // The setters emit their signal also when the value did not change.
    // A resource path; empty means no icon row.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &iconSize);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // 1 (Accepted) after any action button.
    int exec() override;
    // Shows application-modal, like show().
    void open() override;
    void show();

signals:
    void iconChanged();
    void iconSizeChanged();
    void titleChanged();
    void messageChanged();

protected:
    void makeContent();
    CommonButton *makeButton(CommonAlertAction *action, int index);

private slots:
    void onActionClicked(int index);

private:
    CommonAlertDialogForm *m_ui = nullptr;
    // Guarded: a caller that deletes its own action must not make us delete it twice.
    QList<QPointer<CommonAlertAction>> m_actions;
    QString m_icon;
    QSize m_iconSize {46, 46};
    QString m_title;
    QString m_message;
    bool m_contentMade = false;
};
