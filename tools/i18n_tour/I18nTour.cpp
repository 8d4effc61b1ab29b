/*
 * Walks the studio, its menus, dialogs and guides in one interface language and keeps, for the
 * windows it reaches, a picture, the drawn texts and the layout problems found. run() and
 * runSignedIn() hand their windows to record(), which fills a TourWindow; a window that fails to
 * show is noted and the tour goes on. The steps share m_studio, and those for the arrangement and
 * the piano roll also need loadSingProject() to have returned true. save() writes the pictures and
 * a texts.json, from which load() restores all but the pictures. In i18ncheck the text checks work
 * on recorded texts, while the overflow and clipping checks measure live widgets and so run inside
 * record().
 */
#include "I18nTour.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtMath>

#include <algorithm>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Base/UIKit/ScrollingLabel/MarqueeLabel.h"
#include "Base/UIKit/Toast/DynamicToast.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Video/VideoGuideBalloonTip.h"
#include "Feature/Guide/Video/VideoGuideManager.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/internal/LoginRetryAlert.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "LoginDemo.h"
#include "SingerLibDemo.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"
#include "support/StandinSignIn.h"

namespace {

constexpr QSize kStudioSize(1600, 900);
// 30720 ticks, of which the pattern takes the first 7680. The rest of the track stays free, and
// tourArrangementMenu() relies on that for its right click at tick 9600.
constexpr int kProjectTicks = 16 * 1920;
constexpr int kPatternTicks = 4 * 1920;
// Lyrics and names the tour types in as a user would: never translated.
const char kLyric[] = "la";
const char kPatternName[] = "demo";

// Only the scene position varies, as it decides what the click hits. The screen position is a
// fixed point, since no real mouse is involved. The caller owns the event and keeps it alive until
// the scene has handled it.
std::unique_ptr<QGraphicsSceneMouseEvent> rightRelease(const QPointF &scenePos)
{
    auto event = std::make_unique<QGraphicsSceneMouseEvent>(QEvent::GraphicsSceneMouseRelease);
    event->setScenePos(scenePos);
    event->setScreenPos(QPoint(200, 200));
    event->setButton(Qt::RightButton);
    return event;
}

// load() reads these same three keys back, with the rectangle as an array in the order x, y,
// width, height. Change both together.
QJsonObject textJson(const DrawnText &text)
{
    return {{QStringLiteral("text"), text.text}, {QStringLiteral("rect"), qovtest::rectJson(text.rect)},
        {QStringLiteral("widget"), text.widget}};
}

// Gives a line such as: menu_1: "text" (widget), so that a problem names the recorded window as
// well as the widget.
QString quoted(const TourWindow &window, const DrawnText &text)
{
    return QStringLiteral("%1: \"%2\" (%3)").arg(window.name, text.text, text.widget);
}

} // namespace

I18nTour::I18nTour(InterfaceLanguageNS::InterfaceLanguage language)
    : m_language(language)
{
    // As at start-up: the stored language decides the translators and the font families.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    // Must come before loadLocalizationFiles(), which would otherwise pick its translators by the
    // language stored earlier.
    SettingsPlugin::instance()->general()->setInterfaceLanguage(language);
    LocalizePlugin::instance()->loadLocalizationFiles(qApp);
    AnimationManager::Start();
    // Confirmed guides do not come up by themselves over the windows being recorded; tourGuides()
    // opens them on request. The returned text is empty on success.
    const QString guides = qovtest::setGuides(qovtest::Guides::Confirmed);
    if (!guides.isEmpty())
        note(guides);
}

I18nTour::~I18nTour() = default;

// The whole drawn text must equal one of these for englishProblems() to let it pass; a longer text
// that merely contains one is still checked.
QSet<QString> I18nTour::userTexts()
{
    return {QLatin1String(kLyric), QLatin1String(kPatternName)};
}

