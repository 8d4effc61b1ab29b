/*
 * Builds the whole studio window and checks how its assembler places, reloads and destroys the
 * module models. The tests come in pairs: a RIRAssemblerTest case passes the name of a DISABLED_
 * child to runAlone, and the child holds the checks. The children change singletons such as
 * CreateManager, RIRProjectIO and TimelineGlobalState, whose state would carry over between tests
 * sharing a process. The build and destruction children walk the table from modules(), while the
 * reload child reads the order of events from captured log messages.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/Assemble/Singer/Library/RIRSingerLibModel.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/TrackView/RIRTrackViewModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/RIRTrackConfigModel.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/StudioWindowFixture.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"
#include "support/LogCapture.h"

using studiowindowtest::buildStudio;
using studiowindowtest::runAlone;

namespace {

// A row borrows its model and owns nothing. Both strings are literals, so rows can be copied
// freely, but the model pointer dangles once the window is deleted.
struct Module
{
    const char *name;
    QObject *model;
    // Object name of the container it is a child of; empty for one that is not.
    const char *container;
};

// In the assembler's field order.
QList<Module> modules(const RIRAssembler *assembler)
{
    return {
        {"singer library", assembler->singerLibModel(), "aiPage"},
        {"transport", assembler->topbarModel(), "topBarArea"},
        {"vision bar", assembler->visionbarModel(), "visionBarArea"},
        {"pattern edit", assembler->patternEditModel(), "bottomWidget"},
        {"track view", assembler->trackViewModel(), "topWidget"},
        {"track configuration", assembler->trackConfigModel(), "trackControlWidget"},
        {"pattern toolbar", assembler->patternToolbarModel(), ""},
    };
}

// Matches by substring and returns -1 when no message contains the text, which the order checks in
// the reload test rely on.
int firstIndexOf(const QStringList &messages, const QString &text)
{
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).contains(text))
            return i;
    }
    return -1;
}

// The flag goes onto the prepare model before the window is built, so it is already set during
// construction.
MainStudioWidget *buildQuietStudio()
{
    CreateManager::instance()->prepareModel()->setShouldUseTest(true);
    return buildStudio();
}

} // namespace

TEST(RIRAssemblerTest, ModelsSitOnTheirContainersAndStayTheSame)
{
    // gtest skips DISABLED_ tests in an ordinary run, so the body runs only when asked for by this
    // name. The string must follow any renaming of the child.
    runAlone("RIRAssemblerChild.DISABLED_Build");
}

TEST(RIRAssemblerChild, DISABLED_Build)
{
    // Capturing starts before the build, because the assertion messages looked for below would be
    // logged during construction.
    LogCapture log;
    MainStudioWidget *studio = buildQuietStudio();
    ASSERT_NE(studio, nullptr);
    // The singer library found the arrangement state that the track view made before it.
    EXPECT_FALSE(log.contains(QStringLiteral("!!A_ASSERT failed")))
        << log.messages().filter(QStringLiteral("A_ASSERT")).join('\n').toStdString();
    const RIRAssembler *assembler = studio->assembler();
    ASSERT_NE(assembler, nullptr);
    // As a QObject child of the window, the assembler is deleted along with it.
    EXPECT_EQ(assembler->parent(), studio);
    EXPECT_NE(TrackViewState::aliveObjectIfAny(), nullptr);

    const QList<Module> before = modules(assembler);
    for (const Module &module : before) {
        SCOPED_TRACE(module.name);
        ASSERT_NE(module.model, nullptr);
        // An empty name has the terminating zero as its first character, so the pattern toolbar's
        // row skips the parent check.
        if (*module.container) {
            auto *container = studio->findChild<QWidget *>(QLatin1String(module.container));
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(module.model->parent(), container);
        }
    }

    // Switches projects twice in a row; comparing pointers afterwards shows whether a model was
    // rebuilt instead of reused.
    RIRProjectIO::instance()->initNewProject();
    RIRProjectIO::instance()->initNewProject();
    const QList<Module> after = modules(assembler);
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after.at(i).model, before.at(i).model) << before.at(i).name;
}

TEST(RIRAssemblerTest, ReloadRunsInOrderAndPutsTheCaretBackAtTheStart)
{
    runAlone("RIRAssemblerChild.DISABLED_Reload");
}

TEST(RIRAssemblerChild, DISABLED_Reload)
{
    MainStudioWidget *studio = buildQuietStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    RIRAssembler *assembler = studio->assembler();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    ASSERT_NE(global, nullptr);
    Project *project = Project::instance();
    ASSERT_GT(project->tempoCount(), 0);

    // Observed in one ordered log: the transport logs its tempo, the editors' states and the
    // global caret announce themselves here.
    QObject marks;
    // Passing marks as the context ends these connections when it goes out of scope.
    QObject::connect(assembler->patternEditModel()->singPatternEditModel()->state(),
        &SingPatternEditState::reloadModuleAsked, &marks,
        [] { QOV_LOG_INFO << "mark: sing editor reload"; });
    QObject::connect(assembler->trackViewModel()->state(), &TrackViewState::reloadModuleAsked,
        &marks, [] { QOV_LOG_INFO << "mark: arrangement reload"; });
    QObject::connect(global, &TimelineGlobalState::caretChanged, &marks,
        [] { QOV_LOG_INFO << "mark: caret reset"; });

    // Moves the caret off the start and selects a tempo, so that the reload has something to
    // reset. Without the assertion below, the later check for no selection could pass without
    // proving anything.
    global->setCaret(0, 1920);
    global->setSelectedTempoIndex({0}, project);
    ASSERT_TRUE(global->haveTempoSelection());

    // Capture begins only after the caret was moved, as a mark logged by setCaret itself would be
    // found first and spoil the order.
    LogCapture log;
    assembler->reloadModules();
    const QStringList messages = log.messages();
    const int transport = firstIndexOf(messages, QStringLiteral("bpm:"));
    const int sing = firstIndexOf(messages, QStringLiteral("mark: sing editor reload"));
    const int arrangement = firstIndexOf(messages, QStringLiteral("mark: arrangement reload"));
    const int caret = firstIndexOf(messages, QStringLiteral("mark: caret reset"));
    // This check anchors the chain. With indexes 2, 5, 6 and 9 all four pass; a missing later mark
    // gives -1 and fails against its predecessor. Were the transport line missing, a sing mark at
    // 0 would still beat -1, so only this line would catch it.
    EXPECT_GE(transport, 0);
    EXPECT_GT(sing, transport);
    EXPECT_GT(arrangement, sing);
    EXPECT_GT(caret, arrangement);
    EXPECT_EQ(global->caretTrack(), 0);
    EXPECT_EQ(global->caretTick(), 0);
    EXPECT_FALSE(global->haveTempoSelection());

    // A caret already at the start is left alone.
    log.clear();
    // The log was emptied first, otherwise the caret mark of the first reload would still be
    // found.
    assembler->reloadModules();
    EXPECT_EQ(firstIndexOf(log.messages(), QStringLiteral("mark: caret reset")), -1);
}

TEST(RIRAssemblerTest, ModelsGoInFieldOrderWhileTheWindowIsWhole)
{
    runAlone("RIRAssemblerChild.DISABLED_Destruction");
}

TEST(RIRAssemblerChild, DISABLED_Destruction)
{
    MainStudioWidget *studio = buildQuietStudio();
    ASSERT_NE(studio, nullptr);
    RIRProjectIO::instance()->initNewProject();
    const QStringList containers
        = {QStringLiteral("aiPage"), QStringLiteral("topBarArea"), QStringLiteral("visionBarArea"),
            QStringLiteral("bottomWidget"), QStringLiteral("topWidget"),
            QStringLiteral("trackControlWidget"), QStringLiteral("toolsWidget")};
    // watched, hadLayout and containers are parallel lists, so one index means the same widget in
    // all three.
    QList<QPointer<QWidget>> watched;
    QList<bool> hadLayout;
    for (const QString &name : containers) {
        QWidget *container = studio->findChild<QWidget *>(name);
        ASSERT_NE(container, nullptr) << name.toStdString();
        watched << container;
        // Remembers which containers had a layout to begin with, so one that never had any is not
        // reported as broken.
        hadLayout << (container->layout() != nullptr);
    }

    QStringList gone;
    QStringList brokenWindow;
    for (const Module &module : modules(studio->assembler())) {
        const QString name = QString::fromLatin1(module.name);
        // The signal comes from the QObject destructor, when the model's own class part is already
        // gone, so the lambda uses only a copied name and never the model. The lists are captured
        // by reference and outlive the window, which is deleted in this same scope.
        QObject::connect(module.model, &QObject::destroyed, [&, name] {
            gone << name;
            for (int i = 0; i < watched.size(); ++i) {
                // Had a model been left for its container to delete as a child, the container's
                // destructor would already be running, with the QPointer cleared and the layout
                // deleted, and this condition would record it.
                if (!watched.at(i) || (hadLayout.at(i) && !watched.at(i)->layout()))
                    brokenWindow << name + QStringLiteral(" after ") + containers.at(i);
            }
        });
    }
    delete studio;
    // Comparing whole lists also catches a model that is missing or destroyed out of turn.
    EXPECT_EQ(gone,
        QStringList({"singer library", "transport", "vision bar", "pattern edit", "track view",
            "track configuration", "pattern toolbar"}));
    EXPECT_TRUE(brokenWindow.isEmpty()) << brokenWindow.join('\n').toStdString();
    EXPECT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
}
