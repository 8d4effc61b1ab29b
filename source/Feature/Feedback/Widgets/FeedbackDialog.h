#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Component/Service/OSS/Uploader/OSSUploadResult.h"

class CommonButton;
class CommonComboBox;
class FBPicShowArea;
class FeedbackTextEdit;
class OSSFeedbackUploader;
class QJsonObject;
class QLabel;
class QOVNetworkReply;
class QWidget;

// The problem report: a description, up to three screenshots and the log of one recent run,
// packed into one archive, uploaded to object storage and posted with the description. A
// top-level window that deletes itself when closed; closing it drops a submission in flight
// without any outcome signal. GUI thread only.
class FeedbackDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit FeedbackDialog(QWidget *parent = nullptr);
    ~FeedbackDialog() override;

    // Offers the logs of runs that started within the last 7 days (by UtcClock), newest
    // first, and selects the newest.
    void initLogComboBox();
    // "yyyy_MM_dd_hh_mm..." to local time at minute precision; invalid with fewer than five
    // "_" parts or an impossible date. An impossible time of day gives midnight.
    static QDateTime parseTimeString(const QString &text);
    void requestUserFeedback(const QString &url);
    // Empties the description and the screenshots (with their copies) and rebuilds the log
    // list.
    void clearFeedback();

    // For tests and the owner's toasts: what the form holds.
    QStringList logPeriodTexts() const { return m_logPeriodTexts; }
    QStringList logFilePaths() const { return m_logFilePaths; }
    int selectedLogIndex() const { return m_selectedLogIndex; }
    bool inProgress() const { return m_inProgress; }

Q_SIGNALS:
    void FBPicFileSizeDa();
    void FBOSSUploadFailed();
    void FBRequestFailed();
    void FBRequestSucceed();

public Q_SLOTS:
    void handleFBCancelBtnClicked();
    void handleFBSubmitBtnClicked();
    void handleUploadFnished(const OSSUploadResult &result, const QString &zipPath);
    void handleRequestUserFeedback(const QJsonObject &object, const QOVNetworkReply &reply);

private:
    void buildForm();
    void onScreenShotFilesChanged(int count);
    // Staging holds exactly the shown pictures' copies and a fresh copy of the chosen log.
    void prepareStaging();

    QWidget *m_titleStrip = nullptr;
    FeedbackTextEdit *m_textEdit = nullptr;
    FBPicShowArea *m_picShowArea = nullptr;
    QLabel *m_descLabel = nullptr;
    QLabel *m_screenshotLabel = nullptr;
    QLabel *m_logLabel = nullptr;
    QLabel *m_logHintLabel = nullptr;
    CommonComboBox *m_logSelectCombo = nullptr;
    CommonButton *m_cancelBtn = nullptr;
    CommonButton *m_submitBtn = nullptr;

    QStringList m_logFilePaths;
    QStringList m_logPeriodTexts;
    int m_selectedLogIndex = -1;
    OSSFeedbackUploader *m_uploader = nullptr;
    // From upload() until its uploadFinished: the pool job uses the uploader until then.
    bool m_uploadInFlight = false;
    bool m_inProgress = false;
};
