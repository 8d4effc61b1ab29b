/*
 * Joins the vision bar's widget to the project data and the overview model. Clicks travel up from
 * the area as signals, while labels, checked states and the duration travel down through guarded
 * calls. The labels are not refreshed from here: updateProjectLabels has to be called whenever the
 * name, path or save state changes. A notification can also open the track panel, by the same
 * route as a click.
 */
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionBarArea.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

const QString kShowTrackConfigPanelNotification
    = QStringLiteral("VisionBarShowTrackConfigPanelNotification");
constexpr int kProjNameMaxWidth = 120;

// A static inside a function exists from the first call on, whatever the initialisation order of
// other files; the reference lets the test setter replace it.
std::function<QDateTime()> &dateTimeClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime currentDateTime()
{
    const std::function<QDateTime()> &clock = dateTimeClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

// A save replaces the file whole, so its birth is the last save; file systems without birth
// times give the modification time, which is the same moment.
QDateTime lastSaveTime(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return QDateTime();
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}

// Looks beside the project file, not inside it. Hidden folders are not listed, and baseName stops
// at the first dot, so a folder named autosave.1 counts as well.
bool hasAutosaveFolder(const QString &filePath)
{
    const QDir folder = QFileInfo(filePath).absoluteDir();
    const QFileInfoList entries
        = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.baseName() == QLatin1String("autosave"))
            return true;
    }
    return false;
}

} // namespace

RIRVisionbarModel::RIRVisionbarModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    // Leaving here keeps both pointers null and registers no observer, which the null checks in
    // the other methods rely on.
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    m_area = new RIRVisionBarArea(container);
    container->layout()->addWidget(m_area);
    connect(m_area, &RIRVisionBarArea::singerLibPanelCtrlClicked, this,
        &RIRVisionbarModel::singerLibPanelCtrlClicked);
    connect(m_area, &RIRVisionBarArea::trackConfigPanelCtrlClicked, this,
        &RIRVisionbarModel::trackConfigPanelCtrlClicked);
    m_globalVisionModel = new RIRGlobalVisionModel(m_area->getGlobalVisionWidget());
    NotificationCenter::instance()->addObserver(this, kShowTrackConfigPanelNotification,
        &RIRVisionbarModel::onShowTrackConfigPanelNotification);
}

RIRVisionbarModel::~RIRVisionbarModel()
{
    // The observer goes first, so no notification can reach a half-destroyed model. The overview
    // model is deleted here unless the widget tree already took it, in which case the QPointer is
    // null; the area is left to its container.
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
    delete m_globalVisionModel;
    m_globalVisionModel = nullptr;
}

bool RIRVisionbarModel::reloadModule()
{
    if (m_globalVisionModel)
        return m_globalVisionModel->reloadModule();
    return true;
}

void RIRVisionbarModel::updateProjectLabels()
{
    if (!m_area)
        return;
    const RIRProjectIO *io = RIRProjectIO::instance();
    QString name = io->projectName();
    if (name.isEmpty())
        name = tr("未命名工程");
    // Measured with the label's polished font, so the 120 pixel limit holds for the text as drawn;
    // a longer name keeps its beginning and ends in an ellipsis.
    const QFontMetrics metrics(m_area->getProjNameFont());
    m_area->setProjName(metrics.elidedText(name, Qt::ElideRight, kProjNameMaxWidth));
    m_area->setProjTimeDsec(
        io->isPluginProject() ? tr("【插件工程】") : getLastSaveTimeHintStr(io->projectPath()));
}

QString RIRVisionbarModel::getLastSaveTimeHintStr(const QString &filePath) const
{
    if (filePath.isEmpty())
        return tr("尚未保存");
    const bool autosave = hasAutosaveFolder(filePath);
    QOV_LOG_INFO << "ret:" << (autosave ? "true" : "false") << filePath;
    if (!autosave)
        return tr("自动备份已开启");
    const QDateTime fileTime = lastSaveTime(filePath);
    const QString day = QStringLiteral("yyyy-MM-dd");
    // Whole days including the year are compared, so the same day of another year is not today. A
    // save at 09:07 today reads 09:07; on any other day month and day stand in front.
    const bool today = currentDateTime().toString(day) == fileTime.toString(day);
    return tr("上次保存 %1")
        .arg(fileTime.toString(today ? QStringLiteral("hh:mm") : QStringLiteral("MM-dd hh:mm")));
}

void RIRVisionbarModel::setSingerLibPanelCtrlChecked(bool checked)
{
    if (m_area)
        m_area->setSingerLibPanelCtrlChecked(checked);
}

bool RIRVisionbarModel::isTrackConfigPanelCtrlChecked() const
{
    return m_area && m_area->isTrackConfigPanelCtrlChecked();
}

void RIRVisionbarModel::clickTrackConfigPanelCtrl()
{
    if (m_area)
        m_area->clickTrackConfigPanelCtrl();
}

QPushButton *RIRVisionbarModel::getMixerButton() const
{
    return m_area ? m_area->getMixerButton() : nullptr;
}

void RIRVisionbarModel::updateDuration()
{
    if (m_globalVisionModel)
        m_globalVisionModel->updateDuration();
}

void RIRVisionbarModel::setCurrentDateTimeForTests(std::function<QDateTime()> clock)
{
    dateTimeClock() = std::move(clock);
}

void RIRVisionbarModel::onShowTrackConfigPanelNotification(const Notification &)
{
    // A click flips the state, so without this check a second notification would close the panel
    // again.
    if (m_area && !m_area->isTrackConfigPanelCtrlChecked())
        clickTrackConfigPanelCtrl();
}