// Without a studio the list comes back empty and the reason is in the notes. The plain windows
// come first, over the studio as it opens, because loadSingProject() replaces the project for the
// steps after it.
QList<TourWindow> I18nTour::run()
{
    QList<TourWindow> out;
    m_studio = qovtest::showDemoStudio(
        kStudioSize, kProjectTicks, [this](const QString &problem) { note(problem); });
    if (!m_studio)
        return out;
    qovtest::announceStudioWindow();
    qovtest::settleDemo();
    record(out, QStringLiteral("studio"), m_studio);
    tourMenus(out);
    tourSettings(out);
    tourDialog(out, QStringLiteral("login"), new LoginOptionsDialog);
    tourDialog(out, QStringLiteral("feedback"), new FeedbackDialog);
    tourDialog(out, QStringLiteral("about"), new AboutQOVDialog);
    tourAlert(out);
    tourToast(out);
    // When the project does not load, the three menu steps are skipped, as they use the scene and
    // the piano roll view without checking them again. The export dialogs and the guides are still
    // recorded.
    if (loadSingProject()) {
        record(out, QStringLiteral("studio_project"), m_studio);
        tourArrangementMenu(out);
        tourPianoRollMenu(out);
        tourNoteLanguageMenu(out);
    }
    tourDialog(out, QStringLiteral("export_audio"), new ExportAudioConfigDialog);
    tourDialog(out, QStringLiteral("export_midi"), new ExportMidiConfigDialog(nullptr));
    tourGuides(out);
    return out;
}

QList<TourWindow> I18nTour::runSignedIn()
{
    QList<TourWindow> out;
    {
        // The block ends this demo before tourProfile() starts the next one, so the two never
        // exist side by side.
        SingerLibDemo library(false);
        library.show();
        if (!library.problem().isEmpty())
            note(library.problem());
        m_studio = library.studio();
        if (m_studio) {
            record(out, QStringLiteral("singer_library"), m_studio);
            const auto panels = m_studio->findChildren<SingerDetailPanel *>();
            // The library may hold several detail panels; the first visible one is recorded, on
            // its own, in addition to the whole studio.
            auto shown = std::find_if(panels.begin(), panels.end(),
                [](const SingerDetailPanel *panel) { return panel->isVisible(); });
            if (shown != panels.end())
                record(out, QStringLiteral("singer_detail"), *shown);
            else
                note(QStringLiteral("singer_detail did not show"));
        }
        // The studio came from the library demo, which is destroyed at the end of this block.
        // Clearing the pointer keeps later steps from using it after that.
        m_studio = nullptr;
    }
    tourProfile(out);
    return out;
}

void I18nTour::tourProfile(QList<TourWindow> &out)
{
    LoginDemo login;
    // The window is asked for only once show() has succeeded; either failure ends in the same
    // note.
    if (login.show(LoginDemo::Form::Profile, 0, 0) && login.window())
        record(out, QStringLiteral("profile"), login.window());
    else
        note(QStringLiteral("profile did not show: ") + login.problem());
}

// The window must be showing and must outlive the call, as the texts and both layout checks are
// taken from the live widgets. The name becomes the picture's file name in save(), so it has to be
// unique within a tour and fit for a file name.
void I18nTour::record(QList<TourWindow> &out, const QString &name, QWidget *window)
{
    // Settling first lets pending layout and painting finish, so that the picture, the texts and
    // the measurements describe the same state.
    qovtest::settleDemo();
    TourWindow shown;
    shown.name = name;
    shown.grab = window->grab();
    shown.texts = recordWindowTexts(window);
    shown.overflows = i18ncheck::overflowProblems(window);
    shown.clipped = i18ncheck::clippedProblems(window);
    out.append(shown);
}

