// How the session replaces its project: the close question and its answers, new projects,
// project files, plug-in bytes and the template, load errors, the unload, and the relink of
// audio that moved with its project.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Plugin/Template/TemplatePlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "SessionTestSupport.h"
#include "support/AlertClicker.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TestFiles.h"
#include "support/ToastRecorder.h"

using Answer = RIRProjectIODefines::UserCloseAskResult;
using sessiontest::durationInFile;
using sessiontest::liveAudioPaths;
using sessiontest::makeProjectFolder;
using sessiontest::projectWithAudio;
using sessiontest::pushEdit;
using sessiontest::ScopedCurrentFolder;
using sessiontest::writeProject;
using sessiontest::writeProjectWithRawPaths;

namespace {

// Expected toast for error code 1. The toasts are compared as whole strings, so a reworded message
// in the session must be changed here too.
const QString kCannotOpen = QStringLiteral("无法打开工程文件。");
// Shared by codes 2 and 3.
const QString kVersion = QStringLiteral("工程文件版本不支持，更新新版本Studio可能会有所帮助。");
// Shared by codes 4, 6 and 7.
const QString kInvalid = QStringLiteral("工程文件包含无效信息或版本过期，请删除或联系客服。");

// Takes the place of the packing step while a ScopedPackFailure is active. The empty result is
// what makes a save end in SaveFailed, although a save location was chosen.
QByteArray failingPack(const QByteArray &)
{
    return QByteArray();
}

// Makes packing fail for the length of a scope. The hook is a global, so the object should enclose
// just the call under test.
class ScopedPackFailure
{
public:
    explicit ScopedPackFailure(bool active)
    {
        // An inactive guard installs nothing, which lets a table-driven test create one in each
        // row and choose by a flag.
        if (active)
            ProjectFileIO::Private::g_packHook = &failingPack;
    }
    // The hook goes back to null and not to an earlier value, also for an inactive guard. Guards
    // must therefore not be nested: the inner one would end the outer one's failure early.
    ~ScopedPackFailure() { ProjectFileIO::Private::g_packHook = nullptr; }
};

// What a load result callback was told.
struct LoadOutcome
{
    // Counts the calls so that a test can tell "not called" from "called with two empty
    // optionals", and can catch a second call.
    int calls = 0;
    // Set when the close question stopped the load. The tests expect it to be empty when the load
    // failed on its data.
    std::optional<Answer> answer;
    // Set when the data could not be loaded. The tests expect it to be empty when the user's
    // answer or a failed save stopped the load.
    std::optional<ProjectFileIO::Error> error;

    // The returned lambda holds a pointer to this object, so the outcome must stay in place,
    // neither moved nor destroyed, for as long as the load may call back.
    RIRProjectIO::LoadResultCallback callback()
    {
        return [this](std::optional<Answer> a, std::optional<ProjectFileIO::Error> e) {
            ++calls;
            answer = a;
            error = e;
        };
    }
};

// The content a plug-in would hand over, without a file. The error of composing is dropped here; a
// test that depends on it calls composeProject itself and checks the code.
QByteArray projectBytes(const ProjectInfo &info)
{
    QByteArray bytes;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::composeProject(info, bytes, QString(), &error);
    return bytes;
}

// The duration serves as the project's fingerprint: each source in a test gets its own number, and
// reading the live duration afterwards tells which project is in place.
ProjectInfo withDuration(int duration)
{
    ProjectInfo info = defaultProjectInfo();
    info.duration = duration;
    return info;
}

// Scans the top-level widgets because a dialog need not be a child of any widget the test knows. A
// dialog that is closed but not yet deleted is still in that list, hence the visibility check.
bool anAlertIsVisible()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CommonAlertDialog *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// Without a record manager the answer is false, the same as for a path that is not recorded.
bool recentsHold(const QString &path)
{
    const RecentProjectRecordManager *recents = RecentProjectRecordManager::instance();
    if (!recents)
        return false;
    for (const RecentProjectRecord &record : recents->recentProjects()) {
        // Comparing as QFileInfo matches two spellings of the same file, which a plain string
        // comparison would miss.
        if (QFileInfo(record.path()) == QFileInfo(path))
            return true;
    }
    return false;
}

// Fixture for the session tests that need a visible page to receive toasts. It adds the page and
// its recorder to the base session and can put the session into a known state with startWith.
class OpenCloseTest : public sessiontest::SessionTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so the page lives entirely inside
        // the base fixture's environment.
        sessiontest::SessionTest::SetUp();
        // Parentless toasts go to the page the user looks at.
        m_page = std::make_unique<NavigatorWidget>();
        m_page->setRouterToastEnabled(true);
        m_page->resize(400, 300);
        m_page->show();
        m_page->activateWindow();
        // The recorder is given a raw pointer to the page, so it is created after the page and has
        // to go before it.
        m_toasts = std::make_unique<ToastRecorder>(m_page.get());
    }

    void TearDown() override
    {
        // Reverse order of SetUp: recorder, page, then the base. A test may have reset both
        // already, and resetting an empty pointer does nothing.
        m_toasts.reset();
        m_page.reset();
        sessiontest::SessionTest::TearDown();
    }

    // A session with this record live, clean or with one edit on the undo stack.
    void startWith(int duration, bool dirty)
    {
        // A fresh session drops the flags, path and timer state of the previous row. Signal spies
        // and the save location chooser belong to one session object, so they must be set up after
        // this call.
        m_io = std::make_unique<RIRProjectIO>();
        Project::changeProject(withDuration(duration));
        // Clearing after the project change and before the edit gives an exact count: 0 when
        // clean, 1 when dirty.
        RIRUndoStack::instance()->clear();
        // The edit sets the duration one higher, so startWith(500, true) leaves 501 live. A test
        // can thus tell the edited project from the one it started with.
        if (dirty)
            pushEdit(duration + 1);
    }

    QString tempFolder() const { return QDir(m_home.dataFolder()).filePath("project"); }

    std::unique_ptr<NavigatorWidget> m_page;
    // Declared after the page so that it is destroyed first, even if TearDown did not run.
    std::unique_ptr<ToastRecorder> m_toasts;
};

