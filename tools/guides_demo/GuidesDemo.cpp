/*
 * Drives the real studio through its feedback dialog, intro, tour offer, tour card and video tip,
 * and keeps a picture of each with the rectangles and texts found in it. The constructor sets up
 * the application's look, then run() shows the studio and plays the scenes one after another. A
 * scene opens its piece through the manager or page class, lets it settle, measures and grabs it,
 * and takes it away before the next. Problems go to note() and end at most the scene they occur
 * in, except that without a studio no scene runs. toJson() and describe() turn the collected
 * layout into data and readable text.
 */
#include "GuidesDemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Feature/Create/Assemble/Topbar/Controls/RIRUserControl.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Feedback/FeedbackManager.h"
#include "Feature/Feedback/Widgets/FBPicShowArea.h"
#include "Feature/Feedback/Widgets/FBPicShowWidget.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuideDescriptionEntry.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePage.h"
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"

namespace {

using qovtest::childRect;
using qovtest::rectJson;
using qovtest::rectsJson;
using qovtest::windowRect;

constexpr int kProjectTicks = 1920 * 32;

// A null widget or a missing label gives an empty string, so a renamed object shows up as blank
// text in the layout rather than as a crash.
QString labelText(const QWidget *widget, const char *name)
{
    const auto *label = widget ? widget->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

// Finds the page among the application's top-level windows and skips hidden ones, so a page that
// was closed but not yet deleted is not taken for the open one. Returns null when none is visible.
NewbieGuidePage *openIntroPage()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *page = qobject_cast<NewbieGuidePage *>(widget); page && page->isVisible())
            return page;
    }
    return nullptr;
}

int introRows(const NewbieGuidePage *page)
{
    int rows = 0;
    for (const NewbieGuideDescriptionEntry *entry :
        page->findChildren<NewbieGuideDescriptionEntry *>()) {
        // Replaced rows linger until their deferred deletion.
        rows += entry->isVisibleTo(page);
    }
    return rows;
}

// A picture to attach, plain so its tile shows the colour; empty when it cannot be written.
QString writePicture(const QString &name, const QColor &colour)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(colour);
    // The name is fixed by the caller, so a later run overwrites the picture in the home directory
    // instead of adding another.
    const QString path = QDir::home().filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

// A log of a run that started a minute ago, named as the log service names its files.
void writeRecentLog()
{
    const QString folder = FileManager::getLogFolderPath();
    // Creates missing parent folders too, and does no harm when the folder is already there.
    QDir().mkpath(folder);
    // Sixty seconds back, down to the millisecond: at 12:00:30.250 the name ends in 11_59_30_250.
    const QString stamp = QDateTime::currentDateTime().addSecs(-60).toString(
        QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz"));
    QFile log(PathHelper::appendComponent(folder, QStringLiteral("qovlog-%1.qovlog").arg(stamp)));
    // A log that cannot be opened is passed over without a note. The file is closed when it goes
    // out of scope, before the dialog is opened.
    if (log.open(QIODevice::WriteOnly))
        log.write("demo run\n");
}

} // namespace

// Indexed by picture number in grabFeedback(): two clearly different colours, so the tiles can be
// told apart in the grab.
const QColor GuidesDemo::kPictureColours[2] = {QColor(0x3C, 0x8D, 0xD8), QColor(0xE0, 0x7A, 0x2E)};

// This is application-wide state, set here so that it is in place before run() creates the first
// window.
GuidesDemo::GuidesDemo()
{
    // The program's look at start-up: the dark theme, its fonts and the interface language's
    // font families; and the animation clock.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    qovtest::loadDesignInterfaceLanguage();
    AnimationManager::Start();
    MetaRegistry::registerMetaTypes();
}

// Runs the same way whether the scenes finished, stopped early or never started, hence the checks
// on the instances.
GuidesDemo::~GuidesDemo()
{
    if (RookieGuideManager *guide = RookieGuideManager::instance())
        guide->exitRookieGuide();
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->unloadCurrentProject();
    // Comes last in the body, while the members still exist; they are destroyed only after it.
    qovtest::settleDemo();
}

// The first three scenes grab windows of their own, while the card and the tip are grabbed as part
// of the studio. A scene that fails leaves its remaining fields at their initial values and the
// next one still runs.
void GuidesDemo::run()
{
    if (!showStudio())
        return;
    grabFeedback();
    grabIntro();
    grabEntrance();
    grabCard();
    grabTip();
    qovtest::settleDemo();
}