void I18nTour::tourMenus(QList<TourWindow> &out)
{
    auto *area = m_studio->findChild<MainMenuBarArea *>();
    QMenuBar *bar = area ? area->menuBar() : nullptr;
    if (!bar) {
        note(QStringLiteral("the studio has no menu bar"));
        return;
    }
    // Counts the actions that have a menu, including one that then fails to open. Its number is
    // used up all the same, so the later menus keep their names from run to run.
    int index = 0;
    for (QAction *action : bar->actions()) {
        QMenu *menu = action->menu();
        if (!menu)
            continue;
        ++index;
        // Activating the action makes the menu bar pop up its menu, as a click would, without
        // needing a mouse position.
        bar->setActiveAction(action);
        if (!qovtest::waitUntil([menu] { return menu->isVisible(); })) {
            note(QStringLiteral("menu %1 did not open").arg(index));
            continue;
        }
        record(out, QStringLiteral("menu_%1").arg(index), menu);
        menu->hide();
        // The next menu is opened only after this one is gone, so that two are not up at once.
        qovtest::waitUntil([menu] { return !menu->isVisible(); });
    }
}

void I18nTour::tourSettings(QList<TourWindow> &out)
{
    const struct
    {
        SettingsPage page;
        const char *name;
    } pages[] = {{SettingsPage::Common, "settings_common"}, {SettingsPage::Audio, "settings_audio"},
        {SettingsPage::Upgrade, "settings_upgrade"}};
    SettingsManager *manager = SettingsManager::instance();
    for (const auto &page : pages) {
        manager->handleOpenSettings(page.page);
        // Asked for again after each request, since it is the request that brings the dialog up.
        // It stays open between pages and is closed once, after the last.
        SettingsDialog *dialog = manager->dialog();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            note(QStringLiteral("%1 did not show").arg(QLatin1String(page.name)));
            continue;
        }
        record(out, QLatin1String(page.name), dialog);
    }
    if (SettingsDialog *dialog = manager->dialog())
        dialog->close();
}

// Takes ownership: the dialog is deleted here whether or not it was recorded. The guard turns null
// if the dialog deletes itself on the way, and deleting null does nothing.
void I18nTour::tourDialog(QList<TourWindow> &out, const QString &name, QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        note(QStringLiteral("%1 was not exposed").arg(name));
    else
        record(out, name, dialog);
    delete guard.data();
}

// Take the list of windows before triggering the popup, otherwise the popup counts as old and the
// wait runs out. A window that existed hidden beforehand is not found either. Returns null when
// nothing new shows in time; if several appear in the same pass, the last one listed is returned.
QWidget *I18nTour::waitForNewWindow(const QList<QWidget *> &before)
{
    QWidget *shown = nullptr;
    qovtest::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!before.contains(w) && w->isVisible())
                shown = w;
        }
        return shown != nullptr;
    });
    return shown;
}

// A null popup stands for one that did not show and is only noted, so callers can pass the result
// of their wait straight on. Afterwards the popup no longer exists; callers must not touch it
// again.
void I18nTour::recordPopup(QList<TourWindow> &out, const QString &name, QWidget *popup)
{
    if (!popup) {
        note(QStringLiteral("%1 did not show").arg(name));
        return;
    }
    record(out, name, popup);
    dismiss(popup);
}

void I18nTour::dismiss(QWidget *popup)
{
    // Some delete themselves once closed, later: gone here at once, before the next opens.
    QPointer<QWidget> guard(popup);
    popup->close();
    // Ends as soon as the popup is hidden or has deleted itself. In the second case the guard is
    // null, and the delete below does nothing.
    qovtest::waitUntil([guard] { return !guard || !guard->isVisible(); });
    delete guard.data();
}

void I18nTour::tourAlert(QList<TourWindow> &out)
{
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    // The Chinese source text is the lookup key, so the alert shows whatever the installed
    // translators make of it, or the source itself when they have no entry.
    showLoginRetryAlert(QCoreApplication::translate("LoginManager", "用户信息获取失败"), m_studio, [] { });
    recordPopup(out, QStringLiteral("alert"), waitForNewWindow(before));
}