// --- The close question ------------------------------------------------------------------

TEST_F(OpenCloseTest, CleanStackAnswersNoNeedAtOnceWithoutADialog)
{
    // The three ways to ask have the same signature, so one loop can call them through a member
    // pointer.
    const struct
    {
        const char *name;
        void (RIRProjectIO::*ask)(const RIRProjectIO::CloseAskCallback &);
    } variants[] = {
        {"blocking", &RIRProjectIO::askUserForClosingProjectBlocking},
        {"without cancel", &RIRProjectIO::askUserForClosingProjectBlockingWithoutCancel},
        {"non-blocking", &RIRProjectIO::askUserForClosingProjectNonBlocking},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.name);
        std::optional<Answer> answer;
        (io()->*v.ask)([&](Answer a) { answer = a; });
        // Checked without running the event loop: on a clean stack even the non-blocking question
        // must have called back before it returned.
        EXPECT_EQ(answer, Answer::NoNeed);
        EXPECT_FALSE(anAlertIsVisible());
    }
}

TEST_F(OpenCloseTest, QuestionShowsItsButtonsInOrder)
{
    // One edit is enough to make the stack dirty; without it no question would appear and the
    // clicker would have nothing to click.
    pushEdit(10);
    const struct
    {
        const char *name;
        void (RIRProjectIO::*ask)(const RIRProjectIO::CloseAskCallback &);
        QStringList buttons;
        // Position of "不保存". It moves from 1 to 0 when the cancel button is left out, because that
        // button comes first.
        int notSaveIndex;
    } variants[] = {
        {"blocking", &RIRProjectIO::askUserForClosingProjectBlocking,
            {QStringLiteral("取消"), QStringLiteral("不保存"), QStringLiteral("保存")}, 1},
        {"without cancel", &RIRProjectIO::askUserForClosingProjectBlockingWithoutCancel,
            {QStringLiteral("不保存"), QStringLiteral("保存")}, 0},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.name);
        // The clicker has to exist before the question is asked: the blocking call does not return
        // until the dialog is answered, so nothing after it could do the clicking.
        AlertClicker clicker(RIRProjectIO::kCloseAskDialogName, v.notSaveIndex);
        std::optional<Answer> answer;
        (io()->*v.ask)([&](Answer a) { answer = a; });
        EXPECT_TRUE(clicker.clicked());
        EXPECT_EQ(clicker.title(), QStringLiteral("是否保存当前工程？"));
        EXPECT_EQ(clicker.buttonTexts(), v.buttons);
        // The callback has run when the blocking question returns.
        EXPECT_EQ(answer, Answer::NotSave);
    }
}

TEST_F(OpenCloseTest, NonBlockingQuestionReturnsBeforeTheAnswer)
{
    pushEdit(10);
    std::optional<Answer> answer;
    io()->askUserForClosingProjectNonBlocking([&](Answer a) { answer = a; });
    // No clicker exists yet, so nothing has answered the dialog. An answer here would mean that
    // the call had waited or decided by itself.
    EXPECT_FALSE(answer.has_value());
    AlertClicker clicker(RIRProjectIO::kCloseAskDialogName, 0);
    ASSERT_TRUE(clicker.waitClicked());
    // The click and the callback are waited for separately, since the answer may arrive in a later
    // turn of the event loop than the click.
    ASSERT_TRUE(qovtest::waitUntil([&] { return answer.has_value(); }));
    // Button 0 is the cancel button of the three-button dialog.
    EXPECT_EQ(answer, Answer::Cancelled);
    EXPECT_EQ(clicker.buttonTexts().size(), 3);
}