// Returns false when there is no studio, which stops run(). The three flags have to be set before
// the studio is shown, because its start is what they hold back.
bool GuidesDemo::showStudio()
{
    // Confirmed, so that the studio's start offers nothing by itself: each scene shows its
    // piece whatever the flags say.
    NewbieGuideManager::instance()->setHasBeenConfirmed(true);
    RookieGuideManager::instance()->setHasBeenConfirmed(true);
    VideoGuideManager::instance()->setHasBeenConfirmed(true);
    // Problems met while the studio comes up are collected through the same note() as those of the
    // scenes.
    m_studio = qovtest::showDemoStudio(QSize(kWindowWidth, kWindowHeight), kProjectTicks,
        [this](const QString &problem) { note(problem); });
    if (!m_studio)
        return false;
    // Measured once here and printed beside the card's rectangle in describe(), where the two can
    // be compared.
    m_layout.topBarBottom = m_studio->getTopBarContainerBottom();
    return true;
}

void GuidesDemo::grabFeedback()
{
    // The log has to be on disk before the dialog opens, as the dialog's log periods are read
    // further down.
    writeRecentLog();
    FeedbackManager *manager = FeedbackManager::instance();
    manager->showFeedbackDialog();
    FeedbackDialog *dialog = manager->dialog();
    // The null check comes first because the wait needs a window; the wait itself gives up after a
    // time limit, and both cases end the scene.
    if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
        note(QStringLiteral("the menu command showed no feedback dialog"));
        return;
    }
    auto *area = dialog->findChild<FBPicShowArea *>();
    QStringList pictures;
    // Gives screenshot_1.png and screenshot_2.png, each in the colour of the same index.
    for (int i = 0; i < 2; ++i)
        pictures << writePicture(
            QStringLiteral("screenshot_%1.png").arg(i + 1), kPictureColours[i]);
    // One failed write, seen as an empty path, is enough to attach nothing. The scene still goes
    // on, so the dialog is measured and grabbed without pictures and the tile count below adds its
    // own note.
    if (!area || pictures.contains(QString())) {
        note(QStringLiteral("no screenshot area or pictures to put in it"));
    } else {
        // Hands the paths straight to the area, so no file chooser has to be operated.
        area->handlePicFileSelected(pictures);
    }
    qovtest::settleDemo();
    // The dialog's own corner is the origin, which is also the corner of its grab.
    m_layout.feedback = QRectF(QPointF(0, 0), QSizeF(dialog->size()));
    m_layout.titleStrip = childRect(dialog, "topMoveableWid");
    m_layout.submit = childRect(dialog, "FBSubmitBtn");
    for (const FBPicShowWidget *tile : dialog->findChildren<FBPicShowWidget *>()) {
        if (tile->isVisibleTo(dialog))
            m_layout.tiles.append(windowRect(tile, dialog));
    }
    // findChildren() follows the object tree, not the screen. Sorting by left edge makes the first
    // tile the leftmost.
    std::sort(m_layout.tiles.begin(), m_layout.tiles.end(),
        [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    // A wrong count is only noted; the grab is still taken and shows what was there.
    if (m_layout.tiles.size() != 2)
        note(QStringLiteral("the dialog shows %1 picture tiles, not 2").arg(m_layout.tiles.size()));
    m_layout.screenshotLabel = labelText(dialog, "FBLabel02");
    m_layout.logPeriods = dialog->logPeriodTexts();
    m_grabs.feedback = dialog->grab();
    dialog->close();
    qovtest::settleDemo();
}

void GuidesDemo::grabIntro()
{
    NewbieGuideManager *manager = NewbieGuideManager::instance();
    manager->showGuide();
    NewbieGuidePage *page = openIntroPage();
    if (!page || !QTest::qWaitForWindowExposed(page)) {
        note(QStringLiteral("the intro shows no page"));
        return;
    }
    qovtest::settleDemo();
    m_layout.intro = QRectF(QPointF(0, 0), QSizeF(page->size()));
    m_layout.introNext = childRect(page, "nextButton");
    // Called on the spot. The text is read while the first page is showing, since the button may
    // read differently on the last; a missing button gives an empty string.
    m_layout.introNextText = [page] {
        const auto *button = page->findChild<QAbstractButton *>(QStringLiteral("nextButton"));
        return button ? button->text() : QString();
    }();
    // Titles and row counts are appended in step: index 0 is the first page and index 1 the last.
    m_layout.introTitles << labelText(page, "titleLabel");
    m_layout.introRows << introRows(page);
    m_grabs.introFirst = page->grab();

    // Jumps to the last page directly: four entries in the model give index 3, which is also the
    // fallback when there is no model.
    manager->setCurrentPageIndex(manager->dataModel() ? manager->dataModel()->count() - 1 : 3);
    // The page's contents change with the index, so the title, the rows and the grab have to wait
    // for this.
    qovtest::settleDemo();
    m_layout.introTitles << labelText(page, "titleLabel");
    m_layout.introRows << introRows(page);
    m_grabs.introLast = page->grab();
    page->close();
    qovtest::settleDemo();
}

void GuidesDemo::grabEntrance()
{
    RookieGuideManager *manager = RookieGuideManager::instance();
    manager->showGuideEntranceDialog();
    GuideEntranceHintDialog *dialog = manager->entranceDialog();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
        note(QStringLiteral("the tour offer did not show"));
        return;
    }
    qovtest::settleDemo();
    m_layout.entrance = QRectF(QPointF(0, 0), QSizeF(dialog->size()));
    m_layout.entranceTop = childRect(dialog, "topWidget");
    m_layout.entranceOk = childRect(dialog, "okButton");
    m_layout.entranceCancel = childRect(dialog, "cancelButton");
    m_layout.entranceImage = childRect(dialog, "imageLabel");
    m_layout.entranceTitle = dialog->title();
    // Has to be taken before the dialog is deleted just below.
    m_grabs.entrance = dialog->grab();
    // Gone without an answer: neither flag nor tip changes.
    delete dialog;
    qovtest::settleDemo();
}

