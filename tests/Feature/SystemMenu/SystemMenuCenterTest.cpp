/*
 * Creates actions and menus through the process-wide SystemMenuCenter and checks their titles,
 * keys, enabled state and the requests they send. Each test gets its own track and piano roll
 * state; ActionFocus selects which of them an action addresses, and spies on their signals show
 * where a request went. Project, recent list, interface language, focus and the handlers for file
 * dialogs and links are shared by the process, so tests put changed values back and TearDown
 * resets focus and handlers. Actions keep following their rules after creation, so the order of
 * focus changes, selections and triggers within a test matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualTextDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"
#include "Platform/LaunchServices/UrlOpener.h"
#include "support/LogCapture.h"
#include "support/ToastPage.h"

namespace {

using namespace SystemMenuAction;

// Actions made by a test belong to owner and live until the fixture is destroyed, which is after
// TearDown has already removed both states.
class SystemMenuCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so bodies use center
        // without checking it.
        center = SystemMenuCenter::instance();
        ASSERT_NE(center, nullptr);
        tracks = std::make_unique<TrackViewState>();
        piano = std::make_unique<SingPatternEditState>();
    }

    void TearDown() override
    {
        // The focus is a process-wide value; left on Track or Note it would change the enabled
        // state that the next test starts from.
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        // An installed answerer can refer to locals of the test body, and those are gone by now,
        // so it is replaced by an empty one before anything can call it again.
        FileDialogs::setAnswerer({});
        UrlOpener::setUrlHandler({});
        piano.reset();
        tracks.reset();
    }

    // The caller does not delete the result; owner does.
    QAction *make(ActionType type) { return center->createAction(type, &owner); }

    SystemMenuCenter *center = nullptr;
    std::unique_ptr<TrackViewState> tracks;
    std::unique_ptr<SingPatternEditState> piano;
    QObject owner;
};

TEST_F(SystemMenuCenterTest, TitlesKeysAndRoles)
{
    const struct
    {
        ActionType type;
        const char *title;
        // Lists are compared in order, and the first key is the one a menu displays: Delete comes
        // before Backspace. An empty list states that the action has no key. Two types may have
        // equal keys, as Split and EditWord do with Ctrl+E.
        QList<QKeySequence> keys;
        // On macOS the role decides whether Qt moves an entry to the application menu.
        // TextHeuristicRole is what a QAction has by default, so only Preferences and About differ
        // from it.
        QAction::MenuRole role;
    } cases[] = {
        {Split, "分割", {QKeySequence("Ctrl+E")}, QAction::TextHeuristicRole},
        {EditWord, "编辑歌词", {QKeySequence("Ctrl+E")}, QAction::TextHeuristicRole},
        {Delete, "删除", {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)},
            QAction::TextHeuristicRole},
        {Merge, "合并片段", {QKeySequence("Ctrl+J")}, QAction::TextHeuristicRole},
        {QuantifyNotes, "量化音符", {QKeySequence("Ctrl+U")}, QAction::TextHeuristicRole},
        {ExpandPiano, "展开编辑窗", {QKeySequence("Shift+Tab")}, QAction::TextHeuristicRole},
        {ExportForeignProject, "导出MIDI/Utaformatix 工程", {QKeySequence("Ctrl+Shift+E")},
            QAction::TextHeuristicRole},
        {ExportAudio, "导出音频", {QKeySequence("Ctrl+Shift+R")}, QAction::TextHeuristicRole},
        {ApplyLoopRange, "设置循环段", {QKeySequence("Ctrl+L")}, QAction::TextHeuristicRole},
        {SaveProjectAs, "另存工程", {QKeySequence("Ctrl+Shift+S")}, QAction::TextHeuristicRole},
        {CreateProject, "新建工程", QKeySequence::keyBindings(QKeySequence::New),
            QAction::TextHeuristicRole},
        {TrackViewAll, "全局视野", {}, QAction::TextHeuristicRole},
        {PianoViewAll, "全局视野", {}, QAction::TextHeuristicRole},
        {Preferences, "偏好设置", {}, QAction::PreferencesRole},
        {About, "关于", {}, QAction::AboutRole},
        {RunRookieGuide, "开启新手引导", {}, QAction::TextHeuristicRole},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QAction *action = make(c.type);
        EXPECT_EQ(action->parent(), &owner);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.title));
        // For CreateProject the expected keys come from Qt's own bindings for the platform, so
        // this holds wherever the test runs.
        EXPECT_EQ(action->shortcuts(), c.keys);
        EXPECT_EQ(action->menuRole(), c.role);
    }
    // Static, so a key can be asked for without creating an action.
    EXPECT_EQ(SystemMenuCenter::shortcut(Redo), QKeySequence("Ctrl+Shift+Z"));
}

TEST_F(SystemMenuCenterTest, FocusDecidesEnabledStateAndRequest)
{
    const struct
    {
        ActionFocus::Focusable focus;
        ActionType type;
        bool enabled;
        // Null where no request is expected. Enabled and addressed are separate matters:
        // ApplyLoopRange without any focus is enabled, yet neither state is asked.
        QObject *receiver;
        // Signals are given as text so that rows for two different classes fit one table. A
        // misspelt name still compiles but gives a spy that counts nothing, and its row fails.
        const char *signal;
    } cases[] = {
        {ActionFocus::None, SelectAll, false, nullptr, nullptr},
        {ActionFocus::Params, SelectAll, false, nullptr, nullptr},
        {ActionFocus::PenPitch, SelectAll, true, nullptr, nullptr},
        {ActionFocus::Track, SelectAll, true, tracks.get(), SIGNAL(selectedAllTrackAsked())},
        {ActionFocus::Pattern, SelectAll, true, tracks.get(), SIGNAL(selectAllPatternAsked())},
        {ActionFocus::Note, SelectAll, true, piano.get(), SIGNAL(selectAllNotesAsked())},
        {ActionFocus::Breath, SelectAll, true, piano.get(), SIGNAL(selectAllBreathAsked())},
        {ActionFocus::Anchor, SelectAll, true, piano.get(), SIGNAL(selectAllAnchorAsked())},
        {ActionFocus::None, ApplyLoopRange, true, nullptr, nullptr},
        {ActionFocus::Breath, ApplyLoopRange, false, nullptr, nullptr},
        {ActionFocus::TempoLabel, ApplyLoopRange, false, nullptr, nullptr},
        {ActionFocus::Track, ApplyLoopRange, true, tracks.get(), SIGNAL(applyLoopRangeAsked())},
        {ActionFocus::Vibrato, ApplyLoopRange, true, piano.get(), SIGNAL(applyLoopRangeAsked())},
        {ActionFocus::Params, ApplyLoopRange, true, piano.get(), SIGNAL(applyLoopRangeAsked())},
        {ActionFocus::None, TrackViewAll, true, tracks.get(), SIGNAL(visonViewAllAsked())},
        {ActionFocus::None, PianoViewAll, true, piano.get(), SIGNAL(visionViewAllAsked())},
    };
    // Both states inherit this signal from TimelineState. The two spies serve the rows without a
    // receiver, where neither state may be asked for a loop range.
    QSignalSpy anyTrack(tracks.get(), &TimelineState::applyLoopRangeAsked);
    QSignalSpy anyPiano(piano.get(), &TimelineState::applyLoopRangeAsked);
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("focus %1 type %2").arg(int(c.focus)).arg(int(c.type)).toStdString());
        // The focus is set before the action is made, so this covers the state an action has from
        // the start; changes after creation are covered by the next test.
        ActionFocus::instance()->grabFocus(c.focus);
        QAction *action = make(c.type);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        std::unique_ptr<QSignalSpy> spy;
        if (c.receiver)
            spy = std::make_unique<QSignalSpy>(c.receiver, c.signal);
        // Without clearing, requests from earlier ApplyLoopRange rows would add up and the zero
        // check would depend on the order of the rows.
        anyTrack.clear();
        anyPiano.clear();
        // Disabled actions are triggered too; they must stay silent.
        action->trigger();
        if (spy)
            EXPECT_EQ(spy->count(), 1);
        else
            EXPECT_EQ(anyTrack.count() + anyPiano.count(), 0);
    }
}

TEST_F(SystemMenuCenterTest, RulesFollowTheirSignalsAfterTheActionExists)
{
    // A known start: with no focus SelectAll is off, so the change to on below can only come from
    // the focus.
    ActionFocus::instance()->grabFocus(ActionFocus::None);
    QAction *selectAll = make(SelectAll);
    QAction *copy = make(Copy);
    QAction *clone = make(Clone);
    QAction *loop = make(ApplyLoopRange);
    EXPECT_FALSE(selectAll->isEnabled());

    ActionFocus::instance()->grabFocus(ActionFocus::Breath);
    EXPECT_TRUE(selectAll->isEnabled());
    // The same focus change moves the two actions in opposite directions: Breath allows selecting
    // all but has no loop range.
    EXPECT_FALSE(loop->isEnabled());

    // A selection range is what copy needs in the piano roll; clone wants selected notes.
    ActionFocus::instance()->grabFocus(ActionFocus::Note);
    // The focus alone is not enough for copy; nothing is selected yet.
    EXPECT_FALSE(copy->isEnabled());
    // From 0 to 960 is a range with content. It enables copy but not clone, because no note has
    // been selected.
    piano->setHorizontalSelectionRange(0, 960, 0);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(clone->isEnabled());
    // Equal ends make the range empty, which counts as no selection.
    piano->setHorizontalSelectionRange(0, 0, 0);
    EXPECT_FALSE(copy->isEnabled());

    ActionFocus::instance()->grabFocus(ActionFocus::Track);
    // The piano roll no longer matters once the focus is on Track; copy now looks at the selected
    // tracks.
    EXPECT_FALSE(copy->isEnabled());
    // An id of 0 is a real selection: what counts is whether the list is empty, not the value in
    // it.
    tracks->setSelectedTrackIDs({0});
    EXPECT_TRUE(copy->isEnabled());
    tracks->setSelectedTrackIDs(QList<int>());
    EXPECT_FALSE(copy->isEnabled());
}

TEST_F(SystemMenuCenterTest, TempoDeleteNeverTakesTheFirstPoint)
{
    Project *project = Project::instance();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // The project outlives this test, so its tempo list is kept and put back at the end.
    const QList<std::shared_ptr<TempoInfo>> before = project->tempoInfo();
    // Two points are the least that give both a first one, index 0, and another one, index 1.
    project->setTempoInfo({std::make_shared<TempoInfo>(0, 120, false),
        std::make_shared<TempoInfo>(1920, 140, false)});
    ActionFocus::instance()->grabFocus(ActionFocus::TempoLabel);
    // Made once before the loop: the cases also show that the actions follow each change of the
    // selection.
    QAction *del = make(Delete);
    QAction *copy = make(Copy);
    const struct
    {
        QSet<int> selected;
        bool enabled;
    } cases[] = {{{}, false}, {{0}, false}, {{1}, true}, {{0, 1}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected.size());
        global->setSelectedTempoIndex(c.selected, project);
        EXPECT_EQ(del->isEnabled(), c.enabled);
        // Copy stays off for every one of these selections, even where delete is allowed.
        EXPECT_FALSE(copy->isEnabled());
    }
    QSignalSpy asked(global, &TimelineGlobalState::deleteSelectedTempoAsked);
    // The loop ended with {0, 1}, which disables delete; without a new selection the trigger would
    // do nothing.
    global->setSelectedTempoIndex({1}, project);
    del->trigger();
    EXPECT_EQ(asked.count(), 1);
    // Selected indices refer to the current tempo list, so they are cleared before that list is
    // replaced; the old one may have no index 1.
    global->clearSelectedTempo();
    project->setTempoInfo(before);
}

TEST_F(SystemMenuCenterTest, ForeignTypesNeedARegisteredConstructor)
{
    // The border between the two kinds lies here: 999 still counts as managed and is reported as
    // available without being looked up, while 1000 is available only once a constructor is
    // registered.
    const auto foreignA = static_cast<ActionType>(1000);
    const auto foreignM = static_cast<MenuType>(1000);
    EXPECT_TRUE(center->isActionAvailable(static_cast<ActionType>(999)));
    EXPECT_TRUE(center->isMenuAvailable(static_cast<MenuType>(999)));
    EXPECT_FALSE(center->isActionAvailable(foreignA));
    EXPECT_FALSE(center->isMenuAvailable(foreignM));

    {
        // Lives for this block only, so messages from here cannot satisfy the checks of the next
        // block.
        LogCapture log;
        QAction *dead = make(foreignA);
        // An unavailable type still gives an action, only a disabled one, so code that fills a
        // menu need not handle null.
        ASSERT_NE(dead, nullptr);
        EXPECT_FALSE(dead->isEnabled());
        EXPECT_TRUE(log.contains("is not available!"));
        EXPECT_TRUE(log.contains("isActionAvailable(type)"));
    }
    {
        // A managed value without an entry is no reason to end the program.
        LogCapture log;
        QAction *dead = make(static_cast<ActionType>(999));
        EXPECT_FALSE(dead->isEnabled());
        EXPECT_TRUE(log.contains("createManagedAction: unsupported action type"));
        // Without a parent widget the menu belongs to the caller, hence the unique_ptr.
        std::unique_ptr<CommonMenu> menu(
            center->createMenu(static_cast<MenuType>(999), nullptr));
        EXPECT_TRUE(menu->actions().isEmpty());
        EXPECT_TRUE(log.contains("createManagedMenu: unsupported menu type"));
    }

    center->registerActionConstructor(
        foreignA, [](QObject *parent) { return new QAction(QStringLiteral("foreign"), parent); });
    center->registerMenuConstructor(foreignM,
        [](QWidget *parent) { return new CommonMenu(QStringLiteral("foreign"), parent); });
    EXPECT_TRUE(center->isActionAvailable(foreignA));
    // The registered function now makes the action, and its parent argument is the owner passed by
    // make().
    EXPECT_EQ(make(foreignA)->text(), QStringLiteral("foreign"));
    std::unique_ptr<CommonMenu> menu(center->createMenu(foreignM, nullptr));
    EXPECT_EQ(menu->title(), QStringLiteral("foreign"));

    // Registering an empty function takes the type out again. The center outlives the test, so the
    // entries must not stay behind for others.
    center->registerActionConstructor(foreignA, {});
    center->registerMenuConstructor(foreignM, {});
    EXPECT_FALSE(center->isActionAvailable(foreignA));
    EXPECT_FALSE(center->isMenuAvailable(foreignM));
}

TEST_F(SystemMenuCenterTest, ImportMenuItemsAskTheArrangement)
{
    std::unique_ptr<CommonMenu> menu(center->createMenu(ImportMenu, nullptr));
    EXPECT_EQ(menu->title(), QStringLiteral("导入"));
    const QList<QAction *> items = menu->actions();
    // Asserted before indexing. The separator counts as an item, so the three commands sit at 0, 2
    // and 3.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("导入音频"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("导入 MIDI"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("导入 UtaFormatix 数据格式"));
    QSignalSpy audio(tracks.get(), &TrackViewState::importAudioAsked);
    QSignalSpy midi(tracks.get(), &TrackViewState::importMidiAsked);
    QSignalSpy uf(tracks.get(), &TrackViewState::importUfDataAsked);
    items[0]->trigger();
    items[2]->trigger();
    items[3]->trigger();
    // Three triggers give three requests in all; a command that asked twice or not at all would
    // change the sum.
    EXPECT_EQ(audio.count() + midi.count() + uf.count(), 3);
    EXPECT_EQ(midi.count(), 1);
}

TEST_F(SystemMenuCenterTest, RecentProjectsMenuFollowsTheList)
{
    RecentProjectRecordManager *records = RecentProjectRecordManager::instance();
    // The list belongs to a process-wide manager and is restored at the end.
    const QList<RecentProjectRecord> before = records->recentProjects();
    records->setRecentProjects({});
    std::unique_ptr<CommonMenu> menu(center->createMenu(RecentProject, nullptr));
    EXPECT_EQ(menu->title(), QStringLiteral("打开最近工程"));
    // An empty list does not give an empty menu: a single disabled entry says so.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("（空）"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());

    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("A&B.qovp"));
    QFile file(present);
    // The content does not matter, only that the file exists, because that decides whether its
    // entry is enabled.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString gone = dir.filePath(QStringLiteral("gone.qovp"));
    records->setRecentProjects({RecentProjectRecord(present), RecentProjectRecord(gone)});
    // The menu object is the same as before; its entries were rebuilt when the list changed, so
    // they are fetched again rather than reused.
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    // A single & in a menu text marks the access key and is not shown, so A&B has to appear as
    // A&&B. The path property keeps the real name, since that is what gets opened.
    EXPECT_TRUE(items[0]->text().contains(QStringLiteral("A&&B")));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_EQ(items[0]->property("path").toString(), present);
    // A project whose file is missing stays in the list in its place but cannot be chosen.
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_EQ(items[1]->property("path").toString(), gone);
    // Also drops the paths into the temporary folder, which is deleted when this test ends.
    records->setRecentProjects(before);
}

TEST_F(SystemMenuCenterTest, HelpManualOpensTheLinkOfTheInterfaceLanguage)
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    SettingsGeneralDataGroup *general = SettingsPlugin::instance()->general();
    // Kept because the loop below changes the interface language for the whole process.
    const auto language = general->interfaceLanguage();
    QList<QUrl> opened;
    // Records the link in place of a real browser; returning true reports it as opened.
    UrlOpener::setUrlHandler([&opened](const QUrl &url) {
        opened << url;
        return true;
    });

    // A new model carries no manual yet, which is the situation the first block needs.
    auto *model = new ClientSetUpDataModel(plugin);
    plugin->setDataModel(model);
    {
        // No manual in the configuration: a toast, and nothing opened.
        ToastPage page;
        // The page collects toasts only while it is active. Its block ends before the manual is
        // added, so this toast is not mixed with later ones.
        ASSERT_TRUE(page.isActive());
        make(HelpManual)->trigger();
        EXPECT_TRUE(page.texts().contains(QStringLiteral("Data Error!")));
        EXPECT_TRUE(opened.isEmpty());
    }

    // Built from the inside out: the links are filled, then set on the manual, and the manual is
    // set on the model that the plugin already uses.
    auto *manual = new CSUserManualDataModel(model);
    auto *links = new CSUserManualTextDataModel(manual);
    links->setCh(QStringLiteral("https://manual.example/ch"));
    links->setJp(QStringLiteral("https://manual.example/jp"));
    // A link is present for English, but it is not a web address, so nothing may be opened for
    // that language.
    links->setEn(QStringLiteral("file:///etc/passwd"));
    manual->setText(links);
    model->setUserManual(manual);
    using Lang = InterfaceLanguageNS::InterfaceLanguage;
    const struct
    {
        Lang language;
        // Null means that no link may be opened.
        const char *link;
    } cases[] = {
        {Lang::Chinese, "https://manual.example/ch"},
        {Lang::Japanese, "https://manual.example/jp"},
        // Only web links reach the desktop.
        {Lang::English, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.language));
        // Each language is judged by its own trigger; links of the previous row would spoil the
        // comparison of the whole list.
        opened.clear();
        general->setInterfaceLanguage(c.language);
        make(HelpManual)->trigger();
        if (c.link)
            EXPECT_EQ(opened, QList<QUrl>({QUrl(QString::fromUtf8(c.link))}));
        else
            EXPECT_TRUE(opened.isEmpty());
    }
    // The language is still English from the last row. With a web link the same command opens it,
    // so the link was what stopped it before. It also shows that the data is read when the action
    // is triggered.
    links->setEn(QStringLiteral("https://manual.example/en"));
    make(HelpManual)->trigger();
    // value(0) gives an empty QUrl when nothing was opened, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://manual.example/en")));

    // No browser took it: the link is offered to paste into one.
    UrlOpener::setUrlHandler([](const QUrl &) { return false; });
    // Emptied first, so the link found there afterwards can only have been put there by this
    // trigger.
    QGuiApplication::clipboard()->clear();
    {
        ToastPage page;
        ASSERT_TRUE(page.isActive());
        make(HelpManual)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://manual.example/en");
        // Compares the whole list: there is exactly one toast, and it names the copied link.
        EXPECT_EQ(page.texts(),
            QStringList {"无法打开浏览器，链接已复制到剪贴板：https://manual.example/en"});
    }
    general->setInterfaceLanguage(language);
}

TEST_F(SystemMenuCenterTest, OpenProjectCancelledLoadsNothing)
{
    QList<FileDialogs::Request> asked;
    // An empty path is how a cancelled dialog looks to the caller. The requests are recorded so
    // that the dialog's settings can be checked as well.
    FileDialogs::setAnswerer([&asked](const FileDialogs::Request &request) {
        asked << request;
        return QString();
    });
    QSignalSpy mayLoad(RIRProjectIO::instance(), &RIRProjectIO::newProjectMayAboutToBeLoaded);
    QSignalSpy loaded(RIRProjectIO::instance(), &RIRProjectIO::projectLoaded);
    QSignalSpy unloaded(RIRProjectIO::instance(), &RIRProjectIO::projectUnloaded);
    make(OpenProject)->trigger();
    // Announced even though the user cancels: a listener may prepare for a load but cannot take
    // this signal as proof that one follows.
    EXPECT_EQ(mayLoad.count(), 1);
    // One dialog and no second attempt after the cancel; asserted because the lines below index
    // the list.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].mode, FileDialogs::Mode::Open);
    EXPECT_EQ(asked[0].caption, QStringLiteral("打开工程"));
    EXPECT_EQ(asked[0].path, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // Qt separates filters with two semicolons: project files come first and are preselected, all
    // files second.
    EXPECT_EQ(asked[0].filter, QStringLiteral("QOV Studio 工程文件 (*.qovp);;所有文件 (*.*)"));
    // No unload either: the project that was open stays open.
    EXPECT_EQ(loaded.count() + unloaded.count(), 0);
}

TEST_F(SystemMenuCenterTest, PreferencesOpensTheCommonPage)
{
    SettingsManager *manager = SettingsManager::instance();
    // Opens another page first. Otherwise Common might be the current page anyway, and the check
    // below would pass without the action doing anything.
    manager->handleOpenSettings(SettingsPage::Audio, QVariant());
    make(Preferences)->trigger();
    EXPECT_EQ(manager->currentPage(), SettingsPage::Common);
    ASSERT_NE(manager->dialog(), nullptr);
    EXPECT_TRUE(manager->dialog()->isVisible());
    // The dialog belongs to the process-wide manager, so it is closed here and does not stay on
    // screen for later tests.
    manager->dialog()->close();
}

} // namespace
