/*
 * Collects a problem report and sends it in two steps: an archive of pictures and a log goes to
 * storage, then the description and the archive's URL go to the server. Submit runs
 * prepareStaging, zips the staging folder and starts the uploader; handleUploadFnished continues
 * with requestUserFeedback, whose reply ends in handleRequestUserFeedback. m_inProgress blocks a
 * second submit during both steps, and m_uploadInFlight tells the destructor whether the uploader
 * is still at work. A failure keeps the form filled for a retry, while success and cancel clear
 * it.
 */
#include "Feature/Feedback/Widgets/FeedbackDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QDateTime/UtcClock.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Base/Utils/Zip/ZipUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Log/LogPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/OSS/Uploader/OSSFeedbackUploader.h"
#include "Feature/Feedback/Widgets/FBPicShowArea.h"
#include "Feature/Feedback/Widgets/FeedbackTextEdit.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

const QSize kDialogSize(640, 600);
const QString kFeedbackPath = QStringLiteral("api/vx/user/feedback");
constexpr int kRequestTimeoutMs = 30000;
// Counted back from the current time; a log that starts earlier is not offered.
constexpr int kLogWindowDays = 7;
const QString kLogNamePrefix = QStringLiteral("qovlog-");
const QString kPeriodFormat = QStringLiteral("yyyy.MM.dd-hh:mm");

// The # selectors match the object names given in buildForm; a name changed in one place only
// loses its style.
const char *const kStyleSheet = R"(
#FeedbackDialogMainWidget { background-color: #292C32; border-radius: 8px; }
#topMoveableWid { background-color: #343740; border-top-left-radius: 8px;
    border-top-right-radius: 8px; }
#FBTopFrame, #FBBottomFrame, #FBBottomRightFrame { background: transparent; border: none; }
#FBLabel01, #FBLabel02, #FBLabel03 { font-weight: 700; font-size: 15px; line-height: 18px;
    color: #FFFFFF; background: transparent; }
#FBLabel04 { font-weight: 400; font-size: 12px; color: rgba(255, 255, 255, 0.3);
    background: transparent; }
#FBPlainTextEdit { border-radius: 4px; background-color: #202226; border: 1px solid #343740;
    color: #FFFFFF; padding: 7px 8px; }
#FBScreenshotsWid { background-color: #343740; border-radius: 4px; }
#FBScreenshotsWid2 { border-radius: 4px; }
)";

// Returns the pointer with its concrete type, so a widget can be created, named and stored in one
// expression.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// With a widget as parent the layout is installed on it; with nullptr it is free to be nested
// through addLayout. Margins and spacing are set explicitly because the platform style's defaults
// are not 0.
template <typename Layout>
Layout *makeLayout(QWidget *parent, const QMargins &margins = {}, int spacing = 0)
{
    auto *layout = new Layout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QLabel *makeLabel(const char *name, const QString &text, const QSize &minimum, QWidget *parent)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setMinimumSize(minimum);
    return label;
}

CommonButton *makeButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = named(new CommonButton(parent), name);
    button->setTitle(text);
    // Two of these and the 10 px gap make 116 + 10 + 116 = 242, the fixed width of the frame that
    // holds them.
    button->setFixedSize(116, 34);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QSpacerItem *horizontalSpacer(int width = 40)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// FBPicShowWidget copies its pictures into this same folder, so they already lie in place when a
// report is packed.
QString stagingFolder()
{
    return FileManager::getFeedbackFolderPath();
}

} // namespace

FeedbackDialog::FeedbackDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Has to come first: the lines below use the widgets it creates.
    buildForm();

    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this))
        helper->extendsContentIntoTitleBar(true);
    // Lets the corners outside the main widget's 8 px radius stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // close() therefore destroys the dialog, possibly while an upload is running; the destructor
    // deals with that case.
    setAttribute(Qt::WA_DeleteOnClose);

    connect(m_picShowArea, &FBPicShowArea::screenShotFilesChanged, this,
        &FeedbackDialog::onScreenShotFilesChanged);
    connect(m_picShowArea, &FBPicShowArea::FBPicFileSizeDa, this, &FeedbackDialog::FBPicFileSizeDa);

    m_cancelBtn->setStyle(CommonButton::Secondary);
    m_submitBtn->setStyle(CommonButton::Primary);

    initLogComboBox();
    // Every dialog starts with an empty staging area: nothing of an earlier report travels.
    FileManager::deleteFileOrFolder(stagingFolder());

    for (QLabel *label : {m_descLabel, m_screenshotLabel, m_logLabel, m_logHintLabel})
        label->adjustSize();
    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this))
        helper->setTitleBarWidget(m_titleStrip);

    // The cursor is made for one pixel ratio, so it is created anew when the window moves to a
    // screen with another.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        [this](double ratio) {
            update();
            setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, ratio));
        });

    // Keeps the index that prepareStaging uses to look up the log file in m_logFilePaths.
    connect(m_logSelectCombo, &CommonComboBox::currentChanged, this,
        [this](int index) { m_selectedLogIndex = index; });
    connect(m_cancelBtn, &CommonButton::clicked, this, &FeedbackDialog::handleFBCancelBtnClicked);
    connect(m_submitBtn, &CommonButton::clicked, this, &FeedbackDialog::handleFBSubmitBtnClicked);
}