// Recordings the project does not use are offered for deletion before the answer is given,
// unless the user cancels.
TEST_F(OpenCloseTest, UnusedRecordingsAreOfferedBeforeTheAnswer)
{
    // The close button follows the dialog's order: 0 cancels and 1 does not save. The clean row
    // shows that the recordings are offered even when there is no close question.
    const struct
    {
        const char *name;
        int closeButton; // -1: clean, no question
        Answer answer;
        bool samplesAsked;
    } cases[] = {
        {"clean", -1, Answer::NoNeed, true},
        {"not save", 1, Answer::NotSave, true},
        {"cancel", 0, Answer::Cancelled, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startWith(500, false);
        // Runs on a clean stack, so it raises no close question of its own. The recording is then
        // registered with this new project, which has no audio that uses it.
        io()->initNewProject();
        const QString take
            = QDir(io()->getExactProjectSamplesFolderPath(RIRProjectIO::kRecordSamples))
                  .filePath("take.wav");
        ASSERT_TRUE(qovtest::writeFile(take, "RIFF"));
        io()->registerGeneratedSampleInSession(RIRProjectIO::kRecordSamples, "take.wav");
        // The edit comes after initNewProject; made earlier, it would bring up the close question
        // there, with no clicker to answer it.
        if (c.closeButton >= 0)
            pushEdit(501);

        std::unique_ptr<AlertClicker> close;
        if (c.closeButton >= 0)
            close
                = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, c.closeButton);
        // "保留文件" keeps the files.
        std::unique_ptr<AlertClicker> samples;
        // The cancel row gets no clicker for this dialog. If the offer appeared there all the
        // same, nothing would answer it.
        if (c.samplesAsked)
            samples = std::make_unique<AlertClicker>(RIRProjectIO::kUnusedSamplesDialogName, 0);
        std::optional<Answer> answer;
        bool askedBeforeAnswer = false;
        io()->askUserForClosingProjectBlocking([&](Answer a) {
            answer = a;
            // Read inside the callback, because the order is the point: checked after the call, it
            // would also be true if the offer came after the answer. The pointer is null in the
            // cancel row, which gives false.
            askedBeforeAnswer = samples && samples->clicked();
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(askedBeforeAnswer, c.samplesAsked);
        EXPECT_FALSE(anAlertIsVisible());
        EXPECT_TRUE(QFileInfo::exists(take));
        // Kept files are no longer offered; a cancel leaves the offer for later.
        EXPECT_EQ(io()->sessionSamples().isEmpty(), c.samplesAsked);
    }
}

// --- Answers x sources ---------------------------------------------------------------------

// The answers need a studio window: a save dialog has it as parent. The scenario runs in a
// process of its own, so the window stays out of the other tests.
TEST(OpenCloseAnswersTest, EachAnswerDecidesWhetherTheProjectIsReplaced)
{
    // The name must match the suite and test below exactly. GoogleTest skips tests with the
    // DISABLED_ prefix in a normal run, so the scenario takes place in the child process alone.
    EXPECT_SCENARIO_PASSES(QStringLiteral("OpenCloseChild.DISABLED_AnswersTimesSources"));
}

// The same fixture under another suite name, which gives the child-process scenarios a name of
// their own to be started by.
class OpenCloseChild : public OpenCloseTest
{
};

TEST_F(OpenCloseChild, DISABLED_AnswersTimesSources)
{
    CreateManager::instance()->constructMainStudioWidget();
    ASSERT_NE(CreateManager::instance()->getMainStudioWidget(), nullptr);

    enum class Source { New, File, Plugin, Template };
    // Save, CancelSaveDialog and SaveFails press the same button and part ways later: at the
    // chosen location or at the packing.
    enum class Reply { Clean, NotSave, Save, Cancel, CancelSaveDialog, SaveFails };

    // The file has duration 1111, the plug-in bytes 2222 and the live project 500, or 501 after
    // its edit, so no two of them can be confused in the checks below.
    const QString file = QDir(makeProjectFolder(inHome("Songs"), "File")).filePath("File.qovp");
    ASSERT_TRUE(writeProject(file, withDuration(1111)));
    const QByteArray plugin = projectBytes(withDuration(2222));
    // Asked for with the same interface language that the settings report, so that the expected
    // display name belongs to the template the session opens.
    const TemplateProjectSource templateSource
        = TemplatePlugin::instance()->getTemplateProjectSourceFor(
            SettingsPlugin::instance()->general()->interfaceLanguage());
    const bool haveTemplate
        = QFileInfo::exists(QDir(templateSource.folder).filePath(templateSource.fileName));
    if (!haveTemplate)
        std::printf("no template project in %s: its rows are left out\n",
            qPrintable(templateSource.folder));

    // Button numbers follow the blocking dialog: 0 cancel, 1 not save, 2 save. The stop answer is
    // compared in the rows that do not proceed; in the others it is not read.
    const struct
    {
        Reply reply;
        const char *name;
        int button; // -1: no dialog
        bool proceeds;
        Answer stopAnswer;
    } replies[] = {
        {Reply::Clean, "clean", -1, true, Answer::NoNeed},
        {Reply::NotSave, "not save", 1, true, Answer::NotSave},
        {Reply::Save, "save", 2, true, Answer::Saved},
        {Reply::Cancel, "cancel", 0, false, Answer::Cancelled},
        {Reply::CancelSaveDialog, "save, then cancel the location", 2, false, Answer::Cancelled},
        {Reply::SaveFails, "save fails", 2, false, Answer::SaveFailed},
    };
    const struct
    {
        Source source;
        const char *name;
    } sources[] = {
        {Source::New, "new"},
        {Source::File, "file"},
        {Source::Plugin, "plug-in bytes"},
        {Source::Template, "template"},
    };
    int row = 0;
    for (const auto &s : sources) {
        if (s.source == Source::Template && !haveTemplate)
            continue;
        for (const auto &r : replies) {
            SCOPED_TRACE(std::string(s.name) + " / " + r.name);
            // Counts the combinations that run, 4 x 6 = 24 with a template and 18 without. The
            // number names the save folder, so a file saved by one row is not found by the next.
            ++row;
            const bool dirty = r.reply != Reply::Clean;
            startWith(500, dirty);
            const QString savedRoot = inHome(QStringLiteral("Saved%1").arg(row));
            // Takes the place of the save dialog. An empty path means that the user cancelled it.
            // The SaveFails row does get a valid path, so that its failure comes from the packing
            // and not from the location.
            io()->setSaveLocationChooser(
                [&](QWidget *, const QString &, const QString &, const QString &) {
                    return r.reply == Reply::CancelSaveDialog
                        ? QString()
                        : QDir(savedRoot).filePath("Current.qovp");
                });
            QSignalSpy about(io(), &RIRProjectIO::newProjectMayAboutToBeLoaded);
            QSignalSpy unloaded(io(), &RIRProjectIO::projectUnloaded);
            QSignalSpy loaded(io(), &RIRProjectIO::projectLoaded);
            QSignalSpy saved(io(), &RIRProjectIO::projectSaved);
            LoadOutcome outcome;
            std::unique_ptr<AlertClicker> clicker;
            if (r.button >= 0)
                clicker
                    = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, r.button);

            // initNewProject gives no result, so for that source the value stays true and the
            // shared check for success below still holds.
            bool result = true;
            {
                // The inner block ends the failing hook as soon as the load returns, before
                // anything later in the row could pack a project.
                const ScopedPackFailure failing(r.reply == Reply::SaveFails);
                switch (s.source) {
                case Source::New:
                    io()->initNewProject();
                    break;
                case Source::File:
                    result = io()->loadProject(file, outcome.callback());
                    break;
                case Source::Plugin:
                    result = io()->loadPluginProject(plugin, outcome.callback());
                    break;
                case Source::Template:
                    result = io()->loadTemplateProject(outcome.callback());
                    break;
                }
            }
            if (clicker) {
                EXPECT_TRUE(clicker->clicked());
            }
            // Sent once in each combination, also when the answer then stops the replacement: the
            // signal says that a project may be coming, not that it is.
            EXPECT_EQ(about.count(), 1);
            EXPECT_EQ(saved.count(), r.reply == Reply::Save ? 1 : 0);
            if (r.reply == Reply::Save) {
                // The edited project went to a project folder under the chosen place.
                QStringList written;
                QDirIterator it(savedRoot, {QStringLiteral("*.qovp")}, QDir::Files,
                    QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    // The search goes through all subfolders, because the project may be saved in
                    // a folder of its own below the chosen place. Copies under "autosave" are not
                    // the saved project and are left out.
                    const QString path = it.next();
                    if (!path.contains(QLatin1String("/autosave/")))
                        written << path;
                }
                ASSERT_EQ(written.size(), 1) << qPrintable(written.join(' '));
                // 501 is the edited state: startWith set 500 and the edit made it 501. A file with
                // 500 would have lost the edit.
                EXPECT_EQ(durationInFile(written.first()), 501);
            }

            RIRUndoStack *undo = RIRUndoStack::instance();
            if (!r.proceeds) {
                // Starting a new project takes no callback and returns nothing, so there is no
                // outcome to compare for it.
                if (s.source != Source::New) {
                    EXPECT_FALSE(result);
                    EXPECT_EQ(outcome.calls, 1);
                    EXPECT_EQ(outcome.answer, r.stopAnswer);
                    EXPECT_FALSE(outcome.error.has_value());
                }
                // A stopped replacement must not have begun: no signal, the edited project still
                // live and its edit still on the stack.
                EXPECT_EQ(unloaded.count(), 0);
                EXPECT_EQ(loaded.count(), 0);
                EXPECT_EQ(Project::instance()->duration(), 501);
                EXPECT_EQ(undo->count(), 1);
                // These are the values of a session that has not loaded anything, as startWith
                // left it. They show that the stopped attempt set none of the flags and did not
                // start the timer.
                EXPECT_TRUE(io()->isTempProject());
                EXPECT_FALSE(io()->isNewProject());
                EXPECT_FALSE(io()->isPluginProject());
                EXPECT_FALSE(io()->autoSaveTimer()->isActive());
                continue;
            }

            EXPECT_TRUE(result);
            // The load callback reports stops and failures. On success the return value and the
            // signals tell the result, also after "not save" and "save".
            EXPECT_EQ(outcome.calls, 0);
            EXPECT_EQ(unloaded.count(), 1);
            EXPECT_EQ(loaded.count(), 1);
            EXPECT_EQ(undo->count(), 0);
            EXPECT_TRUE(undo->isClean());
            switch (s.source) {
            case Source::New:
                EXPECT_EQ(Project::instance()->duration(), defaultProjectInfo().duration);
                EXPECT_TRUE(io()->isNewProject());
                EXPECT_FALSE(io()->isPluginProject());
                // A new project has no file yet, but auto-save runs for it all the same.
                EXPECT_TRUE(io()->projectPath().isEmpty());
                EXPECT_TRUE(io()->autoSaveTimer()->isActive());
                break;
            case Source::File:
                EXPECT_EQ(Project::instance()->duration(), 1111);
                EXPECT_EQ(io()->projectPath(), file);
                EXPECT_FALSE(io()->isNewProject());
                EXPECT_FALSE(io()->isPluginProject());
                EXPECT_TRUE(io()->autoSaveTimer()->isActive());
                EXPECT_TRUE(recentsHold(file));
                break;
            case Source::Plugin:
                EXPECT_EQ(Project::instance()->duration(), 2222);
                EXPECT_TRUE(io()->projectPath().isEmpty());
                EXPECT_TRUE(io()->isPluginProject());
                // Auto-save stays off for a project that came as plug-in bytes.
                EXPECT_FALSE(io()->autoSaveTimer()->isActive());
                break;
            case Source::Template: {
                const QFileInfo opened(io()->projectPath());
                // The opened file carries the template's display name, not the name of the
                // template file in its source folder.
                EXPECT_EQ(opened.fileName(), templateSource.displayName);
                // The template opens as a project in a folder of its own under the temporary
                // folder. The inner absolutePath gives that "template_" folder, and the outer one
                // its parent.
                EXPECT_EQ(QFileInfo(opened.absolutePath()).absolutePath(), tempFolder());
                EXPECT_TRUE(opened.dir().dirName().startsWith(QLatin1String("template_")));
                EXPECT_TRUE(io()->isValidProjectFilePath(opened.filePath()));
                EXPECT_FALSE(io()->isNewProject());
                EXPECT_TRUE(io()->autoSaveTimer()->isActive());
                break;
            }
            }
        }
    }
}

// Loading plug-in bytes sets the plug-in flag but does not reset the new-project flag. Both can be
// true at once, so code must not treat the two as alternatives.
TEST_F(OpenCloseTest, PluginProjectKeepsTheNewProjectFlagAndStaysOffAutoSave)
{
    io()->initNewProject();
    ASSERT_TRUE(io()->isNewProject());
    ASSERT_TRUE(io()->autoSaveTimer()->isActive());

    // initNewProject left the stack clean, so this load and the one below run without a close
    // question and need no clicker.
    EXPECT_TRUE(io()->loadPluginProject(projectBytes(withDuration(2222))));
    EXPECT_TRUE(io()->isPluginProject());
    EXPECT_TRUE(io()->isNewProject());
    EXPECT_FALSE(io()->autoSaveTimer()->isActive());
    EXPECT_TRUE(io()->projectPath().isEmpty());

    // A project file clears both flags.
    const QString file = QDir(makeProjectFolder(inHome("Songs"), "File")).filePath("File.qovp");
    ASSERT_TRUE(writeProject(file, withDuration(1111)));
    EXPECT_TRUE(io()->loadProject(file));
    EXPECT_FALSE(io()->isPluginProject());
    EXPECT_FALSE(io()->isNewProject());
}

TEST_F(OpenCloseTest, FileOutsideAProjectFolderOpensAsATemporaryProject)
{
    // The folder is not made with makeProjectFolder, so it does not count as a project folder. The
    // content loads, but the path is not kept and no recent record is made.
    const QString loose = inHome("Loose/Loose.qovp");
    ASSERT_TRUE(writeProject(loose, withDuration(3333)));
    EXPECT_TRUE(io()->loadProject(loose));
    EXPECT_EQ(Project::instance()->duration(), 3333);
    EXPECT_TRUE(io()->projectPath().isEmpty());
    EXPECT_TRUE(io()->isTempProject());
    EXPECT_FALSE(recentsHold(loose));
    EXPECT_TRUE(io()->autoSaveTimer()->isActive());
}

// --- Load errors ---------------------------------------------------------------------------

TEST_F(OpenCloseTest, EachErrorCodeHasItsToast)
{
    // Plain numbers and not enum names, so that a renumbered enum shows up here. 42 covers a value
    // without a toast of its own, which must stay silent.
    const struct
    {
        int code;
        QString toast; // empty: none
    } cases[] = {
        {0, QString()},
        {1, kCannotOpen},
        {2, kVersion},
        {3, kVersion},
        {4, kInvalid},
        {5, QString()},
        {6, kInvalid},
        {7, kInvalid},
        {8, QString()},
        {42, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The recorder keeps the toasts of earlier rows, so each row looks at those added after
        // this point.
        const int before = m_toasts->texts().size();
        io()->toastProjectErrorIfNeeded(static_cast<ProjectFileIO::Error>(c.code));
        const QStringList shown = m_toasts->texts().mid(before);
        if (c.toast.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(' '));
        else
            EXPECT_EQ(shown, QStringList {c.toast});
    }
}

// A load that fails leaves everything as it was, tells the callback and shows its toast.
TEST_F(OpenCloseTest, FailedLoadLeavesTheProjectUntouched)
{
    const QString song = QDir(makeProjectFolder(inHome("Songs"), "Song")).filePath("Song.qovp");
    ASSERT_TRUE(writeProject(song, withDuration(1111)));
    const QString garbage = QDir(makeProjectFolder(inHome("Songs"), "Bad")).filePath("Bad.qovp");
    // The length is passed explicitly and covers the 25 characters of the text without a closing
    // zero byte.
    ASSERT_TRUE(qovtest::writeFile(garbage, QByteArray("not a project file at all", 25)));
    const QString empty = QDir(makeProjectFolder(inHome("Songs"), "Empty")).filePath("Empty.qovp");
    ASSERT_TRUE(qovtest::writeFile(empty, QByteArray()));

    // A file of a later version than this build reads.
    QJsonObject newer = ProjectFileIO::composeProject(withDuration(1), QString());
    // insert replaces the version that composeProject wrote. The rest stays a valid project and is
    // packed as usual, so the version is the one reason to refuse the file.
    newer.insert(QStringLiteral("version"), 999999);
    const QString future
        = QDir(makeProjectFolder(inHome("Songs"), "Future")).filePath("Future.qovp");
    ASSERT_TRUE(qovtest::writeFile(
        future, FileCrypto::pack(QJsonDocument(newer).toJson(QJsonDocument::Compact))));

    const struct
    {
        const char *name;
        std::function<bool(RIRProjectIO *, const RIRProjectIO::LoadResultCallback &)> load;
        // Where no code is given the exact one is left open, but it must still be a failure that
        // has a toast.
        std::optional<ProjectFileIO::Error> error; // none: any failure code
    } cases[] = {
        {"missing file",
            [&](RIRProjectIO *io, const auto &cb) {
                // The "Gone" folder is not created, so neither the file nor its folder exists.
                return io->loadProject(inHome("Songs/Gone/Gone.qovp"), cb);
            },
            ProjectFileIO::CannotOpenFile},
        {"newer version",
            [&](RIRProjectIO *io, const auto &cb) { return io->loadProject(future, cb); },
            ProjectFileIO::NotSupportedFileVersion},
        {"garbage file",
            [&](RIRProjectIO *io, const auto &cb) { return io->loadProject(garbage, cb); },
            std::nullopt},
        {"empty file", [&](RIRProjectIO *io, const auto &cb) { return io->loadProject(empty, cb); },
            std::nullopt},
        {"empty plug-in bytes",
            [](RIRProjectIO *io, const auto &cb) { return io->loadPluginProject({}, cb); },
            ProjectFileIO::InvalidFile},
        {"garbage plug-in bytes",
            [](RIRProjectIO *io, const auto &cb) {
                return io->loadPluginProject(QByteArray("{\"tracks\": 1}"), cb);
            },
            std::nullopt},
    };
    for (const auto &c : cases) {
        // With an edit the close question comes first; "不保存" lets the load go ahead.
        for (const bool dirty : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dirty ? " after an edit" : ""));
            startWith(700, false);
            // A real project is loaded first, so that there is a path, a running timer and a
            // duration to lose. The 700 from startWith is gone at this point: 1111 is live, or 701
            // after the edit.
            ASSERT_TRUE(io()->loadProject(song));
            if (dirty)
                pushEdit(701);
            ASSERT_TRUE(io()->autoSaveTimer()->isActive());
            QSignalSpy unloaded(io(), &RIRProjectIO::projectUnloaded);
            QSignalSpy loaded(io(), &RIRProjectIO::projectLoaded);
            const int toastsBefore = m_toasts->texts().size();
            LoadOutcome outcome;

            std::unique_ptr<AlertClicker> clicker;
            if (dirty)
                clicker = std::make_unique<AlertClicker>(RIRProjectIO::kCloseAskDialogName, 1);
            EXPECT_FALSE(c.load(io(), outcome.callback()));
            if (clicker) {
                EXPECT_TRUE(clicker->clicked());
            }

            EXPECT_EQ(outcome.calls, 1);
            // Stays empty even when the user chose "不保存": that answer let the load go on, and what
            // ended it was the error.
            EXPECT_FALSE(outcome.answer.has_value());
            ASSERT_TRUE(outcome.error.has_value());
            EXPECT_NE(*outcome.error, ProjectFileIO::NoError);
            if (c.error) {
                EXPECT_EQ(*outcome.error, *c.error);
            }
            const int code = int(*outcome.error);
            // The same mapping as in EachErrorCodeHasItsToast, worked out from the code received,
            // since some rows leave the code open. A change to one has to be made in the other.
            const QString expected = code == 1          ? kCannotOpen
                : (code == 2 || code == 3)              ? kVersion
                : (code == 4 || code == 6 || code == 7) ? kInvalid
                                                        : QString();
            EXPECT_FALSE(expected.isEmpty()) << "a load failed with code " << code;
            // Right after the close question the toast goes to the studio window, which this
            // process does not have; the toast itself is checked on the clean path.
            if (!dirty) {
                EXPECT_EQ(m_toasts->texts().mid(toastsBefore), QStringList {expected});
            }

            EXPECT_EQ(unloaded.count(), 0);
            EXPECT_EQ(loaded.count(), 0);
            // "不保存" must not throw the edit away before the new data has been read. If the load
            // fails, 701 is still live and the edit is still on the stack.
            EXPECT_EQ(Project::instance()->duration(), dirty ? 701 : 1111);
            EXPECT_EQ(RIRUndoStack::instance()->count(), dirty ? 1 : 0);
            EXPECT_EQ(io()->projectPath(), song);
            EXPECT_FALSE(io()->isPluginProject());
            EXPECT_TRUE(io()->autoSaveTimer()->isActive());
        }
    }
}

