#pragma once

#include <QList>
#include <QWidget>

// The voice seeds a router offers, below the voice-mix editor. So far it keeps which router
// it shows, the selection mode and the fold state, and shows no seeds. GUI thread only.
class VoiceSeedListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceSeedListWidget(QWidget *parent = nullptr);
    ~VoiceSeedListWidget() override;

    // Reloads the list for the router, clearing it first when asked.
    void syncSingerMixInfo(long long routerId, bool clear);
    void setCanSelectMod(bool canSelect);
    bool getCanSelectMod() const { return m_canSelectMod; }
    bool isFold() const { return m_fold; }
    void updateSeedImage(long long seedCode);

    long long routerId() const { return m_routerId; }
    // How often the list was reloaded; tells a reload from none.
    int syncCount() const { return m_syncCount; }
    // The code of the last seed whose image was refreshed; 0 before the first.
    long long lastUpdatedSeedCode() const { return m_lastUpdatedSeedCode; }
    // The seeds marked as part of the mix.
    QList<long long> inMixSeeds() const { return m_inMixSeeds; }

public Q_SLOTS:
    // Set or clear the in-mix mark on the listed seeds.
    void handleRecipeSeedsAdded(QList<long long> seedCodes);
    void handleRecipeSeedsRemoved(QList<long long> seedCodes);

Q_SIGNALS:
    void voiceSeedsWidFold(bool folded);
    void seedDragging(bool dragging);
    void voiceSeedDblClk(long long routerId, long long seedCode);

private:
    long long m_routerId = -1;
    int m_syncCount = 0;
    bool m_canSelectMod = false;
    bool m_fold = false;
    long long m_lastUpdatedSeedCode = 0;
    QList<long long> m_inMixSeeds;
};