void I18nTour::tourToast(QList<TourWindow> &out)
{
    // Long enough to outlast the recording; deleted here once recorded.
    DynamicToast::toast(QCoreApplication::translate("QOVvstClientThread", "成功与宿主建立连接！"),
        600000, DynamicToast::Info, m_studio);
    QPointer<DynamicToast> toast;
    // The toast counts as landed when it is visible and no property animation under the studio
    // targets it any more. It is the animation's existence that is tested, not its state, so this
    // relies on the animation being deleted when it ends.
    const bool landed = qovtest::waitUntil([&] {
        toast = m_studio->findChild<DynamicToast *>();
        if (!toast || !toast->isVisible())
            return false;
        for (const auto *drop : m_studio->findChildren<QPropertyAnimation *>()) {
            if (drop->targetObject() == toast)
                return false;
        }
        return true;
    });
    if (!landed) {
        note(QStringLiteral("the toast did not land"));
        delete toast.data();
        return;
    }
    // The toast is a child of the studio, so the whole studio window is recorded with the toast in
    // it.
    record(out, QStringLiteral("toast"), m_studio);
    delete toast.data();
}

// Builds the project in memory instead of opening a file, then opens its pattern in the piano
// roll. True means that the arrangement scene and the piano roll's view, state and scene all
// exist, which the menu steps take for granted.
bool I18nTour::loadSingProject()
{
    RIRProjectIO *io = RIRProjectIO::instance();
    if (io)
        io->unloadCurrentProject();
    const std::shared_ptr<SingTrack> track
        = qovtest::makeDemoSingProject(kProjectTicks, QStringLiteral("#3fa9f5"));
    auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QLatin1String(kPatternName), 0, kPatternTicks, 0, kPatternTicks, true,
        QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    track->appendPattern(pattern);
    // Four notes of 480 ticks each, starting at 0, 480, 960 and 1440. They end at tick 1920, which
    // leaves the rest of the 7680-tick pattern empty for the right click in tourPianoRollMenu().
    for (int i = 0; i < 4; ++i) {
        pattern->addNote(std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(i * 480, 480,
            60 + i, QLatin1String(kLyric), Syllable(), LanguageNS::Language::ENG, QList<int>(),
            QList<int>(), nullptr, 0)));
    }
    // Sent by hand because no file was loaded to cause it, and only after the pattern and its
    // notes are in place, so that listeners find the finished project.
    if (io)
        Q_EMIT io->projectLoaded();
    TrackViewState *arrangement = TrackViewState::aliveObject();
    if (!arrangement || !arrangement->scene()) {
        note(QStringLiteral("the studio has no arrangement"));
        return false;
    }
    // Choosing the pattern here is what opens it in the piano roll. That may take a while, hence
    // the wait until the view's state holds this very pattern.
    arrangement->setCurrentPattern(track, pattern);
    auto *view = m_studio->findChild<SingPatternEditView *>();
    if (!view || !qovtest::waitUntil([view, pattern] {
            return view->state() && view->state()->currPattern() == pattern && view->scene();
        })) {
        note(QStringLiteral("the piano roll did not open the pattern"));
        return false;
    }
    qovtest::settleDemo();
    return true;
}

void I18nTour::tourArrangementMenu(QList<TourWindow> &out)
{
    TrackGraphicsScene *scene = TrackViewState::aliveObject()->scene();
    QPointer<QMenu> menu;
    // The lambda writes to a local variable by reference, so the connection must be cut before
    // this method returns. Left in place, a later menu would write to a variable that is gone.
    QObject::connect(scene, &TrackGraphicsScene::contextMenuAboutToPopup, scene,
        [&menu](QMenu *shown) { menu = shown; });
    // A free spot of the sing track, past its pattern: the menu with the most entries.
    const RIRTrackScaleYAxisCalculator *y = scene->scaleCalcY();
    // Tick 7680 + 1920 = 9600 lies past the pattern's end, and half a track height down from the
    // top of track 0 is the middle of its row.
    const auto event = rightRelease(QPointF(scene->getPaintXForTick(kPatternTicks + 1920),
        y->getPaintYForTrackIndex(0) + y->trackHeight() / 2.0));
    scene->showContextMenuForCreatePattern(event.get());
    QObject::disconnect(scene, &TrackGraphicsScene::contextMenuAboutToPopup, scene, nullptr);
    // A menu that was never announced, or was deleted during the wait, becomes null and is noted
    // by recordPopup().
    recordPopup(out, QStringLiteral("arrangement_menu"),
        menu && qovtest::waitUntil([&menu] { return menu && menu->isVisible(); }) ? menu.data()
                                                                                 : nullptr);
}