// After an error toast the studio window comes up; the raise needs a window of its own.
TEST(OpenCloseRaiseTest, ErrorToastRaisesTheStudioWindow)
{
    // This name, too, must match the test below, prefix included.
    EXPECT_SCENARIO_PASSES(QStringLiteral("OpenCloseChild.DISABLED_ErrorRaisesTheStudio"));
}

TEST_F(OpenCloseChild, DISABLED_ErrorRaisesTheStudio)
{
    // The fixture's page would otherwise be a visible, active window beside the studio. The
    // recorder goes first because it refers to the page.
    m_toasts.reset();
    m_page.reset();
    CreateManager *create = CreateManager::instance();
    create->constructMainStudioWidget();
    QWidget *studio = create->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    ASSERT_FALSE(studio->isVisible());

    // No toast, no raise.
    io()->toastProjectErrorIfNeeded(ProjectFileIO::WriteFail);
    // Gives a raise that was merely queued the chance to happen, so that the check does not pass
    // just because it came too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(studio->isVisible());

    EXPECT_FALSE(io()->loadProject(inHome("Gone/Gone.qovp")));
    EXPECT_TRUE(studio->isVisible());
    // The window is shown when the load returns, but becoming the active window depends on the
    // window system and takes some turns of the event loop.
    EXPECT_TRUE(qovtest::waitUntil([&] { return QApplication::activeWindow() == studio; }));
}