void GuidesDemo::grabCard()
{
    // The manager supplies the current step, while the page is created here by hand as a child of
    // the studio.
    RookieGuideManager *manager = RookieGuideManager::instance();
    // Laid over the studio as the tour lays it, without loading its template project.
    auto *page = new RookieGuidePage(m_studio);
    page->show();
    // Puts the page above its sibling widgets in the studio, which could otherwise cover it.
    page->raise();
    manager->setCurrentPageIndex(kCardStep);
    qovtest::settleDemo();
    if (!page->isVisible()) {
        note(QStringLiteral("the card did not show over the studio"));
        return;
    }
    // Measured in the studio's coordinates, because the picture taken below is of the whole
    // studio.
    m_layout.card = windowRect(page, m_studio);
    // The strip's position is relative to the card, so the card's corner is added: a strip at (0,
    // 0) in a card at (900, 60) ends up at (900, 60).
    m_layout.cardTop = childRect(page, "topCard").translated(m_layout.card.topLeft());
    if (QWidget *indicator = page->findChild<QWidget *>(QStringLiteral("indicator"))) {
        const QRectF dots = windowRect(indicator, m_studio);
        // Dot i's square starts at round(i * (width - 10) / n).
        for (int i = 0; i < kStepCount; ++i) {
            // With a 100 px wide indicator and six steps the squares start at 0, 15, 30, 45, 60
            // and 75. Adding 5, half of a 10 px square, gives the centres 5, 20 and so on to 80.
            const double left = std::round(i * (dots.width() - 10) / kStepCount);
            m_layout.dots.append(dots.topLeft() + QPointF(left + 5, 5));
        }
    } else {
        note(QStringLiteral("the card has no indicator"));
    }
    m_layout.cardTitle = page->titleLabel() ? page->titleLabel()->text() : QString();
    m_grabs.card = m_studio->grab();
    page->close();
    // Returns the shared manager to the first step, so kCardStep does not outlast this scene.
    manager->setCurrentPageIndex(0);
    qovtest::settleDemo();
}

