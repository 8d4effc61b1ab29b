#pragma once

#include <QString>

#include <utility>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"

class CommonButton;
class CommonComboBox;
class QLabel;
class QFrame;

// The audio export's options. Every pick goes straight to ExportAudioManager's config, so the
// dialog keeps no choices of its own and a cancel keeps what was picked. Opening it while the
// project's loop is on stores the loop section as the range. GUI thread only.
class ExportAudioConfigDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit ExportAudioConfigDialog(QWidget *parent = nullptr);
    ~ExportAudioConfigDialog() override;

    // Turns the stored choices into export parameters and asks for the file with a save
    // dialog, suggesting a name from lastExportPath (base name up to the first ".", its
    // folder), else the project's name in the default export folder; a stored export folder
    // wins over both. The returned path always ends in the format's lower-case suffix: a
    // missing one is appended, one differing only in case is lower-cased. Empty when the user
    // cancelled; only a chosen path's folder is stored as the export folder. Bit depth is 32
    // for MP3.
    QString getExportParams(int &channelCount, int &sampleRate, int &bitDepth, double &startSec,
        double &durationSec, ExportAudioConfig::Context &context, const QString &lastExportPath);

    // Begin and end tick of the chosen range, without the tail.
    std::pair<int, int> calculateExportTickTickRange() const;
    // Begin and end in seconds; the whole song gets a 2-second tail.
    std::pair<double, double> calculateExportTickSecRangeWithTailIfNeeded() const;
    double calculateExportSecDuration() const;

    static constexpr double kWholeSongTailSec = 2.0;

Q_SIGNALS:
    void cancelClicked();
    void confirmClicked();

public Q_SLOTS:
    // Each emits its signal first and closes afterwards, so receivers run on an open dialog.
    void onCancelClicked();
    void onConfirmClicked();

private:
    void setUpForm();
    void initView();
    void syncExportRangeWidget();
    void initBitDepthComboBox();

    QFrame *m_topFrame = nullptr;
    CommonComboBox *m_exportWhatComboBox = nullptr;
    CommonComboBox *m_exportSectionComboBox = nullptr;
    QLabel *m_rangeBeginLabel = nullptr;
    QLabel *m_rangeEndLabel = nullptr;
    QLabel *m_exportLengthContentLabel = nullptr;
    CommonComboBox *m_exportChannelComboBox = nullptr;
    CommonComboBox *m_exportFormatComboBox = nullptr;
    CommonComboBox *m_exportSampleRateComboBox = nullptr;
    CommonComboBox *m_exportBitDepthComboBox = nullptr;
    QLabel *m_bitDepthLabel = nullptr; // "bit depth" for WAV, "bitrate" for MP3
    CommonButton *m_cancelBtn = nullptr;
    CommonButton *m_confirmBtn = nullptr;
};
