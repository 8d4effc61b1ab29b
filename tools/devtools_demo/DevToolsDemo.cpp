/*
 * Opens the developer test windows one after another, grabs each as a pixmap and records where its
 * parts are. run installs the developer tools and then calls the grab functions in a fixed order;
 * they fill m_layout and m_grabs, which outlive the windows, and toJson and describe turn a layout
 * into output. A window or part that is looked up and not found is noted or left empty, and the
 * run goes on with the next. The rap step puts its own track and pattern into the studio's piano
 * state, and the destructor takes them out again.
 */
#include "DevToolsDemo.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Test/Unit/DeveloperTools.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "Test/Unit/TestUnitDialog.h"
#include "Test/Unit/Units/DragableTextEdit/RapTestDragEdit.h"
#include "Test/Unit/Units/Drawing/TestBlurImageForm.h"
#include "Test/Unit/Units/Drawing/TestCollapsibleFlowLayoutForm.h"
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectCanvasWidget.h"
#include "Test/Unit/Units/Drawing/TestCustomRoundedRectWidget.h"
#include "Test/Unit/Units/Global/FPSWidget.h"
#include "Test/Unit/Units/Global/TestGlobalDialog.h"
#include "Test/Unit/Units/Global/TestGlobalUnit.h"
#include "Test/Unit/Units/ProjectSpy/ProjectSpyMainWidget.h"
#include "Test/Unit/Units/RapTest/RapTestInfoPanel.h"
#include "Test/Unit/Units/RapTest/RapTestManager.h"
#include "support/DemoMain.h"
#include "support/StandinSignIn.h"

namespace {

using qovtest::rectJson;
using qovtest::rectsJson;
using qovtest::windowRect;

constexpr int kProjectTicks = 1920 * 8;
// Long enough for the notes of grabRap: three of 480 end at 1440, inside these 3840.
constexpr int kPatternDur = 1920 * 2;
const char *const kLyrics[] = {"la", "ma", "ni"};

QRectF frameOf(const QWidget *window)
{
    // Places are relative to the window itself, so the frame starts at 0,0 wherever the window
    // stands; size() leaves out the title bar.
    return QRectF(QPointF(0, 0), QSizeF(window->size()));
}

// Shows the window at the top left of the screen and lets it settle.
void showTopLeft(QWidget *window)
{
    window->move(0, 0);
    window->show();
    window->raise();
    qovtest::settleDemo();
}

// Closes a window that deletes itself, and runs the deletion.
void closeWindow(QWidget *window)
{
    // Callers pass a QPointer, which has turned null if the window is already gone.
    if (!window)
        return;
    window->close();
    qovtest::settleDemo();
}

// A window that deletes itself on close: shown, its frame kept, grabbed and closed.
QPixmap grabAndClose(QWidget *window, QRectF &frame)
{
    QPointer<QWidget> guard = window;
    // Nothing else here owns the window, so this attribute is what frees it on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    showTopLeft(window);
    // Read after showing, when the window has its final size.
    frame = frameOf(window);
    const QPixmap grab = window->grab();
    closeWindow(guard);
    return grab;
}

// Null when there is no studio widget, no edit model or no piano state yet, so callers must check
// the result.
SingPatternEditState *studioPianoState()
{
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    RIRPatternEditModel *model = studio ? studio->assembler()->patternEditModel() : nullptr;
    return model ? model->pianoState() : nullptr;
}

} // namespace

DevToolsDemo::DevToolsDemo() = default;

DevToolsDemo::~DevToolsDemo()
{
    // Members are released after this body has run, so the studio lets go of the track and pattern
    // while both are still held.
    if (SingPatternEditState *state = studioPianoState())
        state->setCurrPattern(nullptr, nullptr);
}

void DevToolsDemo::run()
{
    qovtest::setGuides(qovtest::Guides::Confirmed);
    DeveloperTools::install();
    grabDialog();
    grabGlobal();
    grabInspector();
    grabRap();
    grabDrawing();
}

void DevToolsDemo::grabDialog()
{
    TestManager::instance()->showUnitTestDialog();
    // Guarded, because the dialog belongs to the test manager and can be deleted there.
    QPointer<TestUnitDialog> dialog = TestManager::instance()->unitTestDialog();
    if (!dialog) {
        note(QStringLiteral("the test manager opened no test dialog"));
        return;
    }
    showTopLeft(dialog);
    m_layout.dialog = frameOf(dialog);
    m_layout.dialogTitle = dialog->windowTitle();
    m_layout.filterEdit = windowRect(dialog->filterEdit(), dialog);
    m_layout.listWidget = windowRect(dialog->listWidget(), dialog);
    m_layout.rowCount = dialog->listWidget()->count();
    // Takes what there is up to three: a list of two rows gives two texts, an empty one none.
    for (int row = 0; row < std::min(3, m_layout.rowCount); ++row)
        m_layout.firstRows.append(dialog->listWidget()->item(row)->text());
    m_grabs.dialog = dialog->grab();
    // Dismissed through the manager that opened it, not with closeWindow.
    TestManager::instance()->dismissUnitTestDialog();
    qovtest::settleDemo();
}

