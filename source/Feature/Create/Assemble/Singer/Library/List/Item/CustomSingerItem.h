#pragma once

#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

class CustomSinger;
class QPushButton;

// The card of a custom singer; the user's own singers carry a "管理歌手" button that asks for
// the singer's management page. GUI thread only.
class CustomSingerItem : public BaseSingerItem
{
    Q_OBJECT

public:
    CustomSingerItem(std::shared_ptr<CustomSinger> singer, QWidget *parent = nullptr);

    std::shared_ptr<Singer> singer() const override;
    // Null for a team's singer.
    QPushButton *manageButton() const { return m_manageButton; }

signals:
    void manageSingerTriggered();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<CustomSinger> m_singer;
    QPushButton *m_manageButton = nullptr;
};