// --- Unload --------------------------------------------------------------------------------

TEST_F(OpenCloseTest, UnloadRemovesTheCopiesAndTheRecordButKeepsBackups)
{
    const QString folder = makeProjectFolder(inHome("Songs"), "Song");
    const QString song = QDir(folder).filePath("Song.qovp");
    ASSERT_TRUE(writeProject(song, withDuration(1111)));
    ASSERT_TRUE(io()->loadProject(song));
    const QString autosave = QDir(folder).filePath("autosave");
    // The middle part of the name decides: "_autosave_" copies go, even the one that begins with
    // "Other", while the "_save_" backup and a file without such a part stay.
    for (const char *name : {"Song_autosave_2024_03_05_14_07_09_042.qovp",
             "Other_autosave_2024_03_05_14_07_19_042.qovp",
             "Song_save_2024_03_05_14_00_00_000.qovp", "notes.qovp"})
        ASSERT_TRUE(qovtest::writeFile(QDir(autosave).filePath(QLatin1String(name)), "bytes"));
    // Set by hand so that the later check for an empty record has something to see removed.
    io()->setAutoSaveRecord(QDir(autosave).filePath("Song_autosave_2024_03_05_14_07_09_042.qovp"));
    // An edit is on the stack, yet no clicker is set up: unloading does not ask. The close
    // question belongs to the callers that replace a project.
    pushEdit(5);
    QSignalSpy unloaded(io(), &RIRProjectIO::projectUnloaded);
    // Must start before the unload, because the order in which the jobs are cancelled can be read
    // from the log alone.
    LogCapture log;

    io()->unloadCurrentProject();

    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(sessiontest::entriesOf(autosave),
        (QStringList {"Song_save_2024_03_05_14_00_00_000.qovp", "notes.qovp"}));
    EXPECT_TRUE(QFileInfo::exists(song));
    EXPECT_TRUE(io()->getAutoSaveRecord().isEmpty());
    EXPECT_TRUE(io()->projectPath().isEmpty());
    EXPECT_FALSE(io()->autoSaveTimer()->isActive());
    // -1 stands for "no auto-save made yet", since 0 is a valid position in the undo stack.
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), -1);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    // The AI jobs of the old project are cancelled, the acapella queue first.
    const QStringList lines = log.messages();
    // Gives the index of the first log line with the text, or -1 if there is none.
    const auto firstWith = [&](const char *text) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(QLatin1String(text)))
                return i;
        }
        return -1;
    };
    const int acapella = firstWith("AiPluginTaskAcapellaConvertScheduler");
    const int tempo = firstWith("AiPluginTaskTempoDetectScheduler");
    EXPECT_GE(acapella, 0);
    // Together with the check above, this proves that both lines are there: tempo must be above an
    // index of at least 0, which -1 cannot be.
    EXPECT_GT(tempo, acapella);
}

