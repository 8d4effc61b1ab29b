#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QFrame;
class QLabel;
class CommonButton;

// The frameless, application-modal window of a server notice: title, date line and a
// scrolling rich-text body, closed only by "知道了". The content is made once, at the first
// show, open or exec, so texts set later do not reach the form. The body's links open in the
// browser only when they are https, and the body never loads images or style sheets.
// Deletes itself once closed. GUI thread only.
class NoticeAlertDailog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)

public:
    explicit NoticeAlertDailog(QWidget *parent = nullptr);
    ~NoticeAlertDailog() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QString description() const { return m_description; }
    void setDescription(const QString &description);

    void open() override;
    int exec() override;
    void show();

Q_SIGNALS:
    void titleChanged();
    void messageChanged();
    void descriptionChanged();
    void closeClicked();

public Q_SLOTS:
    void onCancelClicked();

protected:
    void makeContent();

private:
    void buildForm();
    void onLinkActivated(const QString &link);

    QFrame *m_fakeFrame = nullptr;
    QFrame *m_frame = nullptr;
    QFrame *m_contentFrame = nullptr;
    QFrame *m_scrollFrame = nullptr;
    QWidget *m_scrollArea = nullptr;
    QWidget *m_scrollAreaWidgetContents = nullptr;
    QFrame *m_scrollContentFrame = nullptr;
    QFrame *m_textFrame = nullptr;
    QLabel *m_titleLbl = nullptr;
    QLabel *m_messageLbl = nullptr;
    QFrame *m_descriptionFrame = nullptr;
    QLabel *m_descriptionLbl = nullptr;
    CommonButton *m_cancelBtn = nullptr;
    bool m_contentMade = false;
    QString m_title;
    QString m_message;
    QString m_description;
};
