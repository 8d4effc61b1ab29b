#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class SingTrack;

// Asks how the Double copies of sing tracks are made: how similar they stay to the source
// (70 % to 95 %) and whether the variation reaches the drawn pitch and the voice mix. The
// choices are kept in the user-defaults file of getStateSettingFilePath() and offered
// again next time. Confirming is refused while the copies would take the project past the
// sing-track limit. Frameless, application-modal; deletes itself once closed.
// GUI thread only.
class DoubleDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    static inline const QString kStateGroup = QStringLiteral("ui_state");
    static inline const QString kSimilarityKey = QStringLiteral("similarity");
    static inline const QString kAffectPitchKey = QStringLiteral("affect_pitch");
    static inline const QString kAffectVoiceMixKey = QStringLiteral("affect_voicemix");

    // The tracks only count towards the sing-track limit.
    explicit DoubleDialog(
        const QList<std::shared_ptr<SingTrack>> &tracks, QWidget *parent = nullptr);
    ~DoubleDialog() override;

    // "double_ini" in the data folder's "UserDefaults" folder (created when missing).
    static QString getStateSettingFilePath();

    // Runs the dialog modally; with an answerer set, shows it, lets the answerer act on it
    // and returns the result at once.
    int exec() override;
    // Answers the dialog in place of the user (clicking its buttons, say), for tests; an
    // empty function brings the modal loop back. A dialog the answerer leaves open stays.
    using Answerer = std::function<void(DoubleDialog *dialog)>;
    static void setAnswerer(Answerer answerer);

signals:
    // Once, on confirm, before the dialog closes; similarity is the percent / 100.
    void confirm(double similarity, bool affectPitch, bool affectVoiceMix);

private:
    struct Form;

    void buildForm();
    void applyDevicePixelRatio();
    void loadState();
    void checkTrackLimit(const QList<std::shared_ptr<SingTrack>> &tracks);
    void onConfirmClicked();

    std::unique_ptr<Form> m_ui;
    bool m_confirmed = false;
};
