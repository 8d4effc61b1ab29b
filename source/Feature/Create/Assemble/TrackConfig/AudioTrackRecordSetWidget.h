#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class BaseTrack;
class QLabel;
class TrackViewState;

namespace Ui {
class AudioTrackRecordSetWidget;
}

// The recording settings of the audio track the track configuration panel shows: the input
// of the current input device it records from ("无" for none, else "Ch k"), the monitoring
// and record-arm toggles, or, without an input device, a button to the audio settings. It
// holds no track: it reports the user's choices and follows record-arm changes of the
// panel's track by itself. GUI thread only.
class AudioTrackRecordSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AudioTrackRecordSetWidget(QWidget *parent = nullptr);
    ~AudioTrackRecordSetWidget() override;

    // The entries become "无" and one "Ch k" per name; the entry at channel is shown.
    // channel is from 0 to names.size().
    void setInputNamesList(const QList<QString> &names, int channel);
    // Shown elided on the right to 75 px.
    void setInputNameLabel(const QString &text);
    QString getInputNameLabel() const { return m_chosenInput; }
    // The toggles of a track with these flags; both off and disabled while "无" is chosen.
    void setRecordingSettingState(bool listen, bool record);
    void turnOffBtns();
    void updateInputIndicatorState(bool available);
    // The recording page with an input device, else the page leading to the settings.
    void changePage(bool hasInputDevice);

    // Follows record-arm changes of the shown track on the state; connecting twice to one
    // state connects once.
    void followRecordChangesOf(TrackViewState *state);

    // The menu entries: "无", then "Ch 1" .. "Ch n".
    QList<QString> inputList() const { return m_inputList; }
    QString noneText() const { return m_noneText; }
    Ui::AudioTrackRecordSetWidget *ui() const { return m_ui; }
    QLabel *recordDot() const { return m_recordDot; }
    // The input menu while it is open; null otherwise.
    QMenu *openInputMenu() const { return m_openMenu; }

public Q_SLOTS:
    void onMonitoringClicked(bool checked);
    void onRecordingClicked(bool checked);

Q_SIGNALS:
    void recordingBtnClicked(bool checked);
    void monitoringBtnClicked(bool checked);
    // The position of the chosen entry in the input list: 0 for "无", k for "Ch k".
    void audioInputChannelIndexChanged(int index);
    void goSetClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showInputMenu();
    void setRecordDotArmed(bool armed);
    void setMonitoringLook(bool listen, bool record);
    void followTrackRecord(const std::shared_ptr<BaseTrack> &track);

    Ui::AudioTrackRecordSetWidget *m_ui;
    QString m_chosenInput;
    QString m_noneText;
    QList<QString> m_inputList;
    QLabel *m_recordDot;
    QPointer<QMenu> m_openMenu;
};