void I18nTour::tourPianoRollMenu(QList<TourWindow> &out)
{
    SingPatternEditGraphicsScene *scene = m_studio->findChild<SingPatternEditView *>()->scene();
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    // A right click on the empty top row, past the notes.
    const auto event
        = rightRelease(QPointF(scene->getPaintXForTick(3 * 1920), scene->sceneRect().top() + 1));
    // Sent to the scene directly, so the click takes the scene's own event handling. Tick 3 * 1920
    // = 5760 is past the last note's end at 1920 but still inside the pattern, which ends at 7680.
    QCoreApplication::sendEvent(scene, event.get());
    recordPopup(out, QStringLiteral("pianoroll_menu"), waitForNewWindow(before));
}

void I18nTour::tourNoteLanguageMenu(QList<TourWindow> &out)
{
    // The piano roll's toolbar: the language of the selected notes, then of new notes.
    const auto pickers = m_studio->findChildren<ToolBarNoteLangWidget *>();
    int index = 0;
    for (ToolBarNoteLangWidget *picker : pickers) {
        // Hidden pickers are passed over before counting, so the names run 1, 2 and so on over the
        // visible ones.
        if (!picker->isVisibleTo(m_studio))
            continue;
        ++index;
        picker->showLangMenu();
        // Fetched after showLangMenu() and held by a guarded pointer, as the menu may go away
        // while it is waited for.
        QPointer<QMenu> menu = picker->langMenu();
        const QString name = QStringLiteral("note_language_menu_%1").arg(index);
        recordPopup(out, name,
            menu && qovtest::waitUntil([&menu] { return menu && menu->isVisible(); }) ? menu.data()
                                                                                      : nullptr);
    }
    if (index == 0)
        note(QStringLiteral("the piano roll shows no note language picker"));
}

void I18nTour::tourGuides(QList<TourWindow> &out)
{
    // Shown here on request; the guides are confirmed, so none came up by itself.
    NewbieGuideManager *intro = NewbieGuideManager::instance();
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    intro->showGuide();
    QWidget *page = waitForNewWindow(before);
    if (!qobject_cast<NewbieGuidePage *>(page)) {
        note(QStringLiteral("guide_intro did not show"));
    } else {
        record(out, QStringLiteral("guide_intro_first"), page);
        // The page count comes from the model, with 4 when there is none. With 4 pages, indexes 1
        // and 2 are recorded as guide_intro_2 and guide_intro_3, and index 3 as guide_intro_last.
        // The first and last names therefore stay the same whatever the count.
        const int count = intro->dataModel() ? intro->dataModel()->count() : 4;
        for (int index = 1; index < count - 1; ++index) {
            intro->setCurrentPageIndex(index);
            record(out, QStringLiteral("guide_intro_%1").arg(index + 1), page);
        }
        intro->setCurrentPageIndex(count - 1);
        record(out, QStringLiteral("guide_intro_last"), page);
        dismiss(page);
    }

    RookieGuideManager *tour = RookieGuideManager::instance();
    tour->showGuideEntranceDialog();
    GuideEntranceHintDialog *offer = tour->entranceDialog();
    if (offer && QTest::qWaitForWindowExposed(offer))
        record(out, QStringLiteral("guide_offer"), offer);
    else
        note(QStringLiteral("guide_offer did not show"));
    // Gone without an answer: neither flag nor tip changes.
    delete offer;

    VideoGuideManager *video = VideoGuideManager::instance();
    video->showBalloonTip();
    QPointer<VideoGuideBalloonTip> tip = video->balloonTip();
    // The tip may vanish at any moment, so it is checked three times: before the wait, inside it
    // so that a vanished tip does not use up the whole wait, and after it before recording.
    if (tip && qovtest::waitUntil([tip] { return !tip || tip->isVisible(); }) && tip)
        record(out, QStringLiteral("guide_tip"), tip);
    else
        note(QStringLiteral("guide_tip did not show"));
    if (tip)
        dismiss(tip);
}