// The uploader has no parent and so is not deleted with the dialog. While an upload runs, it is
// connected to its own deleteLater, a connection that does not depend on the dialog; the one made
// at submit ends with the dialog, so the result is then not handled here.
FeedbackDialog::~FeedbackDialog()
{
    if (!m_uploader)
        return;
    // The storage job on the pool still works on the uploader: it goes once the job is done.
    if (m_uploadInFlight)
        connect(m_uploader, &OSSBaseUploader::uploadFinished, m_uploader, &QObject::deleteLater);
    else
        m_uploader->deleteLater();
}

// Creates the widgets and nests their layouts: title strip, body and button row from top to
// bottom. It runs once, from the constructor, and makes no signal connections.
void FeedbackDialog::buildForm()
{
    setObjectName(QStringLiteral("FeedbackDialog"));
    setWindowTitle(tr("问题反馈"));
    setFixedSize(kDialogSize);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    auto *mainWidget = named(new QWidget(this), "FeedbackDialogMainWidget");
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    makeLayout<QVBoxLayout>(this)->addWidget(mainWidget);
    auto *mainLayout = makeLayout<QVBoxLayout>(mainWidget);

    // Title strip: drags the window; the window buttons sit at its right.
    m_titleStrip = named(new QWidget(mainWidget), "topMoveableWid");
    m_titleStrip->setAttribute(Qt::WA_StyledBackground);
    m_titleStrip->setFixedSize(640, 32);
    auto *titleLayout = makeLayout<QHBoxLayout>(m_titleStrip);
    titleLayout->addItem(horizontalSpacer());
    titleLayout->addWidget(
        named(new WindowsWindowControlButtons(m_titleStrip), "windowsWindowCtrlBtns"));
    mainLayout->addWidget(m_titleStrip);

    auto *body = named(new QFrame(mainWidget), "FBTopFrame");
    // Of the 640 px width the side margins leave 570; the text frame's left margin of 10 then
    // leaves exactly the 560 of the text edit.
    auto *bodyLayout = makeLayout<QVBoxLayout>(body, QMargins(35, 48, 35, 130));
    mainLayout->addWidget(body);

    // Upper block: the description.
    auto *upper = makeLayout<QVBoxLayout>(nullptr);
    auto *descRow = makeLayout<QHBoxLayout>(nullptr);
    m_descLabel = makeLabel("FBLabel01", tr("问题反馈："), QSize(75, 20), body);
    descRow->addWidget(m_descLabel);
    descRow->addItem(horizontalSpacer());
    // The stretch factors share the height left over: 1 to 4 between title row and text, 2 to 1
    // between the upper and lower block.
    upper->addLayout(descRow, 1);
    auto *textFrame = new QFrame(body);
    auto *textLayout = makeLayout<QHBoxLayout>(textFrame, QMargins(10, 20, 0, 20));
    m_textEdit = named(new FeedbackTextEdit(textFrame), "FBPlainTextEdit");
    m_textEdit->setFixedSize(560, 174);
    textLayout->addWidget(m_textEdit);
    upper->addWidget(textFrame, 4);
    bodyLayout->addLayout(upper, 2);

    // Lower block: screenshots on the left, the log period on the right.
    auto *lower = makeLayout<QHBoxLayout>(nullptr, {}, 26);
    auto *left = makeLayout<QVBoxLayout>(nullptr);
    m_screenshotLabel = makeLabel("FBLabel02", tr("截图："), QSize(45, 20), body);
    m_screenshotLabel->setMaximumHeight(20);
    left->addWidget(m_screenshotLabel);
    left->addSpacing(20);
    auto *shotsFrame = named(new QWidget(body), "FBScreenshotsWid");
    shotsFrame->setAttribute(Qt::WA_StyledBackground);
    // The widths add up to the body's 570: 10 left margin + 254 here + 26 gap + 280 for the combo
    // box. Widening one of them needs room taken from another.
    shotsFrame->setMinimumSize(254, 72);
    shotsFrame->setMaximumHeight(72);
    m_picShowArea = named(new FBPicShowArea(shotsFrame), "FBScreenshotsWid2");
    // The margins leave 72 - 4 = 68 px of height, which is a 52 px tile with the area's own
    // margins of 8 above and below.
    makeLayout<QHBoxLayout>(shotsFrame, QMargins(2, 2, 2, 2))->addWidget(m_picShowArea);
    auto *shotsRow = makeLayout<QHBoxLayout>(nullptr, QMargins(10, 0, 0, 0));
    shotsRow->addWidget(shotsFrame);
    left->addLayout(shotsRow);
    left->addStretch();
    lower->addLayout(left, 1);

    auto *right = makeLayout<QVBoxLayout>(nullptr);
    m_logLabel = makeLabel("FBLabel03", tr("日志上报："), QSize(75, 20), body);
    m_logLabel->setMaximumHeight(20);
    right->addWidget(m_logLabel);
    right->addSpacing(12);
    auto *logBlock = makeLayout<QVBoxLayout>(nullptr, {}, 3);
    m_logHintLabel
        = makeLabel("FBLabel04", tr("请选择出现问题对应的时间范围"), QSize(182, 18), body);
    logBlock->addWidget(m_logHintLabel);
    m_logSelectCombo = named(new CommonComboBox(body), "logSelectCombo");
    m_logSelectCombo->setFixedSize(280, 32);
    logBlock->addWidget(m_logSelectCombo);
    right->addLayout(logBlock);
    right->addStretch();
    lower->addLayout(right, 1);
    bodyLayout->addLayout(lower, 1);

    auto *bottom = named(new QFrame(mainWidget), "FBBottomFrame");
    auto *bottomLayout = makeLayout<QHBoxLayout>(bottom, QMargins(0, 0, 14, 14));
    bottomLayout->addItem(horizontalSpacer(352));
    auto *buttons = named(new QFrame(bottom), "FBBottomRightFrame");
    buttons->setFixedSize(242, 34);
    auto *buttonLayout = makeLayout<QHBoxLayout>(buttons, {}, 10);
    m_cancelBtn = makeButton("FBCancelBtn", tr("取消"), buttons);
    m_submitBtn = makeButton("FBSubmitBtn", tr("提交"), buttons);
    buttonLayout->addWidget(m_cancelBtn);
    buttonLayout->addWidget(m_submitBtn);
    bottomLayout->addWidget(buttons);
    mainLayout->addWidget(bottom);
}

