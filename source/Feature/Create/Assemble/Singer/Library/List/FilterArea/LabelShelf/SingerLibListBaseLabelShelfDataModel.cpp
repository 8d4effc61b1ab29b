/*
 * Keeps the selection as a map from label to flag, while title and labels come from the subclass.
 * Changes to the map are announced by selectionChanged, and a changed label list by contentUpdated
 * after that.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"

#include "Base/Core/Assert/QOVAssert.h"

SingerLibListBaseLabelShelfDataModel::SingerLibListBaseLabelShelfDataModel(QObject *parent)
    : QObject(parent)
{ }

QString SingerLibListBaseLabelShelfDataModel::styledTitle() const
{
    return QStringLiteral("# %1").arg(title());
}

void SingerLibListBaseLabelShelfDataModel::clearSelection()
{
    m_selection.clear();
    emit selectionChanged();
}

QList<QString> SingerLibListBaseLabelShelfDataModel::selectedLabels() const
{
    QList<QString> labels;
    for (auto it = m_selection.cbegin(); it != m_selection.cend(); ++it) {
        // A deselected label stays in the map with the value false, so having a key does not mean
        // being selected.
        if (it.value())
            labels.append(it.key());
    }
    return labels;
}

bool SingerLibListBaseLabelShelfDataModel::isLabelSelected(const QString &label) const
{
    // A label that was never set has no entry and counts as not selected.
    return m_selection.value(label, false);
}

void SingerLibListBaseLabelShelfDataModel::setLabelSelected(const QString &label, bool selected)
{
    A_ASSERT(allLabels().contains(label));
    m_selection.insert(label, selected);
    emit selectionChanged();
}

void SingerLibListBaseLabelShelfDataModel::toggleLabelSeleted(const QString &label)
{
    setLabelSelected(label, !isLabelSelected(label));
}

void SingerLibListBaseLabelShelfDataModel::informAllLabelsHasChanged()
{
    // The selection goes first, so buttons created in answer to contentUpdated start unchecked and
    // no flag outlives its label.
    m_selection.clear();
    emit selectionChanged();
    emit contentUpdated(QPrivateSignal());
}
