#pragma once

#include <QString>

#include <memory>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"

class AudioPattern;
class CommonButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class TrackViewState;

// Asks the user to confirm the conversion of a dry vocal: the language sung and whether the
// vocal's pitch is applied. Start stays disabled until the service's configuration (its
// back-end version) has arrived; a failed configuration rejects the dialog with an error
// toast. Application-modal; deletes itself once closed. GUI thread only.
class AcapellaConvertConfirmDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    // clipPos and clipDur are ticks of the pattern's content; negative: the pattern's own.
    AcapellaConvertConfirmDialog(TrackViewState *state, std::shared_ptr<AudioPattern> src,
        int clipPos, int clipDur, QWidget *parent = nullptr);
    ~AcapellaConvertConfirmDialog() override;

    // The answer of the service's configuration request: its back-end version, or an error
    // text (non-empty) when the request failed.
    void onServiceConfigArrived(const QString &version, const QString &error);

    void setCurrentSelectedLang(AcapellaConvert::AcapellaConvertLanguage lang);
    AcapellaConvert::AcapellaConvertLanguage getCurrentSelectedLang() const;
    void setApplyPitch(bool apply);

    QString backendVersion() const { return m_backendVersion; }
    int clipPos() const { return m_clipPos; }
    int clipDur() const { return m_clipDur; }
    QPushButton *confirmButton() const;
    QPushButton *cancelButton() const;

public slots:
    void checkPreparingDone();

signals:
    void vocalTranscriptAccepted(std::shared_ptr<AudioPattern> src, int clipPos, int clipDur,
        QString version, AcapellaConvert::AcapellaConvertLanguage lang, bool applyPitch);

private:
    void onStart();

    std::shared_ptr<AudioPattern> m_src;
    int m_clipPos = 0;
    int m_clipDur = 0;
    QString m_backendVersion;
    QString m_preparingError;
    QLabel *m_confirmLabel = nullptr;
    QButtonGroup *m_langButtonGroup = nullptr;
    QCheckBox *m_pitchCheckBox = nullptr;
    CommonButton *m_cancelBtn = nullptr;
    CommonButton *m_confirmBtn = nullptr;
};
