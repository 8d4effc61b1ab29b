#pragma once

#include <QString>

#include "Feature/Create/Assemble/Singer/Library/List/SingerPicturedPushButton.h"

class SingerLibListBaseLabelShelfDataModel;

// One checkable label of a shelf; its checked state follows the model's selection, and a
// click writes it back. GUI thread only.
class SingerLibListLabelButton : public SingerPicturedPushButton
{
    Q_OBJECT

public:
    // The model (not owned) and a non-empty label are preconditions (reported otherwise).
    SingerLibListLabelButton(SingerLibListBaseLabelShelfDataModel *model, const QString &label,
        QWidget *parent = nullptr);

    const QString &label() const { return m_label; }
    SingerLibListBaseLabelShelfDataModel *model() const { return m_model; }

private:
    void syncChecked();

    SingerLibListBaseLabelShelfDataModel *m_model = nullptr;
    QString m_label;
};