void GuidesDemo::grabTip()
{
    VideoGuideManager *manager = VideoGuideManager::instance();
    manager->showBalloonTip();
    VideoGuideBalloonTip *tip = manager->balloonTip();
    // The tip is judged only after settling, by whether it exists and is visible, not by waiting
    // for a window of its own as the dialogs do.
    qovtest::settleDemo();
    if (!tip || !tip->isVisible()) {
        note(QStringLiteral("the video tip did not show over the studio"));
        return;
    }
    m_layout.tip = windowRect(tip, m_studio);
    // Both rectangles are in the studio's coordinates, so the tip's place under the control can be
    // checked directly. Without a control its rectangle keeps its initial value.
    if (const QWidget *control = m_studio->userControl())
        m_layout.userControl = windowRect(control, m_studio);
    m_grabs.tip = m_studio->grab();
    tip->close();
    qovtest::settleDemo();
}

// Works from the argument alone, not from m_layout. The keys carry the field names and are written
// unconditionally, so a scene that failed shows up as initial values rather than as missing keys.
QJsonObject GuidesDemo::toJson(const Layout &layout)
{
    QJsonObject json;
    json[QStringLiteral("feedback")] = rectJson(layout.feedback);
    json[QStringLiteral("titleStrip")] = rectJson(layout.titleStrip);
    json[QStringLiteral("submit")] = rectJson(layout.submit);
    json[QStringLiteral("tiles")] = rectsJson(layout.tiles);
    json[QStringLiteral("screenshotLabel")] = layout.screenshotLabel;
    json[QStringLiteral("logPeriods")] = QJsonArray::fromStringList(layout.logPeriods);
    json[QStringLiteral("intro")] = rectJson(layout.intro);
    json[QStringLiteral("introNext")] = rectJson(layout.introNext);
    json[QStringLiteral("introNextText")] = layout.introNextText;
    json[QStringLiteral("introTitles")] = QJsonArray::fromStringList(layout.introTitles);
    QJsonArray rows;
    for (int count : layout.introRows)
        rows.append(count);
    json[QStringLiteral("introRows")] = rows;
    json[QStringLiteral("entrance")] = rectJson(layout.entrance);
    json[QStringLiteral("entranceTop")] = rectJson(layout.entranceTop);
    json[QStringLiteral("entranceOk")] = rectJson(layout.entranceOk);
    json[QStringLiteral("entranceCancel")] = rectJson(layout.entranceCancel);
    json[QStringLiteral("entranceImage")] = rectJson(layout.entranceImage);
    json[QStringLiteral("entranceTitle")] = layout.entranceTitle;
    json[QStringLiteral("topBarBottom")] = layout.topBarBottom;
    json[QStringLiteral("card")] = rectJson(layout.card);
    json[QStringLiteral("cardTop")] = rectJson(layout.cardTop);
    QJsonArray dots;
    // A point becomes a pair: (20, 5) is written as [20, 5].
    for (const QPointF &dot : layout.dots)
        dots.append(QJsonArray {dot.x(), dot.y()});
    json[QStringLiteral("dots")] = dots;
    json[QStringLiteral("cardTitle")] = layout.cardTitle;
    json[QStringLiteral("userControl")] = rectJson(layout.userControl);
    json[QStringLiteral("tip")] = rectJson(layout.tip);
    return json;
}

QString GuidesDemo::describe() const
{
    const Layout &l = m_layout;
    QStringList lines;
    // The two texts go in through one arg() call, which replaces both places in a single pass; a
    // percent sign and digit inside the label is then not taken for a placeholder.
    lines << QStringLiteral("feedback %1: %2 tiles, \"%3\", logs %4")
                 .arg(qovtest::rectText(l.feedback))
                 .arg(l.tiles.size())
                 .arg(l.screenshotLabel, l.logPeriods.join(QStringLiteral("; ")));
    // Line breaks inside titles become spaces after joining, so the intro stays on one line:
    // "A\nB" and "C" read "A B / C".
    lines << QStringLiteral("intro %1: %2")
                 .arg(qovtest::rectText(l.intro),
                     l.introTitles.join(QStringLiteral(" / "))
                         .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    lines << QStringLiteral("offer %1: %2").arg(qovtest::rectText(l.entrance), l.entranceTitle);
    lines << QStringLiteral("card %1 (top bar ends at %2): %3")
                 .arg(qovtest::rectText(l.card))
                 .arg(l.topBarBottom)
                 .arg(l.cardTitle);
    lines << QStringLiteral("tip %1 under the account control %2")
                 .arg(qovtest::rectText(l.tip), qovtest::rectText(l.userControl));
    // The entries are separated by line breaks, with none after the last.
    return lines.join(QLatin1Char('\n'));
}