void FeedbackDialog::onScreenShotFilesChanged(int count)
{
    // The 3 in the text stands for FBPicShowArea::k_maxPicCount and has to change with it.
    m_screenshotLabel->setText(count == 0 ? tr("截图：") : tr("截图（%1/3）：").arg(count));
    m_screenshotLabel->adjustSize();
}

// Reads year, month, day, hour and minute from the first five parts and ignores later ones:
// "2022_8_2_13_12_05" gives 2022-08-02 13:12 local time. Returns an invalid QDateTime when there
// are fewer parts or the date does not exist.
QDateTime FeedbackDialog::parseTimeString(const QString &text)
{
    // Empty parts are kept so that the others hold their positions: in "2022__2_13_12" the month
    // is empty, reads as 0 and makes the date invalid instead of shifting the day into its place.
    const QStringList parts = text.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 5)
        return {};
    // A part that is no number reads as 0, which makes the date impossible or the time 0.
    const auto number = [&parts](int i) { return parts.at(i).toInt(); };
    const QDate date(number(0), number(1), number(2));
    if (!date.isValid())
        return {};
    // An impossible time does not reject the entry: hour 25 falls back to 00:00 of that day.
    QTime time(number(3), number(4));
    if (!time.isValid())
        time = QTime(0, 0);
    return QDateTime(date, time, Qt::LocalTime);
}

