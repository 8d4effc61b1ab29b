#pragma once

#include <QWidget>

#include <memory>

class CommonComboBox;
class QCheckBox;
class QFrame;
class QPushButton;

// The general preferences: interface and default singing language, page turning, crash
// reports, and the bridge plug-in's install state. It keeps no copy of a value: every
// control writes into the settings group and follows its change signals back, so a change
// made elsewhere shows at once. GUI thread only.
class SettingsCommonPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCommonPage(QWidget *parent = nullptr);
    ~SettingsCommonPage() override;

    // Shows "已安装" or the install/update button, as the bridge service reports.
    void initVstStatus();
    void updateSetting();

    // Between the stored default singing language and the item of trackLangCom; the two
    // orders differ. Anything outside the five values is unreachable.
    static int mapLanguageToTrackLangComboBoxIdx(int language);
    static int mapTrackLangComboBoxIdxToLanguage(int index);

public Q_SLOTS:
    void onTransComCurrentIndexChanged(int index, const QString &text);
    void onTrackLangComCurrentIndexChanged(int index, const QString &text);
    void onAnimaComCurrentIndexChanged(int index, const QString &text);
    void onPosComCurrentIndexChanged(int index, const QString &text);
    void onLoseComCurrentIndexChanged(int index, const QString &text);
    void onVstClicked();
    void onInterfaceLanguageChanged();
    void onTrackDefaultLanguageChanged();
    void onPagingAnimationSpeedChanged();
    void onPagingTriggerPositionChanged();
    void onPagingBypassVisionChanged();

private:
    struct Form;

    void setUpForm();
    void connectSettings();
    void showLanguageChangedAlert();

    std::unique_ptr<Form> m_form;
};
