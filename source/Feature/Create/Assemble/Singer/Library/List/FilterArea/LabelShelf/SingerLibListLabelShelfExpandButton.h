#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/SingerPicturedPushButton.h"

// The square expand/collapse button of a shelf; checked means expanded. GUI thread only.
class SingerLibListLabelShelfExpandButton : public SingerPicturedPushButton
{
    Q_OBJECT

public:
    explicit SingerLibListLabelShelfExpandButton(QWidget *parent = nullptr);

    // The side of the square; the icon is sized from it.
    void setHintHeight(int height);
    int hintHeight() const { return m_hintHeight; }

    QSize sizeHint() const override;

private:
    int m_hintHeight = 20;
};
