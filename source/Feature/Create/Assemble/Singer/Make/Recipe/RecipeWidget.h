#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Feature/Create/UndoStack/SingerMixCommands.h"

class AnimationScrollArea;
class MakeSingerSaveDialog;
class QFrame;
class QGraphicsBlurEffect;
class QLabel;
class QPushButton;
class QUndoCommand;
class RecipeClickToEditWidget;
class RecipeHScrollBar;
class RecipeLeftWidget;
class RecipeSeedsContentWidget;
class SingTrack;
class TrackViewState;

// The voice-mix editor of the selected sing track in the track configuration panel: the
// mix's name, the seed strip with the left column over its start, and save and save-as into
// the voice-mix library. Its parts only ask for changes; each request becomes one step on
// the studio's undo stack, whose commands end by announcing the track's singer change, to
// which the panel answers by loading the track again. GUI thread only.
class RecipeWidget : public QWidget
{
    Q_OBJECT

public:
    // The library refuses more saved mixes than this.
    static constexpr int kMaxSavedMixes = 20;

    explicit RecipeWidget(QWidget *parent = nullptr);
    ~RecipeWidget() override;

    // The frame and title bar take the track's colour.
    void syncTrackInfo(const QColor &color);
    // Loads the track's mix; nothing happens unless both are set.
    void syncSingerMixInfo(std::shared_ptr<SingTrack> track, TrackViewState *state);
    // Hand the mix's composition to the seed area after a command changed it.
    void updateComposition();
    void addComposition();
    void deleteComposition();
    // Name, "*" mark and buttons from the mix's state.
    void syncInfoState();
    void updateSingerMixBasicInfo();
    // Scrolls the strip 7 px while a seed is dragged near the left (true) or right edge.
    void seedDragMoveOnLeft(bool onLeft);
    // The hint on the avatar that a singer dropped on the panel becomes the track's voice.
    void setSingerDragForAvatar(bool show);
    void updateSeedImage(long long seedCode);
    // The left column usable by whether the mix has seeds; without seeds also the avatar
    // usable, blank-mix mode as given, save-as hidden and save disabled.
    void handleRecipeEmptyOrNot(bool notEmpty, bool blank);

    std::shared_ptr<SingTrack> singTrack() const { return m_track; }
    TrackViewState *trackState() const;
    RecipeSeedsContentWidget *seedsContent() const { return m_seeds; }
    RecipeLeftWidget *leftWidget() const { return m_left; }
    RecipeClickToEditWidget *nameWidget() const { return m_name; }
    AnimationScrollArea *scrollArea() const { return m_scrollArea; }
    RecipeHScrollBar *hScrollBar() const { return m_hScrollBar; }
    QLabel *blurLabel() const { return m_blurLabel; }
    // The open dialogs; null while none is open.
    MakeSingerSaveDialog *saveDialog() const;
    MakeSingerSaveDialog *saveAsDialog() const;

public Q_SLOTS:
    void handleVoiceSeedsDblClk(long long seedCode, long long routerId);
    void onSaveClicked();
    void onSaveAsClicked();
    void handleSaveDialogAccepted();
    void handleSaveDialogRejected();
    void handleSaveAsDialogAccepted();
    void handleSaveAsDialogRejected();

Q_SIGNALS:
    void recipeSeedsRemoved(QList<long long> seedCodesList);
    void recipeSeedsAdded(QList<long long> seedCodesList);
    void canSelectMod(bool can);
    void seedDragging(bool isDragging);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildForm();
    void connectParts();
    void giveAvatarSource();
    // The custom bar shows exactly while the native one does, checked 20 ms later when the
    // layout has settled.
    void resyncScrollBarLater();
    void resyncScrollBar();
    void placeScrollBar();
    void refreshBlur(int scrollValue);
    void updateBlurRadius();
    void handleSelectedSeedsUpdated();

    // The mix's flag info, and the one an edit moves it to.
    SingerMixFlagInfo currentFlags() const;
    SingerMixFlagInfo changedFlags() const;
    // One user action, one undo step: builds the children into a parent and pushes it.
    void pushStep(const std::function<void(QUndoCommand *parent)> &build);
    void requestAvatar(int id);
    void requestName(const QString &text);

    // Opens a dialog prefilled from the mix; null when none was opened.
    MakeSingerSaveDialog *openSaveDialog(const QStringList &tags);
    // Gives the mix the dialog's name and avatar, stores it as a new library entry and makes
    // the track's mix that entry.
    void acceptDialog(QPointer<MakeSingerSaveDialog> &dialog);
    void dropDialog(QPointer<MakeSingerSaveDialog> &dialog);
    bool libraryFull() const;
    void afterSave();

    QWidget *m_mainWid = nullptr;
    QLabel *m_changedLabel = nullptr;
    RecipeClickToEditWidget *m_name = nullptr;
    QPushButton *m_saveAsBtn = nullptr;
    QPushButton *m_saveBtn = nullptr;
    AnimationScrollArea *m_scrollArea = nullptr;
    RecipeSeedsContentWidget *m_seeds = nullptr;
    RecipeLeftWidget *m_left = nullptr;
    QLabel *m_blurLabel = nullptr;
    QGraphicsBlurEffect *m_blur = nullptr;
    RecipeHScrollBar *m_hScrollBar = nullptr;

    std::shared_ptr<SingTrack> m_track;
    QPointer<TrackViewState> m_state;
    double m_lastRatio = 0.0;
    // A grab asked for while hidden waits for the show: grabbing styles the whole seed area.
    bool m_blurPending = false;
    bool m_scrollToEnd = false;
    QPointer<MakeSingerSaveDialog> m_saveDialog;
    QPointer<MakeSingerSaveDialog> m_saveAsDialog;
};
