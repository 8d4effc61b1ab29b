#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>

#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"
#include "Feature/Create/Assemble/VisionBar/RIRVisionBarArea.h"
#include "Feature/Create/RIRAsembleElementModel.h"

class Notification;
class QPushButton;
class QWidget;

// The vision bar's module: the singer-library, track-panel and mixer toggles, the project's
// name with its save hint, and the whole-song overview. The toggles only report clicks; the
// studio window opens and closes the panels. GUI thread only.
class RIRVisionbarModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // The bar goes into the container's layout; a null container or one without a layout
    // leaves the model without a bar, and every operation then does nothing.
    explicit RIRVisionbarModel(QWidget *container);
    ~RIRVisionbarModel() override;

    // After a project load; always true.
    bool reloadModule();
    // Null without a bar.
    RIRGlobalVisionModel *globalVisionModel() const { return m_globalVisionModel; }
    RIRVisionBarArea *area() const { return m_area; }

    // Shows the open project's name and its save hint.
    void updateProjectLabels();
    // The save hint for a project file path.
    QString getLastSaveTimeHintStr(const QString &filePath) const;

    // Without emitting a click.
    void setSingerLibPanelCtrlChecked(bool checked);
    // False without a bar.
    bool isTrackConfigPanelCtrlChecked() const;
    // As if the user clicked it: the checked state flips and the click is reported.
    void clickTrackConfigPanelCtrl();
    // Null without a bar.
    QPushButton *getMixerButton() const;
    // Hands the project duration to the overview.
    void updateDuration();

    // The clock the save hint compares the file's date with; an empty function restores the
    // system clock.
    static void setCurrentDateTimeForTests(std::function<QDateTime()> clock);

signals:
    // The toggle's checked state after the click.
    void singerLibPanelCtrlClicked(bool checked);
    void trackConfigPanelCtrlClicked(bool checked);

private:
    void onShowTrackConfigPanelNotification(const Notification &notification);

    // Both live in the container's widget tree, which may go first.
    QPointer<RIRVisionBarArea> m_area;
    QPointer<RIRGlobalVisionModel> m_globalVisionModel;
};