// Fills the combo box and two lists that share its index, so a skipped file must be left out of
// both. Called again by clearFeedback, which picks up logs written since.
void FeedbackDialog::initLogComboBox()
{
    m_logFilePaths.clear();
    m_logPeriodTexts.clear();

    const QDir logFolder(FileManager::getLogFolderPath());
    // Reverse name order puts the name that sorts last at index 0, the entry preselected below.
    const QFileInfoList files = logFolder.entryInfoList(
        LogPlugin::logFileFilters(), QDir::Files, QDir::Name | QDir::Reversed);
    // Only a log's start is compared: at 13:00 on 9 August the limit is 13:00 on 2 August, so a
    // log begun at 13:12 that day is listed and one begun at 12:59 is not, however late it was
    // last written.
    const QDateTime limit
        = QDateTime::fromMSecsSinceEpoch(UtcClock::nowMSecsSinceEpoch()).addDays(-kLogWindowDays);
    for (const QFileInfo &file : files) {
        // Takes the name up to its first dot and drops the prefix: "qovlog-2022_8_2_13_12.log"
        // becomes "2022_8_2_13_12".
        QString startText = file.fileName().section(QLatin1Char('.'), 0, 0);
        startText.remove(kLogNamePrefix, Qt::CaseSensitive);
        const QDateTime start = parseTimeString(startText);
        // The end is the last write time, sent through text and the same parser, which cuts it to
        // the minute. The format therefore has to give at least five parts joined by underscores,
        // or no log would be listed.
        const QDateTime end
            = parseTimeString(file.lastModified().toString(QDateTimeHelper::timestampFormatStr()));
        if (!start.isValid() || !end.isValid() || start < limit)
            continue;
        m_logPeriodTexts.append(
            tr("%1 至 %2").arg(start.toString(kPeriodFormat), end.toString(kPeriodFormat)));
        m_logFilePaths.append(file.absoluteFilePath());
    }

    m_logSelectCombo->setStrList(m_logPeriodTexts, 0);
    if (m_logPeriodTexts.isEmpty()) {
        // With -1 prepareStaging adds no log, and the report goes out without one.
        m_selectedLogIndex = -1;
        return;
    }
    // Set here as well, because the first call comes before the constructor connects
    // currentChanged.
    m_selectedLogIndex = 0;
    m_logSelectCombo->setCurrentIndex(0, true);
}

// Brings the staging folder to exactly what the report should hold: the pictures on screen and the
// chosen log. It has to run before the folder is zipped.
void FeedbackDialog::prepareStaging()
{
    const QString staging = stagingFolder();
    FileManager::makeSureFolderExists(staging);

    // What a failed send left (its log copy, pictures removed since) must not travel again.
    const QStringList shown = m_picShowArea->getPicFiles();
    // Entries are matched by exact text, so the tiles have to give their paths in the form
    // absoluteFilePath returns.
    const QSet<QString> keep(shown.cbegin(), shown.cend());
    // Hidden and system entries and subfolders are listed too, since the archive takes the folder
    // as a whole. NoDotAndDotDot is vital: without it the loop would hand the folder itself and
    // its parent to the delete call.
    const QFileInfoList entries = QDir(staging).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!keep.contains(entry.absoluteFilePath()))
            FileManager::deleteFileOrFolder(entry.absoluteFilePath());
    }

    if (m_selectedLogIndex < 0 || m_selectedLogIndex >= m_logFilePaths.size())
        return;
    const QString log = m_logFilePaths.at(m_selectedLogIndex);
    // The log may have been deleted since the list was filled; the report then goes without it.
    if (!QFileInfo::exists(log))
        return;
    // The log keeps its file name. A copy from an earlier try was removed above, which matters
    // because QFile::copy does not overwrite. A failed copy is logged and does not stop the
    // report.
    const QString target = PathHelper::appendComponent(staging, QFileInfo(log).fileName());
    if (target.isEmpty() || !QFile::copy(log, target))
        QOV_LOG_WARN << "cp PICFILE failed." << target;
}

