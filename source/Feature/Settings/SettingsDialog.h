#pragma once

#include <QList>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Feature/Settings/SettingsPage.h"

class QPushButton;
class QScrollArea;
class QWidget;

// The preferences window: a frameless title strip with close and minimise, a column of the
// three page buttons ("通用", "音频", "更新", property "type" = the page) and a scroll area
// showing the current page. Closing only hides it. GUI thread only.
class SettingsDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // Checks the page's button and shows the page, which the scroll area takes (and drops
    // the one it held). A hidden dialog is first sized, centred over the studio window and
    // shown.
    void setCurrentPage(QWidget *page, SettingsPage type);
    // Upgrade checks "更新", Common "通用", any other value "音频".
    void setBtnChecked(SettingsPage type);

    // Read access for tests and the demo.
    QWidget *currentPageWidget() const;
    QPushButton *pageButton(SettingsPage type) const;

Q_SIGNALS:
    void notifyTriggerType(SettingsPage type);

public Q_SLOTS:
    void onBtnClick();
    void initViews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void keepAboveStudio();

    QWidget *m_titleBar = nullptr;
    QPushButton *m_commonBtn = nullptr;
    QPushButton *m_audioBtn = nullptr;
    QPushButton *m_updateBtn = nullptr;
    QList<QPushButton *> m_buttons;
    QScrollArea *m_scrollArea = nullptr;
};
