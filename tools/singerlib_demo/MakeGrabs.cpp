/*
 * Drives the voice-mix editor of the demo's studio window and saves pictures of the seed list, the
 * editor and the save dialog, with layout JSON beside the first two. The helpers find their
 * widgets in the live window on each call and report trouble through the demo's notes instead of
 * stopping. addMakeGrabs() runs them in a fixed order: open the panel, grab the list, add a seed,
 * grab the editor, grab the save dialog, close the panel. One file-level flag links showEditor()
 * to hideEditor().
 */
#include "MakeGrabs.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListItemWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/Assemble/TrackConfig/TrackConfigPanel.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "SingerLibDemo.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"

namespace makegrabs {

namespace {

// Searches the whole subtree of the list, so rows nested in inner containers are found too. A null
// list gives no rows.
QList<VoiceSeedListItemWidget *> rows(const VoiceSeedListWidget *list)
{
    return list ? list->findChildren<VoiceSeedListItemWidget *>()
                : QList<VoiceSeedListItemWidget *>();
}

// mapTo() needs the second widget to be a parent, direct or not, of the first. A null on either
// side gives a null rectangle.
QRectF rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor ? QRectF(QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size()))
                              : QRectF();
}

// Whether showEditor opened the panel, which hideEditor then closes.
bool s_openedPanel = false;

} // namespace

TrackConfigPanel *panel(const SingerLibDemo &demo)
{
    QWidget *window = demo.window();
    return window ? window->findChild<TrackConfigPanel *>() : nullptr;
}

// Found by object name below the track panel; null while there is no window, no panel or no such
// child.
RecipeWidget *editor(const SingerLibDemo &demo)
{
    TrackConfigPanel *p = panel(demo);
    return p ? p->findChild<RecipeWidget *>(QStringLiteral("recipeWidget")) : nullptr;
}

VoiceSeedListWidget *seedList(const SingerLibDemo &demo)
{
    TrackConfigPanel *p = panel(demo);
    return p ? p->findChild<VoiceSeedListWidget *>(QStringLiteral("voiceSeedsWid")) : nullptr;
}

// Needs a sing track at index 0, a living track view state, the studio and its panel; if one is
// missing, it leaves a note and changes nothing.
void showEditor(SingerLibDemo &demo)
{
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    TrackConfigPanel *trackPanel = panel(demo);
    if (!demo.singTrack(0) || !state || !demo.studio() || !trackPanel) {
        demo.note(QStringLiteral("no sing track or track panel to show the editor in"));
        return;
    }
    // Has to be read before the panel is switched on, since afterwards it would look the same
    // whether it had been open or not.
    s_openedPanel = !trackPanel->isVisible();
    demo.studio()->toggleTrackConfigPanelVisibility(true);
    state->setSelectedTrackIDs({0});
    demo.settle();
    const RecipeWidget *recipe = editor(demo);
    const VoiceSeedListWidget *list = seedList(demo);
    // Existing is not enough here: both widgets must also be visible, or the grabs would not show
    // what a user sees.
    if (!recipe || !list || !recipe->isVisible() || !list->isVisible())
        demo.note(QStringLiteral("the track panel shows no voice-mix editor"));
}

qint64 addSeedByDoubleClick(SingerLibDemo &demo)
{
    const std::shared_ptr<SingTrack> track = demo.singTrack(0);
    // The seeds in the mix before the click; rows with these codes are skipped, so the first row
    // left is a seed that can be added.
    const QList<long long> inMix
        = track ? track->singer().getComposition().keys() : QList<long long>();
    for (VoiceSeedListItemWidget *row : rows(seedList(demo))) {
        if (inMix.contains(row->getSeedCode()))
            continue;
        // Copied before the click, so nothing below has to touch the row again after the list has
        // handled its events.
        const qint64 code = row->getSeedCode();
        QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        demo.settle();
        // Success is judged by the track's composition, not by what the list displays.
        if (track->singer().getComposition().contains(code))
            return code;
        demo.note(QStringLiteral("a double click on the row of seed %1 added nothing").arg(code));
        // Gives up after the first candidate; later open rows are not tried.
        return 0;
    }
    demo.note(QStringLiteral("the seed list offers no seed outside the mix"));
    return 0;
}

void hideEditor(SingerLibDemo &demo)
{
    if (s_openedPanel && demo.studio())
        demo.studio()->toggleTrackConfigPanelVisibility(false);
    // Cleared so that a second call without showEditor() in between leaves the panel alone.
    s_openedPanel = false;
    demo.settle();
}

