/*
 * Keeps the state of a seed list for one router: its id, the selection mode and the codes marked
 * as in the mix. The marks follow the recipe signals and hold each code once.
 */
#include "Feature/Create/Assemble/Singer/VoiceSeedListWidget.h"

VoiceSeedListWidget::VoiceSeedListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VoiceSeedListWidget"));
}

VoiceSeedListWidget::~VoiceSeedListWidget() = default;

void VoiceSeedListWidget::syncSingerMixInfo(long long routerId, bool clear)
{
    // Marks belong to one router. Syncing the same router without clear keeps them; another id
    // drops them.
    if (clear || routerId != m_routerId)
        m_inMixSeeds.clear();
    m_routerId = routerId;
    ++m_syncCount;
}

void VoiceSeedListWidget::setCanSelectMod(bool canSelect)
{
    m_canSelectMod = canSelect;
}

void VoiceSeedListWidget::updateSeedImage(long long seedCode)
{
    m_lastUpdatedSeedCode = seedCode;
}

void VoiceSeedListWidget::handleRecipeSeedsAdded(QList<long long> seedCodes)
{
    for (long long code : std::as_const(seedCodes)) {
        if (!m_inMixSeeds.contains(code))
            m_inMixSeeds.append(code);
    }
}

void VoiceSeedListWidget::handleRecipeSeedsRemoved(QList<long long> seedCodes)
{
    for (long long code : std::as_const(seedCodes))
        m_inMixSeeds.removeAll(code);
}
