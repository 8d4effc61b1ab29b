#pragma once

#include <QPointer>

#include "Feature/Settings/Model/SettingsBaseModel.h"

class QWidget;
class SettingsAudioPage;

// Hands out the audio page, or the bridge notice while the bridge owns the audio set-up.
// Made anew each time the page opens. GUI thread only.
class SettingsAudioPageModel : public SettingsBaseModel
{
    Q_OBJECT

public:
    explicit SettingsAudioPageModel(SettingsBaseModel *parentModel = nullptr);
    ~SettingsAudioPageModel() override;

    // The bridge notice, made on the first call.
    QWidget *tipsWidget();

public Q_SLOTS:
    QWidget *areaWidget(const QVariant &argument) override;
    void switchViewMode(bool mode) override;
    void updateSetting() override;

private:
    QPointer<QWidget> m_tipsWidget;
    QPointer<SettingsAudioPage> m_audioPage;
};
