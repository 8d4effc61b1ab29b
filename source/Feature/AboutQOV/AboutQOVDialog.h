#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class FlowLayout;
class QFrame;
class QPushButton;

// The about box: banner, agreement links, website, business mail and community contacts,
// read from the client configuration in the interface language. Deleted when closed.
// GUI thread only.
class AboutQOVDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit AboutQOVDialog(QWidget *parent = nullptr);
    ~AboutQOVDialog() override;

    // Creates the agreement buttons and fills the dialog for the interface language.
    void initView();
    // Reads the about-us entry of the language code ("ch", "en", "jp"); what is missing
    // leaves the dialog as it was.
    void getLanConf(const QString &lanCode);
    // Adds one contact row of the kind (lower case: "discord", "qq" or another) above the
    // bottom spacer; a title, when given, names the contact in front of its button.
    void addLinkBtn(const QString &type, const QString &text, const QString &title = {});

private Q_SLOTS:
    void onAgreementDidClick();
    void onPrivacyDidClick();
    void onOpenSourceLicenseDidClick();
    void onOfficialWebsiteDidClick();
    void onOfficalMailboxDidClick();

private:
    void buildForm();
    void onContactDidClick(const QString &type, const QString &text);

    QFrame *m_topTitleFrame = nullptr;
    QFrame *m_agreementParentFrame = nullptr;
    QFrame *m_agreementFrame = nullptr;
    QFrame *m_midFrame = nullptr;
    QPushButton *m_officialSiteLinkBtn = nullptr;
    QPushButton *m_mailToLinkBtn = nullptr;

    QPushButton *m_agreementBtn = nullptr;
    QPushButton *m_privacyBtn = nullptr;
    QPushButton *m_licenseBtn = nullptr;
    FlowLayout *m_agreementFlowLayout = nullptr;

    QString m_agreementLink;
    QString m_privacyLink;
    QString m_websiteLink;
    QString m_mailAddress;
};
