#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class AnimationScrollArea;
class QLabel;
class QVBoxLayout;
class VoiceSeedFoldControl;
class VoiceSeedListItemWidget;
class VoiceSeedToolButton;
class VoiceSeedVScrollBar;

// The voice seeds one singer router offers, below the voice-mix editor: a row per seed that
// the router lists and that is shown and mixable, in the router's order. Rows drag their seed
// into the mix or report a double click; seeds in the mix are masked. The title names the
// router and offers the others; the fold control hides the rows. GUI thread only.
class VoiceSeedListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceSeedListWidget(QWidget *parent = nullptr);
    ~VoiceSeedListWidget() override;

    // Lists routerId's seeds (a negative id: the first registered router). Rows are rebuilt
    // only for another router or when forced; masks survive the rebuild.
    void syncSingerMixInfo(long long routerId, bool force);
    void removeAllVoiceSeeds();
    void loadVoiceSeeds();
    void setCanSelectMod(bool canSelect);
    bool getCanSelectMod() const;
    // True while the rows are shown.
    bool isFold() const;
    void updateSeedImage(long long seedCode);

    long long routerId() const { return m_routerId; }
    // How often the rows were rebuilt (or emptied for want of routers).
    int syncCount() const { return m_syncCount; }
    // The code updateSeedImage was last asked for; 0 before the first.
    long long lastUpdatedSeedCode() const { return m_lastUpdatedSeedCode; }
    // The rows in order.
    QList<VoiceSeedListItemWidget *> items() const;
    VoiceSeedListItemWidget *itemOf(long long seedCode) const;
    // The codes of the masked rows, in row order.
    QList<long long> inMixSeeds() const;
    VoiceSeedVScrollBar *overlayBar() const { return m_overlayBar; }

public Q_SLOTS:
    // Mask or unmask the rows of those seeds.
    void handleRecipeSeedsRemoved(QList<long long> seedCodes);
    void handleRecipeSeedsAdded(QList<long long> seedCodes);
    // Opens the menu of the other routers.
    void handleModSelectBtnPressed();

Q_SIGNALS:
    void voiceSeedsWidFold(bool shown);
    void seedDragging(bool dragging);
    void voiceSeedDblClk(long long seedCode, long long routerId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    void buildForm();
    void placeOverlayBar();
    void setMasks(const QList<long long> &seedCodes, bool on);
    void handleFoldClicked();

    long long m_routerId = -1;
    QHash<long long, bool> m_rememberedMasks;
    int m_syncCount = 0;
    long long m_lastUpdatedSeedCode = 0;

    QWidget *m_mainWid = nullptr;
    QLabel *m_titleLabel = nullptr;
    VoiceSeedToolButton *m_modSelectBtn = nullptr;
    VoiceSeedFoldControl *m_foldWid = nullptr;
    QWidget *m_btmWidget = nullptr;
    AnimationScrollArea *m_scrollArea = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_contentsLayout = nullptr;
    VoiceSeedVScrollBar *m_overlayBar = nullptr;
};
