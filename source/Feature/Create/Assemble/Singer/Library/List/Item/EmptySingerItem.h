#pragma once

#include <QPixmap>

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

class EmptySinger;

// The blank voice at the top of the voice-mix section, from which the user starts a new
// mix. It has no language badge and no detail panel. GUI thread only.
class EmptySingerItem : public BaseSingerItem
{
    Q_OBJECT

public:
    explicit EmptySingerItem(QWidget *parent = nullptr);

    std::shared_ptr<Singer> singer() const override;

protected:
    void paintCard(QPainter &painter) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<EmptySinger> m_singer;
    QPixmap m_back;
};
