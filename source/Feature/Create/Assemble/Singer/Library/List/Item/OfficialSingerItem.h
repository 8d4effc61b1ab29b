#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

class OfficialSinger;
class QLabel;

// The card of an official singer, with a "NEW" mark when the singer is flagged new.
// GUI thread only.
class OfficialSingerItem : public BaseSingerItem
{
    Q_OBJECT

public:
    OfficialSingerItem(std::shared_ptr<OfficialSinger> singer, QWidget *parent = nullptr);

    std::shared_ptr<Singer> singer() const override;
    // Null when the singer is not new.
    QLabel *newMark() const { return m_newMark; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<OfficialSinger> m_singer;
    QLabel *m_newMark = nullptr;
};