// --- Relink --------------------------------------------------------------------------------

// Audio whose file is not where the project says is looked for by its file name in the loaded
// file's folder: "Samples/Processed", then "Samples", then the folder itself.
TEST_F(OpenCloseTest, MissingAudioIsRelinkedInsideTheProjectFolder)
{
    enum class Load { Project, AutosaveCopy, Loose, Plugin };
    // This file is not created, so the stored path is always missing. Its last part, "take.wav",
    // is the name that the search goes by.
    const QString gone = inHome("Gone/elsewhere/take.wav");
    const struct
    {
        const char *name;
        Load load;
        QString stored; // the audio path inside the file; empty: the missing "gone" one
        // "Samples/Record" appears in some rows as a place that is not searched: a file there
        // neither wins over "take.wav" in the folder nor counts when it is the only one.
        QStringList files; // regular files under the song folder
        QStringList folders; // folders under the song folder
        QString expected; // relative to the song folder; empty: the stored path unchanged
    } cases[] = {
        {"Processed first", Load::Project, {},
            {"Samples/Processed/take.wav", "Samples/take.wav", "take.wav"}, {},
            "Samples/Processed/take.wav"},
        {"then Samples", Load::Project, {}, {"Samples/take.wav", "take.wav"}, {},
            "Samples/take.wav"},
        {"then the folder", Load::Project, {}, {"take.wav", "Samples/Record/take.wav"}, {},
            "take.wav"},
        {"nothing found", Load::Project, {}, {"Samples/Record/take.wav"}, {}, {}},
        {"a folder of that name does not count", Load::Project, {}, {"take.wav"},
            {"Samples/Processed/take.wav", "Samples/take.wav"}, "take.wav"},
        {"a copy in autosave looks beside the project", Load::AutosaveCopy, {},
            {"Samples/take.wav"}, {}, "Samples/take.wav"},
        {"a loose file looks in its own folder", Load::Loose, {}, {"Samples/take.wav"}, {},
            "Samples/take.wav"},
        {"plug-in bytes are not relinked", Load::Plugin, {}, {"Samples/take.wav"}, {}, {}},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        startWith(500, false);
        // A new parent folder for each row, so that files laid out for an earlier row cannot be
        // found.
        const QString songs = inHome(QStringLiteral("Songs%1").arg(row));
        // The loose row gets a plain folder, so its file opens as a temporary project and the
        // search still has to start from where the file lies.
        const QString folder = c.load == Load::Loose ? QDir(songs).filePath("Loose")
                                                     : makeProjectFolder(songs, "Song");
        QDir().mkpath(folder);
        for (const QString &relative : c.files)
            ASSERT_TRUE(qovtest::writeFile(QDir(folder).filePath(relative), "RIFF"));
        for (const QString &relative : c.folders)
            ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(relative)));
        const ProjectInfo info = projectWithAudio({c.stored.isEmpty() ? gone : c.stored});

        // A decoy in the working folder is never taken.
        const QString cwd = inHome(QStringLiteral("cwd%1").arg(row));
        ASSERT_TRUE(qovtest::writeFile(QDir(cwd).filePath("take.wav"), "RIFF"));
        ASSERT_TRUE(qovtest::writeFile(QDir(cwd).filePath("Samples/take.wav"), "RIFF"));
        const ScopedCurrentFolder inCwd(cwd);

        bool loaded = false;
        switch (c.load) {
        case Load::Project:
        case Load::Loose: {
            const QString file
                = QDir(folder).filePath(c.load == Load::Loose ? "Loose.qovp" : "Song.qovp");
            ASSERT_TRUE(writeProject(file, info));
            loaded = io()->loadProject(file);
            break;
        }
        case Load::AutosaveCopy: {
            // The copy lies one level down in "autosave", but the search must start at the song
            // folder: the expected file is Samples/take.wav there, not autosave/Samples/take.wav.
            const QString copy
                = QDir(folder).filePath("autosave/Song_autosave_2024_03_05_14_07_09_042.qovp");
            ASSERT_TRUE(writeProject(copy, info));
            loaded = io()->loadProject(copy);
            break;
        }
        case Load::Plugin:
            loaded = io()->loadPluginProject(projectBytes(info));
            break;
        }
        ASSERT_TRUE(loaded);
        // When nothing is found the stored path is kept and not emptied, so the project still says
        // where the audio used to be.
        const QString expected = c.expected.isEmpty() ? gone : QDir(folder).filePath(c.expected);
        EXPECT_EQ(liveAudioPaths(), QStringList {expected});

        // The mark comes on the next turn, after the hand-over cleared the stack.
        RIRUndoStack *undo = RIRUndoStack::instance();
        EXPECT_FALSE(undo->isExtraDirty());
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(qovtest::waitUntil([&] { return undo->isExtraDirty(); }));
            // The extra mark makes the stack unclean although it holds no edit, so closing the
            // project will ask to save the new paths.
            EXPECT_FALSE(undo->isClean());
        } else {
            // Runs the pending events once, so that a mark set on the next turn would be seen here
            // and not missed.
            QCoreApplication::processEvents();
            EXPECT_FALSE(undo->isExtraDirty());
        }
    }
}

