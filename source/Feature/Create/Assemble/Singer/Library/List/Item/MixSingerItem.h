#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

class MixSinger;

// The card of a saved voice mix; a right click offers to edit or delete it. GUI thread only.
class MixSingerItem : public BaseSingerItem
{
    Q_OBJECT

public:
    MixSingerItem(std::shared_ptr<MixSinger> singer, QWidget *parent = nullptr);

    std::shared_ptr<Singer> singer() const override;

signals:
    void editSingerTriggered();
    void deleteSingerTriggered();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<MixSinger> m_singer;
};
