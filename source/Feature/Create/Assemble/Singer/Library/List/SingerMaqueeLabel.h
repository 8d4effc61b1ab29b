#pragma once

#include "Base/UIKit/ScrollingLabel/HoverScrollLabel.h"

// The hover-scrolling label of a singer item's name and labels; a text too wide for it
// fades into the panel background at the right edge. GUI thread only.
class SingerMaqueeLabel : public HoverScrollLabel
{
    Q_OBJECT

public:
    explicit SingerMaqueeLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // needScroll without measuring the text on every paint: it is measured again only when
    // the text or the font changed.
    bool textOverflows();

    QString m_measuredText;
    QFont m_measuredFont;
    int m_measuredTextWidth = -1;
};