// True only if the folder, every picture and the JSON file were written. One failure does not stop
// the rest from being saved.
bool I18nTour::save(const QString &folder, const QList<TourWindow> &windows)
{
    bool saved = QDir().mkpath(folder);
    QJsonArray all;
    for (const TourWindow &window : windows) {
        // The picture is saved before the earlier result is looked at. With the operands swapped,
        // the first failure would keep all later pictures from being written.
        saved = qovtest::saveGrab(window.grab, QDir(folder).filePath(window.name + QStringLiteral(".png")))
            && saved;
        QJsonArray texts;
        for (const DrawnText &text : window.texts)
            texts.append(textJson(text));
        all.append(
            QJsonObject {{QStringLiteral("name"), window.name}, {QStringLiteral("texts"), texts},
                {QStringLiteral("overflows"), QJsonArray::fromStringList(window.overflows)},
                {QStringLiteral("clipped"), QJsonArray::fromStringList(window.clipped)}});
    }
    // QSaveFile puts the new content in place only on commit(), so a failed write leaves an
    // earlier texts.json as it was.
    QSaveFile json(QDir(folder).filePath(QStringLiteral("texts.json")));
    return json.open(QIODevice::WriteOnly) && json.write(QJsonDocument(all).toJson()) >= 0
        && json.commit() && saved;
}

// A missing file and malformed JSON both give an empty list. The grabs stay null, which is enough
// for the checks that read only texts.
QList<TourWindow> I18nTour::load(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("texts.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TourWindow> out;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject object = value.toObject();
        TourWindow window;
        window.name = object.value(QStringLiteral("name")).toString();
        for (const QJsonValue &t : object.value(QStringLiteral("texts")).toArray()) {
            const QJsonObject text = t.toObject();
            const QJsonArray r = text.value(QStringLiteral("rect")).toArray();
            window.texts.append({text.value(QStringLiteral("text")).toString(),
                QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()),
                text.value(QStringLiteral("widget")).toString()});
        }
        for (const QJsonValue &o : object.value(QStringLiteral("overflows")).toArray())
            window.overflows.append(o.toString());
        for (const QJsonValue &c : object.value(QStringLiteral("clipped")).toArray())
            window.clipped.append(c.toString());
        out.append(window);
    }
    return out;
}

namespace i18ncheck {

bool hasCjk(const QString &text)
{
    // Going by whole code points rather than UTF-16 units joins surrogate pairs, so that rare Han
    // characters beyond U+FFFF are recognised too.
    for (const uint c : text.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana
            || script == QChar::Script_Katakana)
            return true;
        // CJK symbols and punctuation; half- and full-width forms (the full-width half).
        if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

// Finds Chinese or Japanese characters left in an English interface, whether or not the text is a
// known source text.
QStringList englishProblems(const TourWindow &window, const QSet<QString> &userTexts)
{
    QStringList out;
    for (const DrawnText &text : window.texts) {
        if (hasCjk(text.text) && !userTexts.contains(text.text))
            out.append(quoted(window, text));
    }
    return out;
}

// Reports a text drawn exactly as its source although a different translation exists. If 确定 maps
// to OK, a drawn 确定 is reported and a drawn OK is not. Empty translations and those equal to the
// source are passed over, and a source with a placeholder already filled in no longer matches its
// key.
QStringList untranslatedProblems(
    const TourWindow &window, const QHash<QString, QString> &sourceToTranslation)
{
    QStringList out;
    for (const DrawnText &text : window.texts) {
        const auto it = sourceToTranslation.constFind(text.text);
        if (it != sourceToTranslation.constEnd() && !it->isEmpty() && *it != text.text)
            out.append(quoted(window, text));
    }
    return out;
}

// Contexts are not kept apart: if the same source occurs twice, the later translation replaces the
// earlier one. An unreadable file or an XML error gives an empty map rather than half of one, and
// with an empty map untranslatedProblems() reports nothing.
QHash<QString, QString> readTranslations(const QString &tsPath)
{
    QFile file(tsPath);
    QHash<QString, QString> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a ts file the source stands before its translation within a message, so it is
        // remembered here until the translation is read. Marks such as unfinished are not looked
        // at.
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            // Numerus forms come joined: such a text is never drawn as is.
            out.insert(source, xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return xml.hasError() ? QHash<QString, QString>() : out;
}

QStringList overflowProblems(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() does not return the window itself, which may be a label or a button too.
    widgets.prepend(window);
    QStringList out;
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window)
            || !(qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget)))
            continue;
        for (const DrawnText &text : recordWidgetTexts(widget)) {
            // The text's rectangle is compared with the widget's own width, with half a pixel
            // allowed for rounding. In a button 80 px wide, text ending at 80.4 passes and text
            // ending at 83 or starting at -3 is reported. Height is left to clippedProblems().
            if (text.rect.left() < -0.5 || text.rect.right() > widget->width() + 0.5) {
                out.append(QStringLiteral("%1: \"%2\" drawn %3 px wide from x %4 in %5 px")
                               .arg(widgetTag(widget), text.text)
                               .arg(text.rect.width(), 0, 'f', 1)
                               .arg(text.rect.left(), 0, 'f', 1)
                               .arg(widget->width()));
            }
        }
    }
    return out;
}

