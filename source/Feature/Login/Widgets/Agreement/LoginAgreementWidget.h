#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

// The consent line of the sign-in windows: a check box and the sentence with the user
// agreement and the privacy policy as links to their pages. Every new widget starts
// unticked; the state is kept nowhere else. GUI thread only.
class LoginAgreementWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)

public:
    // The anchors of the sentence; only these two open a page.
    static const QString &userAgreementLink();
    static const QString &privacyPolicyLink();

    explicit LoginAgreementWidget(QWidget *parent = nullptr);

    bool checked() const;
    void setChecked(bool checked);

signals:
    void checkedChanged();
    void agreeStateChanged(bool checked);

public slots:
    void onAgreeStateChanged(int state);
    void onAgreementClicked();
    void onPrivacyClicked();

private:
    void setUpForm();
    void onLinkActivated(const QString &link);

    bool m_checked = false;
    QCheckBox *m_checkBox = nullptr;
    QLabel *m_label = nullptr;
};
