#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"

// The full names of the lyric languages, in the order of the language list. GUI thread only.
class SingerLibListNativeLanguageLabelShelfDataModel : public SingerLibListBaseLabelShelfDataModel
{
    Q_OBJECT

public:
    explicit SingerLibListNativeLanguageLabelShelfDataModel(QObject *parent = nullptr);

    QString title() const override;
    QList<QString> allLabels() const override { return m_labels; }
    // Rebuilds the list, then as the base.
    void informAllLabelsHasChanged() override;
    int lineCountLimit() const override { return 2; }

    void updateCache();

private:
    QList<QString> m_labels;
};
