#pragma once

#include <QPointer>

#include "Feature/Settings/Model/SettingsBaseModel.h"

class QWidget;
class SettingsCommonPage;

// Hands out the common page (languages, page turning, crash reports, the bridge plug-in).
// Made anew each time the page opens. GUI thread only.
class SettingsCommonPageModel : public SettingsBaseModel
{
    Q_OBJECT

public:
    explicit SettingsCommonPageModel(SettingsBaseModel *parentModel = nullptr);
    ~SettingsCommonPageModel() override;

public Q_SLOTS:
    // The page, made on the first call; the argument is not read.
    QWidget *areaWidget(const QVariant &argument) override;
    // The plug-in install state changed: the page reads it again.
    void updateSetting() override;

private:
    QPointer<SettingsCommonPage> m_page;
};
