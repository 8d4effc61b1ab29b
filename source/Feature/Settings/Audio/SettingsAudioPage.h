#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>

class BaseLineEdit;
class CommonComboBox;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The sound-device set-up of the engine and the project sample rate. It follows the engine
// and writes what the engine reports into the "Audio" settings group, so stored preferences
// are only what the device really took. GUI thread only.
class SettingsAudioPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsAudioPage(QWidget *parent = nullptr);
    ~SettingsAudioPage() override;

    // Rebuilds every list from the engine; safe to call any number of times.
    void initViews(bool showBanner);

    // Selects currentText, or defaultIndex when it is empty. A current value the list lacks
    // is added as the last item: the box must never show another value as current.
    void setComBoxListInfo(CommonComboBox *comboBox, const QList<QString> &items,
        const QString &currentText, int defaultIndex);
    QString getPreBarString(int length) const;
    // index must lie within the offered lengths.
    int getPreBar(int index) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onAudioTypeConCurrentTextChanged(int index, const QString &text);
    void onInputAudioNameComCurrentTextChanged(int index, const QString &text);
    void onOutputAudioNameComCurrentTextChanged(int index, const QString &text);
    void onOutputChannelComCurrentIndexChanged(int index, const QString &text);
    void onSamplingComCurrentTextChanged(int index, const QString &text);
    void onBlockSamplesComboBoxCurrentIndexChanged(int index, const QString &text);
    void onPreBeatComboBoxCurrentIndexChanged(int index, const QString &text);
    void onNewDeviceTipClicked(bool checked);
    void onAsioClicked();

    void onCurrentAudioDeviceTypeChanged(const QString &type);
    void onCurrentInputAudioDeviceChanged(const QString &deviceName);
    void onCurrentOutputAudioDeviceChanged(const QString &deviceName);
    void onCurrentOutputChannelsChanged(int32_t newChannelsIndex);
    void onCurrentProjectSampleRateChanged();
    void onBufferSizeChanged(int bufferSize);
    void onFixedRecordDelayTimeChanged();
    void onPreBeatsLengthChanged();
    void onShouldNoticeForNewDeviceChanged();
    void onProjectBackendReloadStateChanged();

private:
    void buildForm();
    void connectEngine();
    void refresh() { initViews(false); }
    QWidget *addRow(
        QVBoxLayout *group, const QString &label, QWidget *control, QLabel **labelOut = nullptr);
    void showLatency();
    void commitLatency();
    void setInputRowInLayout(bool inLayout);

    const QString m_noInputText;
    const QList<int> m_preBarLengths {0, 1, 2};
    const int m_defaultPreBarIndex = 1;
    bool m_selectAllOnPress = true;

    QLabel *m_setAudioInputLabel = nullptr;
    QVBoxLayout *m_deviceGroup = nullptr;
    CommonComboBox *m_audioTypeCon = nullptr;
    QWidget *m_inputRow = nullptr;
    CommonComboBox *m_inputAudioNameCom = nullptr;
    QLabel *m_outputLabel = nullptr;
    CommonComboBox *m_outputAudioNameCom = nullptr;
    QWidget *m_asioRow = nullptr;
    QPushButton *m_asioBtn = nullptr;
    QWidget *m_outputChannelRow = nullptr;
    CommonComboBox *m_outputChannelCom = nullptr;
    QCheckBox *m_newDevicetip = nullptr;
    CommonComboBox *m_samplingCom = nullptr;
    QLabel *m_sampleRateMissLabel = nullptr;
    CommonComboBox *m_blockSamplesComboBox = nullptr;
    QFrame *m_delayCompWid = nullptr;
    BaseLineEdit *m_delayCompEdit = nullptr;
    CommonComboBox *m_prebeatComboBox = nullptr;
};