void DevToolsDemo::grabGlobal()
{
    TestConfigs *configs = TestManager::instance()->configs();
    // One toggle off, so the grab shows both states.
    configs->setShowBack(false);
    double now = 100;
    // The clock reads the local variable now by reference, so it has to be taken out again before
    // this function returns.
    AnimationManager::setTimeSource([&now] { return now; });
    // Opened by its unit, so the grab has the size the developer meets.
    TestGlobalUnit unit;
    unit.exec();
    QPointer<TestGlobalDialog> dialog = unit.dialog();
    // Both ways out below call this, since the time source and the configs are shared with the
    // rest of the program. The empty function removes the clock set above.
    const auto restore = [configs] {
        AnimationManager::setTimeSource({});
        configs->setShowBack(true);
    };
    if (!dialog) {
        note(QStringLiteral("the global test unit opened no dialog"));
        restore();
        return;
    }
    showTopLeft(dialog);
    // The toggles' colour changes run on this clock; a few steps finish them, and the last
    // one sets the meter's rate.
    for (int i = 0; i < 8; ++i) {
        // The clock moves only here, by 8 / kClockFps in all, so the result does not depend on how
        // fast the machine is.
        now += 1.0 / kClockFps;
        AnimationManager::Tick();
    }
    // Lets events posted by the ticks run before places are read and the window is grabbed.
    QCoreApplication::processEvents();
    if (auto *fps = dialog->findChild<FPSWidget *>())
        m_layout.fps = windowRect(fps, dialog);
    else
        note(QStringLiteral("the global test dialog has no frame-rate meter"));
    // The three lists grow together, so the same index means the same toggle in each.
    for (const ColorToggle *toggle : dialog->findChildren<ColorToggle *>()) {
        m_layout.toggles.append(windowRect(toggle, dialog));
        m_layout.toggleTexts.append(toggle->text());
        m_layout.toggleOn.append(toggle->isChecked());
    }
    m_layout.global = frameOf(dialog);
    m_grabs.global = dialog->grab();
    // The dialog is closed before the clock it ran on is removed.
    closeWindow(dialog);
    restore();
}

void DevToolsDemo::grabInspector()
{
    m_grabs.inspector = grabAndClose(new ProjectSpyMainWidget, m_layout.inspector);
}

void DevToolsDemo::grabRap()
{
    CreateManager *create = CreateManager::instance();
    // The piano state is reached through the main studio widget, so without one studioPianoState
    // would return null.
    if (!create->getMainStudioWidget())
        create->constructMainStudioWidget();
    SingPatternEditState *state = studioPianoState();
    if (!state) {
        note(QStringLiteral("the studio has no piano roll"));
        return;
    }
    // Track and pattern are kept in members because the piano state goes on using them after this
    // function ends.
    m_track = qovtest::makeDemoSingProject(kProjectTicks, QStringLiteral("#B17EF3"));
    m_pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("rap"), 0, kPatternDur, 0, kPatternDur, true,
        QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo()));
    m_track->appendPattern(m_pattern);
    int pos = 0;
    for (const char *lyric : kLyrics) {
        m_pattern->addNote(std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(pos, 480,
            60, QString::fromLatin1(lyric), Syllable(), LanguageNS::Language::ENG, QList<int>(),
            QList<int>(), nullptr, 0)));
        // The notes follow each other without gaps, at 0, 480 and 960.
        pos += 480;
    }
    state->setCurrPattern(m_track, m_pattern);
    // Gives the scene a chance to build its note items before they are asked for below.
    QCoreApplication::processEvents();

    RapTestManager *rap = RapTestManager::instance();
    rap->setBasePitch(m_pattern, 57.5);
    rap->getRapInfo(m_pattern).insert(QStringLiteral("random_seed"), 42);
    SingPatternEditGraphicsScene *scene = state->scene();
    // Only the first two of the three notes are selected. They share tone and pitch offset but
    // differ in slope, 0.5 and -0.5, so the panel meets both an agreed and a mixed value.
    for (int i = 0; i < 2; ++i) {
        // This local hides the method note, which is why the method is called through this->
        // below.
        const std::shared_ptr<SingNote> note = m_pattern->getNoteAt(i);
        // Must be a reference: with a copy the inserts would not reach the note's own info.
        QJsonObject &info = rap->getRapInfo(note);
        info.insert(QStringLiteral("tone"), double(kRapTone));
        info.insert(QStringLiteral("pitchOffset"), 1.5);
        info.insert(QStringLiteral("slope"), i == 0 ? 0.5 : -0.5);
        if (SingNoteGraphicsObject *item = scene ? scene->getNoteItemFor(note) : nullptr)
            item->setSelected(true);
        else
            this->note(QStringLiteral("the piano roll shows no item for note %1").arg(i));
    }

    // Built only when the notes have their values and are selected, so that the panel can show
    // them.
    QPointer<RapTestInfoPanel> panel = new RapTestInfoPanel;
    showTopLeft(panel);
    m_layout.rap = frameOf(panel);
    // A toggle that is missing adds an empty rectangle, which keeps tone n at index n - 1.
    for (int tone = 1; tone <= 4; ++tone) {
        const auto *toggle = panel->findChild<ColorToggle *>(QStringLiteral("toneToggle%1").arg(tone));
        m_layout.toneToggles.append(toggle ? windowRect(toggle, panel) : QRectF());
    }
    if (const auto *label = panel->findChild<QLabel *>(QStringLiteral("infoLabel")))
        m_layout.rapInfo = label->text();
    if (const auto *field = panel->findChild<RapTestDragEdit *>(QStringLiteral("pitchOffsetEdit")))
        m_layout.rapPitchOffset = field->text();
    m_grabs.rap = panel->grab();
    closeWindow(panel);
    // The selection has to last until the panel is grabbed, and is dropped so that it does not
    // stay in the shared scene.
    if (scene)
        scene->clearSelection();
}

