#pragma once

#include <QColor>
#include <QJsonObject>
#include <QRectF>
#include <QtGlobal>

class MakeSingerSaveDialog;
class RecipeWidget;
class SingerLibDemo;
class TrackConfigPanel;
class VoiceSeedListWidget;

// The voice-mix editor in the demo's studio window: track 0 ("Demo Mix" of seeds 1001 and
// 1002 on router 7, which offers 1006 too) shown in the track panel, and a third seed added
// by a double click on its row of the seed list, as a user adds one. GUI thread only; after
// SingerLibDemo::show().
namespace makegrabs {

// The mask style of a seed row whose seed is in the mix: #23252A at alpha 0xB3.
inline const QColor kMaskColour(0x23, 0x25, 0x2A);
constexpr double kMaskAlpha = 0xB3 / 255.0;

struct Layout
{
    QRectF editor; // the recipe editor, window coordinates
    QRectF seedList; // the voice-seed list, window coordinates
    int editorSeeds = 0; // seeds the editor's strip shows
    QRectF maskedRow; // the first row whose seed is in the mix, seed-list coordinates
    QRectF openRow; // the first row whose seed is not, seed-list coordinates
    bool maskedRowMasked = false;
    bool openRowMasked = true;
};

TrackConfigPanel *panel(const SingerLibDemo &demo);
RecipeWidget *editor(const SingerLibDemo &demo);
VoiceSeedListWidget *seedList(const SingerLibDemo &demo);

// Opens the track panel on track 0; notes what did not work.
void showEditor(SingerLibDemo &demo);
// Double-clicks the first row of the seed list whose seed is not in the mix; the seed's
// code, 0 (noted) when no seed was added.
qint64 addSeedByDoubleClick(SingerLibDemo &demo);
// Closes the track panel again when showEditor opened it, so that the window is as the pane's
// own grabs expect it.
void hideEditor(SingerLibDemo &demo);
// Read from the live widgets.
Layout layout(const SingerLibDemo &demo);
QJsonObject toJson(const Layout &layout);
// The save-as dialog of the shown mix, opened through the editor and prefilled from the mix;
// null (noted) when it did not open. The editor deletes it once it is accepted or rejected.
MakeSingerSaveDialog *openSaveAsDialog(SingerLibDemo &demo);

} // namespace makegrabs
