#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"

// The style labels of the official singer list, each once, first occurrence kept.
// GUI thread only.
class SingerLibListStyleLabelShelfDataModel : public SingerLibListBaseLabelShelfDataModel
{
    Q_OBJECT

public:
    explicit SingerLibListStyleLabelShelfDataModel(QObject *parent = nullptr);

    QString title() const override;
    QList<QString> allLabels() const override { return m_labels; }
    // Reloads the labels, then as the base: the selection is dropped.
    void informAllLabelsHasChanged() override;
    int lineCountLimit() const override { return 2; }

    // Reloads the labels from the official singers' styles.
    void updateCache();

private:
    QList<QString> m_labels;
};
