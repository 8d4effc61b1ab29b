#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "Base/Core/Task/Task.h"
#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"

class AcapellaConvertBusyIndicator;
class AudioPattern;
class CommonButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TrackViewState;
struct AcapellaConvertConfig;

// Asks the user to confirm the conversion of a dry vocal: the language sung and whether the
// vocal's pitch is applied, with the service's queue state and an estimate. Start stays
// disabled until the service's configuration (its back-end version) has arrived; a failed
// configuration rejects the dialog with an error toast. The two choices are kept for the
// next dialog. Application-modal; deletes itself once closed. GUI thread only.
class AcapellaConvertConfirmDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    using ConfigTask = Task<AcapellaConvertConfig, QString>;
    // An unstarted configuration request.
    using ConfigTaskMaker = std::function<ConfigTask *()>;

    // clipPos and clipDur are ticks of the pattern's content; negative: the pattern's own.
    // state is not read.
    AcapellaConvertConfirmDialog(TrackViewState *state, std::shared_ptr<AudioPattern> src,
        int clipPos, int clipDur, QWidget *parent = nullptr);
    ~AcapellaConvertConfirmDialog() override;

    void setCurrentSelectedLang(AcapellaConvert::AcapellaConvertLanguage lang);
    // Of the checked button, looked at in the order Chinese, English, Japanese.
    AcapellaConvert::AcapellaConvertLanguage getCurrentSelectedLang() const;

    // "vt.conf" in the data folder's "vocaltranscript", made when missing.
    static QString getStateSettingFilePath();

    // The resolved range, ticks.
    int clipPos() const { return m_clipPos; }
    int clipDur() const { return m_clipDur; }
    QString backendVersion() const { return m_backendVersion; }

    // Replaces the service's configuration request process-wide (tests answer it without a
    // server); an empty function restores the real one.
    static void setConfigTaskMakerForTests(ConfigTaskMaker maker);

public slots:
    void checkPreparingDone();

signals:
    void vocalTranscriptAccepted(std::shared_ptr<AudioPattern> src, int clipPos, int clipDur,
        QString version, AcapellaConvert::AcapellaConvertLanguage lang, bool applyPitch);

private:
    void buildForm();
    void onConfigArrived(const AcapellaConvertConfig &config, const QString &error);
    void onStart(int clipPos, int clipDur);
    void fitToLayout();

    std::shared_ptr<AudioPattern> m_src;
    QString m_backendVersion;
    QString m_preparingError;
    int m_clipPos = 0;
    int m_clipDur = 0;
    QLabel *m_confirmLabel = nullptr;
    QWidget *m_langSelectorWidget = nullptr;
    AcapellaConvertBusyIndicator *m_indicatorWidget = nullptr;
    QButtonGroup *m_langButtonGroup = nullptr;
    QCheckBox *m_pitchCheckBox = nullptr;
    CommonButton *m_cancelBtn = nullptr;
    CommonButton *m_confirmBtn = nullptr;
    QFrame *m_rootFrame = nullptr;
    QPointer<TaskSignalCarrier> m_unstartedConfigTask;
};
