/*
 * Serves the official singers' styles from a cached list without repeats, filled at construction
 * and again when a change is announced.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListStyleLabelShelfDataModel.h"

#include <QSet>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Singer/OfficialSinger.h"

SingerLibListStyleLabelShelfDataModel::SingerLibListStyleLabelShelfDataModel(QObject *parent)
    : SingerLibListBaseLabelShelfDataModel(parent)
{
    updateCache();
}

QString SingerLibListStyleLabelShelfDataModel::title() const
{
    return tr("标签");
}

void SingerLibListStyleLabelShelfDataModel::informAllLabelsHasChanged()
{
    // Reloading comes before the base call, whose signals make the shelf read the labels.
    updateCache();
    SingerLibListBaseLabelShelfDataModel::informAllLabelsHasChanged();
}

void SingerLibListStyleLabelShelfDataModel::updateCache()
{
    // A repeated label would make two buttons sharing one selection flag.
    const QList<QString> &styles = OfficialSinger::allStyles();
    // The set answers whether a style has come up, while the list keeps the order: A, B, A gives
    // A, B.
    QSet<QString> seen;
    m_labels.clear();
    for (const QString &style : styles) {
        if (seen.contains(style))
            continue;
        seen.insert(style);
        m_labels.append(style);
    }
    // The sizes differ exactly when something was skipped.
    if (m_labels.size() != styles.size()) {
        QOV_LOG_WARN << "There are repeated labels in OfficialSinger::allStyles()!! Model will "
                        "remove unnecessary ones.";
    }
}