void FeedbackDialog::handleFBSubmitBtnClicked()
{
    // Covers the upload and the request after it, so there is one report under way at a time.
    if (m_inProgress) {
        QOV_LOG_DEBUG << "m_inProgress ="
                      << "true";
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0);
        return;
    }
    m_inProgress = true;
    prepareStaging();

    const QString staging = stagingFolder();
    // The archive goes next to the staging folder, not into it, so it is neither packed into
    // itself nor cleared by prepareStaging.
    const QString folder = PathHelper::deleteLastComponent(staging);
    const QString uid = UserPlugin::instance() ? UserPlugin::instance()->getUid() : QString();
    // A name of its own also when a failed request's archive of this millisecond is still there.
    qint64 stamp = QDateTimeHelper::timeStampInMsecs();
    QString zipName;
    QString zipPath;
    do {
        // Each round tries the next number: if the name with stamp 1000 is taken, 1001 follows.
        // Without a UserPlugin the name starts with the underscore.
        zipName = QStringLiteral("%1_%2.zip").arg(uid).arg(stamp++);
        zipPath = PathHelper::appendComponent(folder, zipName);
    } while (QFileInfo::exists(zipPath));
    // A missing archive shows up as a failed upload.
    ZipUtils::zip(zipPath, staging, true);
    // The archive holds the user's log and pictures, so only the owner gets access.
    QFile::setPermissions(zipPath, QFile::ReadOwner | QFile::WriteOwner);

    // An uploader found here has finished, because m_inProgress keeps submit out while one runs.
    if (m_uploader) {
        m_uploader->deleteLater();
        m_uploader = nullptr;
    }
    // Created without a parent so that it can outlive the dialog during an upload.
    m_uploader = new OSSFeedbackUploader(nullptr);
    // Connected before upload() starts, so a quick result is not missed. zipPath is captured by
    // value and stays that of this attempt.
    connect(m_uploader, &OSSBaseUploader::uploadFinished, this,
        [this, zipPath](const OSSUploadResult &result) {
            m_uploadInFlight = false;
            handleUploadFnished(result, zipPath);
        });
    // Set before upload() so that a result arriving during that call can clear it for good.
    m_uploadInFlight = true;
    m_uploader->setLocalFilePath(zipPath);
    m_uploader->setFileName(zipName);
    m_uploader->upload();
}

// An empty error text means success. m_inProgress is released first, which lets the user retry
// after a failure; on success requestUserFeedback takes it again within this same call, so no
// click can come in between.
void FeedbackDialog::handleUploadFnished(const OSSUploadResult &result, const QString &zipPath)
{
    m_inProgress = false;
    QOV_LOG_DEBUG << "m_inProgress ="
                  << "false";
    QOV_LOG_INFO << zipPath << (result.error.isEmpty() ? result.url : result.error);
    if (result.error.isEmpty()) {
        requestUserFeedback(result.url);
        return;
    }
    // Staging stays: it holds the copies of the pictures still on screen, which a retry packs.
    FileManager::deleteFileOrFolder(zipPath);
    emit FBOSSUploadFailed();
}

void FeedbackDialog::requestUserFeedback(const QString &url)
{
    m_inProgress = true;
    QOV_LOG_DEBUG << "m_inProgress ="
                  << "true";
    auto *client = new QOVNetworkClient(nullptr);
    // The dialog is the receiver, so a reply that comes after it was destroyed is dropped.
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &FeedbackDialog::handleRequestUserFeedback);
    const QString desc = m_textEdit->toPlainText();
    // The description may carry contact details: only its length goes to the log.
    QOV_LOG_INFO << "request desc:" << desc.size();
    // The archive's URL is sent as an array with one element.
    const QJsonObject body {
        {QStringLiteral("kind"), 1},
        {QStringLiteral("desc"), desc},
        {QStringLiteral("resource"), QJsonArray {url}},
    };
    client->Post(kFeedbackPath, body, kRequestTimeoutMs);
}

void FeedbackDialog::handleRequestUserFeedback(
    const QJsonObject &object, const QOVNetworkReply &reply)
{
    Q_UNUSED(object)
    m_inProgress = false;
    QOV_LOG_DEBUG << "m_inProgress ="
                  << "false";
    // The reply code alone decides; the returned object is not read. On failure text, pictures and
    // log choice stay, and the next submit packs and uploads a new archive.
    if (reply.code == QOVNetworkReply::Success) {
        QOV_LOG_INFO << "request success.";
        // Cleared before the signal, so listeners find the form already empty.
        clearFeedback();
        emit FBRequestSucceed();
        return;
    }
    QOV_LOG_WARN << "request failed." << reply.message;
    emit FBRequestFailed();
}

void FeedbackDialog::clearFeedback()
{
    m_textEdit->clear();
    // Passing true sends the count 0 to onScreenShotFilesChanged, which takes the number out of
    // the title.
    m_picShowArea->clearShowArea(true);
    initLogComboBox();
}

void FeedbackDialog::handleFBCancelBtnClicked()
{
    // Deletes the picture copies and empties the form before close() destroys the dialog. An
    // upload already running is not stopped.
    clearFeedback();
    close();
}