namespace {

// The part of widget that shows, in its own coordinates: cut by each parent up to window,
// except along the axes a scroll area scrolls it.
QRect shownRect(const QWidget *widget, const QWidget *window)
{
    // Stands for no limit on an axis: far larger than any window, yet small enough that the
    // rectangle arithmetic does not overflow.
    constexpr int kFar = 1 << 20;
    QRect shown = widget->rect();
    QPoint offset; // widget's origin in the current parent's coordinates
    bool scrollsX = false;
    bool scrollsY = false;
    const QWidget *child = widget;
    while (child != window && !child->isWindow()) {
        const QWidget *parent = child->parentWidget();
        if (!parent)
            break;
        // Sums the positions on the way up. At (10, 5) in a parent that is itself at (20, 0), the
        // widget is at (30, 5) in the grandparent, so a grandparent spanning x 0 to 99 cuts it to
        // -30 to 69 in the widget's own coordinates.
        offset += child->pos();
        // The scrolled content's parent is the viewport, and the scroll area is one level above
        // that. An axis counts as scrolling only if its bar has somewhere to go; from then on the
        // outer parents do not cut that axis either, since the user can scroll the hidden part
        // into view.
        const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent) {
            scrollsX = scrollsX || area->horizontalScrollBar()->maximum() > 0;
            scrollsY = scrollsY || area->verticalScrollBar()->maximum() > 0;
        }
        QRect cut = parent->rect().translated(-offset);
        if (scrollsX)
            cut.setLeft(-kFar), cut.setRight(kFar);
        if (scrollsY)
            cut.setTop(-kFar), cut.setBottom(kFar);
        shown &= cut;
        child = parent;
    }
    return shown;
}

// The rectangle the label's text takes, laid out as the label lays it out in contents.
QRect labelTextRect(const QLabel *label, const QRect &contents)
{
    const QString text = label->text();
    // Follows QLabel's own choice: with AutoText the content decides whether it is laid out as
    // rich text.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        // A QTextDocument has a margin of its own by default, which would make the text seem
        // larger than the label draws it.
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(text);
        // Without word wrap no width is set, so idealWidth() below gives the full unbroken width
        // and text that is too wide shows up as such.
        if (label->wordWrap())
            document.setTextWidth(contents.width());
        const QSize size(qCeil(document.idealWidth()), qCeil(document.size().height()));
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, contents);
    }
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The result may reach beyond contents, and that excess is what clippedProblems() looks for.
    return label->fontMetrics().boundingRect(contents, flags, text);
}