Layout layout(const SingerLibDemo &demo)
{
    Layout result;
    const RecipeWidget *recipe = editor(demo);
    const VoiceSeedListWidget *list = seedList(demo);
    const std::shared_ptr<SingTrack> track = demo.singTrack(0);
    // Without the editor, the list or the track, the result keeps its defaults, null rectangles
    // and zero seeds.
    if (!recipe || !list || !track)
        return result;
    result.editor = qovtest::windowRect(recipe, demo.window());
    result.seedList = qovtest::windowRect(list, demo.window());
    result.editorSeeds = recipe->seedsContent()->getRecipeSeedsCount();
    const QList<long long> inMix = track->singer().getComposition().keys();
    bool maskedFound = false;
    bool openFound = false;
    // Keeps the first row of each kind. With 1001 and 1002 in the mix and rows 1001, 1002, 1006,
    // maskedRow is that of 1001 and openRow that of 1006. Once every row is in the mix, openRow
    // stays null and openRowMasked keeps its default, true.
    for (const VoiceSeedListItemWidget *row : rows(list)) {
        const bool mixed = inMix.contains(row->getSeedCode());
        if (mixed && !maskedFound) {
            result.maskedRow = rectIn(row, list);
            // Which kind a row is comes from the track, while the mask state comes from the
            // widget, so a row that disagrees with the mix shows up in the result.
            result.maskedRowMasked = row->isMaskOn();
            maskedFound = true;
        } else if (!mixed && !openFound) {
            result.openRow = rectIn(row, list);
            result.openRowMasked = row->isMaskOn();
            openFound = true;
        }
    }
    return result;
}

QJsonObject toJson(const Layout &layout)
{
    return QJsonObject {{"editor", qovtest::rectJson(layout.editor)},
        {"seedList", qovtest::rectJson(layout.seedList)}, {"editorSeeds", layout.editorSeeds},
        {"maskedRow", qovtest::rectJson(layout.maskedRow)},
        {"openRow", qovtest::rectJson(layout.openRow)}, {"maskedRowMasked", layout.maskedRowMasked},
        {"openRowMasked", layout.openRowMasked}};
}

MakeSingerSaveDialog *openSaveAsDialog(SingerLibDemo &demo)
{
    RecipeWidget *recipe = editor(demo);
    if (!recipe) {
        demo.note(QStringLiteral("no editor to save from"));
        return nullptr;
    }
    // Runs the editor's own save-as handler directly, without a button click, and then asks the
    // editor for the dialog it made.
    recipe->onSaveAsClicked();
    MakeSingerSaveDialog *dialog = recipe->saveAsDialog();
    if (!dialog) {
        demo.note(QStringLiteral("save as opened no dialog"));
        return nullptr;
    }
    // A dialog that is not exposed in time is noted but still returned, so the caller must close
    // it either way.
    if (!QTest::qWaitForWindowExposed(dialog))
        demo.note(QStringLiteral("the save dialog was not exposed"));
    demo.settle();
    return dialog;
}

} // namespace makegrabs

void addMakeGrabs(SingerLibDemo &demo, const QDir &folder, QStringList &lines)
{
    makegrabs::showEditor(demo);
    RecipeWidget *recipe = makegrabs::editor(demo);
    VoiceSeedListWidget *list = makegrabs::seedList(demo);
    if (!recipe || !list)
        return;
    // The list while one of its seeds is still outside the mix: masked and open rows.
    const makegrabs::Layout listLayout = makegrabs::layout(demo);
    const QString listPath = folder.filePath(QStringLiteral("seedlist.png"));
    if (qovtest::saveWindowGrab(list, listPath))
        qovtest::saveLayoutJson(listPath, makegrabs::toJson(listLayout));
    lines.append(
        QStringLiteral("seed list %1: masked row %2, open row %3")
            .arg(qovtest::rectText(listLayout.seedList), qovtest::rectText(listLayout.maskedRow),
                qovtest::rectText(listLayout.openRow)));

    // Comes after the list grab, which needs an open row. On failure this is 0, and the editor is
    // grabbed and described all the same.
    const qint64 added = makegrabs::addSeedByDoubleClick(demo);
    const makegrabs::Layout editorLayout = makegrabs::layout(demo);
    const QString editorPath = folder.filePath(QStringLiteral("editor.png"));
    if (qovtest::saveWindowGrab(recipe, editorPath))
        qovtest::saveLayoutJson(editorPath, makegrabs::toJson(editorLayout));
    lines.append(QStringLiteral("editor %1: %2 seeds after adding seed %3")
                     .arg(qovtest::rectText(editorLayout.editor))
                     .arg(editorLayout.editorSeeds)
                     .arg(added));

    // Held in a QPointer because the editor deletes the dialog after it closes; the pointer then
    // turns null instead of dangling.
    QPointer<MakeSingerSaveDialog> dialog = makegrabs::openSaveAsDialog(demo);
    if (dialog) {
        qovtest::saveWindowGrab(dialog, folder.filePath(QStringLiteral("savedialog.png")));
        lines.append(QStringLiteral("save dialog %1x%2: name \"%3\", %4 tags")
                         .arg(dialog->width())
                         .arg(dialog->height())
                         .arg(dialog->getSingerName())
                         .arg(dialog->getSingerTags().size()));
        // Rejecting closes the dialog without accepting it, and settle() then delivers the pending
        // deletion before the panel is hidden.
        dialog->reject();
        demo.settle();
    }
    makegrabs::hideEditor(demo);
}