// Paths read from a file are cleaned and must name a regular file; a crafted one that does
// not counts as missing. A file outside the project folder stays allowed.
TEST_F(OpenCloseTest, CraftedAudioPathsAreCleanedAndMustNameRegularFiles)
{
    // Opening a pipe for reading can block until something writes to it. The type must therefore
    // be checked before any attempt to read, or the load could hang.
    const QString fifo = inHome("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // In rows that relink, the stored path names nothing or something other than a regular file,
    // and the match lies in "Samples". In the others the cleaned path itself must survive:
    // "./Samples/../Samples/Record/y.wav" becomes "Samples/Record/y.wav", a place that the search
    // would not have looked in.
    const struct
    {
        const char *name;
        QString stored; // written as it is
        // Relative to the case's own root folder.
        QStringList files;
        QStringList folders;
        // Relative to the case's root folder, like the files and folders, and not to the project
        // folder.
        QString expected;
        bool relinked;
    } cases[] = {
        // The file is Songs/Song/Song.qovp: "../../x.wav" is x.wav beside "Songs".
        {"dots outside the folder, file there", QStringLiteral("../../x.wav"), {"x.wav"}, {},
            "x.wav", false},
        {"dots outside the folder, file gone", QStringLiteral("../../x.wav"),
            {"Songs/Song/Samples/x.wav"}, {}, "Songs/Song/Samples/x.wav", true},
        {"dots inside the folder", QStringLiteral("./Samples/../Samples/Record/y.wav"),
            {"Songs/Song/Samples/Record/y.wav"}, {}, "Songs/Song/Samples/Record/y.wav", false},
        {"a folder", QString(), {"Songs/Song/Samples/take.wav"}, {"Elsewhere/take.wav"},
            "Songs/Song/Samples/take.wav", true},
        {"a device node", QStringLiteral("/dev/null"), {"Songs/Song/Samples/null"}, {},
            "Songs/Song/Samples/null", true},
        {"a pipe", fifo, {"Songs/Song/Samples/pipe.wav"}, {}, "Songs/Song/Samples/pipe.wav", true},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        startWith(500, false);
        const QString root = inHome(QStringLiteral("case%1").arg(row));
        const auto under = [&](const QString &relative) { return QDir(root).filePath(relative); };
        makeProjectFolder(under("Songs"), "Song");
        for (const QString &relative : c.files)
            ASSERT_TRUE(qovtest::writeFile(under(relative), "RIFF"));
        for (const QString &relative : c.folders)
            ASSERT_TRUE(QDir().mkpath(under(relative)));
        // An empty stored path stands for the row's first folder. Its absolute path depends on the
        // root, which is not known when the table is written.
        const QString stored = c.stored.isEmpty() ? under(c.folders.first()) : c.stored;
        const QString file = under("Songs/Song/Song.qovp");
        ASSERT_TRUE(writeProjectWithRawPaths(file, projectWithAudio({stored})));

        ASSERT_TRUE(io()->loadProject(file));
        const QStringList paths = liveAudioPaths();
        ASSERT_EQ(paths.size(), 1);
        EXPECT_EQ(paths.first(), under(c.expected));
        // Checked apart from the comparison, so that a path with ".." left in it fails with a
        // clear reason.
        EXPECT_FALSE(paths.first().split(QLatin1Char('/')).contains(QLatin1String("..")));
        // The mark is set later, so it is waited for. Rows without a relink make no statement
        // about it.
        if (c.relinked) {
            EXPECT_TRUE(
                qovtest::waitUntil([] { return RIRUndoStack::instance()->isExtraDirty(); }));
        }
    }
}

// Bytes from the plug-in have no folder: a relative audio path in them must not come to name
// a file of the studio's working folder.
TEST_F(OpenCloseTest, PluginBytesNeverReachTheWorkingFolder)
{
    // The working folder is one level below the home folder, so "decoy.wav" names a file inside it
    // and "../up.wav" the one placed beside it.
    const QString cwd = inHome("cwd");
    ASSERT_TRUE(qovtest::writeFile(QDir(cwd).filePath("decoy.wav"), "RIFF"));
    ASSERT_TRUE(qovtest::writeFile(inHome("up.wav"), "RIFF"));
    // Must stay in force until the end of the test: QFileInfo resolves relative paths against the
    // current folder, in the session as well as in the checks below.
    const ScopedCurrentFolder inCwd(cwd);
    for (const QString &stored : {QStringLiteral("decoy.wav"), QStringLiteral("../up.wav")}) {
        SCOPED_TRACE(stored.toStdString());
        startWith(500, false);
        QByteArray bytes;
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        // Composed directly and not through projectBytes, because the error matters: if composing
        // failed, the test would say nothing about the paths.
        ProjectFileIO::composeProject(projectWithAudio({stored}), bytes, QString(), &error);
        ASSERT_EQ(error, ProjectFileIO::NoError);
        ASSERT_TRUE(io()->loadPluginProject(bytes));
        const QStringList paths = liveAudioPaths();
        ASSERT_EQ(paths.size(), 1);
        const QFileInfo named(paths.first());
        // The path may take any form as long as it does not lead to one of the two files.
        // Comparing as QFileInfo also catches a path that is still relative, since it resolves
        // here as it would in the studio.
        EXPECT_FALSE(named.isFile()
            && (named == QFileInfo(QDir(cwd).filePath("decoy.wav"))
                || named == QFileInfo(inHome("up.wav"))))
            << qPrintable(paths.first());
    }
}

} // namespace