QString clippedLine(
    const QWidget *widget, const QString &text, const QRect &needed, const QRect &shown)
{
    return QStringLiteral("%1: \"%2\" needs %3x%4 px at (%5, %6), shows %7x%8 at (%9, %10)")
        .arg(widgetTag(widget), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(needed.x())
        .arg(needed.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(shown.x())
        .arg(shown.y());
}

} // namespace

// Compares the room each visible label, marquee or button has with the room its text needs. Unlike
// overflowProblems() it works from geometry and fonts, not from recorded drawing, and it also sees
// text cut off by a parent.
QStringList clippedProblems(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QStringList out;
    for (QWidget *widget : widgets) {
        // A child that is a window of its own is not cut by this one, so it is left out unless it
        // is the window being checked.
        if (!widget->isVisibleTo(window) || (widget != window && widget->isWindow()))
            continue;
        // Polishing can change the font through the style, so it has to happen before anything is
        // measured.
        widget->ensurePolished();
        const QRect shown = shownRect(widget, window);
        if (shown.isEmpty())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().trimmed().isEmpty())
                continue;
            QRect contents = label->contentsRect();
            // QLabel reports -1 when no indent is set, which must not widen the text's room.
            const int indent = label->indent() > 0 ? label->indent() : 0;
            contents.adjust(label->margin() + indent, label->margin(), -label->margin() - indent,
                -label->margin());
            const QRect needed = labelTextRect(label, contents);
            const QRect room = contents & shown;
            const QFontMetrics metrics = label->fontMetrics();
            // One pixel is allowed on each side: with room up to x 99, text reaching 100 passes
            // and text reaching 101 is reported.
            const bool wide = needed.left() < room.left() - 1 || needed.right() > room.right() + 1;
            bool tall = false;
            if (needed.height() > metrics.lineSpacing()) {
                // Of several lines, half a line more is a lost line.
                const int slack = metrics.lineSpacing() / 2;
                // With a line spacing of 20 the slack is 10: three lines whose last row is 59 pass
                // in room ending at row 49 and are reported when it ends at 48.
                tall = needed.top() < room.top() - slack || needed.bottom() > room.bottom() + slack;
            } else {
                // One line may be boxed tighter than the font's height while its glyphs
                // show whole: their ink decides.
                const int baseline = needed.top() + metrics.ascent();
                // This rectangle is relative to the baseline, so its top is negative for ordinary
                // letters. With the box at 2 and an ascent of 15 the baseline is 17, and ink from
                // -11 to 3 covers rows 6 to 20. Room ending at row 19 passes, room ending at 18
                // does not.
                const QRect ink = metrics.tightBoundingRect(label->text());
                tall = baseline + ink.top() < room.top() - 1
                    || baseline + ink.bottom() > room.bottom() + 1;
            }
            if (wide || tall)
                out.append(clippedLine(label, label->text(), needed, room));
        } else if (auto *marquee = qobject_cast<MarqueeLabel *>(widget)) {
            // Too wide it scrolls on hover; too low its line loses the bottom of its glyphs.
            const QFontMetrics metrics(marquee->font());
            const int available = marquee->viewRect().height();
            // Measured from the top of the line to the lowest ink. An ascent of 15 with ink down
            // to 3 gives 18, which is reported in a view 16 px high but passes in one of 17.
            const int inkBottom
                = metrics.ascent() + metrics.tightBoundingRect(marquee->text()).bottom();
            if (!marquee->text().trimmed().isEmpty() && inkBottom > available + 1)
                out.append(clippedLine(marquee, marquee->text(),
                    QRect(marquee->viewRect().topLeft(),
                        QSize(metrics.horizontalAdvance(marquee->text()), inkBottom + 1)),
                    marquee->viewRect() & shown));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty())
                continue;
            // Measured with the mnemonic flag, so that the & takes no width, just as it is left
            // out of the reported text. Only the width is compared; icon and padding are not
            // counted, and the (0, 0) in the report is not a real text position.
            const QSize size = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            if (size.width() > shown.width() + 1)
                out.append(clippedLine(button, text, QRect(QPoint(), size), shown));
        }
    }
    return out;
}

} // namespace i18ncheck