void DevToolsDemo::grabDrawing()
{
    // Not done with grabAndClose, because the canvas has to be looked up while the window is still
    // open.
    QPointer<TestCustomRoundedRectWidget> rounded = new TestCustomRoundedRectWidget;
    showTopLeft(rounded);
    m_layout.roundedRect = frameOf(rounded);
    if (auto *canvas = rounded->findChild<TestCustomRoundedRectCanvasWidget *>()) {
        m_layout.roundedCanvas = windowRect(canvas, rounded);
        // Kept as the canvas gives it, without the conversion to window coordinates that the
        // canvas's own rectangle gets.
        m_layout.roundedShape = canvas->baseRect();
    } else {
        note(QStringLiteral("the rounded-rect window has no canvas"));
    }
    m_grabs.roundedRect = rounded->grab();
    closeWindow(rounded);

    m_grabs.flow = grabAndClose(new TestCollapsibleFlowLayoutForm, m_layout.flow);
    m_grabs.blur = grabAndClose(new TestBlurImageForm, m_layout.blur);
}

QJsonObject DevToolsDemo::toJson(const Layout &layout)
{
    QJsonArray toggleOn;
    for (bool on : layout.toggleOn)
        toggleOn.append(on);
    // Every key is written even if a step was left early; its value is then whatever the layout
    // started with.
    return {
        {"dialog", rectJson(layout.dialog)},
        {"filterEdit", rectJson(layout.filterEdit)},
        {"listWidget", rectJson(layout.listWidget)},
        {"dialogTitle", layout.dialogTitle},
        {"rowCount", layout.rowCount},
        {"firstRows", QJsonArray::fromStringList(layout.firstRows)},
        {"global", rectJson(layout.global)},
        {"fps", rectJson(layout.fps)},
        {"toggles", rectsJson(layout.toggles)},
        {"toggleTexts", QJsonArray::fromStringList(layout.toggleTexts)},
        {"toggleOn", toggleOn},
        {"inspector", rectJson(layout.inspector)},
        {"rap", rectJson(layout.rap)},
        {"toneToggles", rectsJson(layout.toneToggles)},
        {"rapInfo", layout.rapInfo},
        {"rapPitchOffset", layout.rapPitchOffset},
        {"roundedRect", rectJson(layout.roundedRect)},
        {"roundedCanvas", rectJson(layout.roundedCanvas)},
        {"roundedShape", rectJson(layout.roundedShape)},
        {"flow", rectJson(layout.flow)},
        {"blur", rectJson(layout.blur)},
    };
}

QString DevToolsDemo::describe() const
{
    QStringList lines;
    lines << QStringLiteral("test dialog %1: %2 rows")
                 .arg(qovtest::rectText(m_layout.dialog))
                 .arg(m_layout.rowCount);
    lines << QStringLiteral("global test dialog %1: %2 toggles, meter at %3")
                 .arg(qovtest::rectText(m_layout.global))
                 .arg(m_layout.toggles.size())
                 .arg(qovtest::rectText(m_layout.fps));
    lines << QStringLiteral("inspector %1").arg(qovtest::rectText(m_layout.inspector));
    // Passing all three texts in one call fills the places in a single pass, so a percent sign
    // with a digit inside the panel's text is not taken for a placeholder.
    lines << QStringLiteral("rap panel %1: %2, pitch offset %3")
                 .arg(qovtest::rectText(m_layout.rap), m_layout.rapInfo, m_layout.rapPitchOffset);
    lines << QStringLiteral("rounded rect %1, canvas %2")
                 .arg(qovtest::rectText(m_layout.roundedRect),
                     qovtest::rectText(m_layout.roundedCanvas));
    lines << QStringLiteral("flow layout %1, blur %2")
                 .arg(qovtest::rectText(m_layout.flow), qovtest::rectText(m_layout.blur));
    return lines.join(QLatin1Char('\n'));
}
