#pragma once

#include <QWidget>

class CommonButton;
class QLabel;

// The logo, the running and the newest known version, and "立即更新". GUI thread only.
class SettingsUpgradePage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsUpgradePage(QWidget *parent = nullptr);
    ~SettingsUpgradePage() override;

    // "当前版本：…\n最新版本：…", as read when the page was built; without a version name the
    // second line says whether the last answer offered nothing newer or none came yet.
    static QString versionText();

Q_SIGNALS:
    void upgradeConfirmed();

public Q_SLOTS:
    void onUpdateClicked();

private:
    void setUpForm();

    QLabel *m_logoLabel = nullptr;
    QLabel *m_versonLabel = nullptr;
    CommonButton *m_updateBtn = nullptr;
};
