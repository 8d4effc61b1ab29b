#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"

#include <QCursor>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerHintWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/EmptySingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"

namespace {

constexpr int kEmptyFrameMargin = 8;

QVBoxLayout *makeColumn(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget *makeBody(QWidget *parent)
{
    auto *body = new QWidget(parent);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    makeColumn(body);
    return body;
}

// A section: its title bar over its body; folding the title hides the body.
QWidget *makeSection(SingerTitleButton *title, QWidget *body, QWidget *parent)
{
    auto *section = new QWidget(parent);
    QVBoxLayout *layout = makeColumn(section);
    title->setParent(section);
    body->setParent(section);
    layout->addWidget(title);
    layout->addWidget(body);
    QObject::connect(title, &SingerTitleButton::expandStateChanged, body, &QWidget::setVisible);
    return section;
}

SingerTitleButton *makeTitle(bool isSubTitle, const QString &name, int count, int newCount)
{
    auto *title = new SingerTitleButton(isSubTitle);
    title->setName(name);
    title->setCount(count);
    title->setNewCount(newCount);
    return title;
}

} // namespace

SingerListArea::SingerListArea(QWidget *parent)
    : AnimationScrollArea(parent)
{
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea { border: none; }"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout *column = makeColumn(content);

    // Voice mixes: the blank voice, then the saved mixes.
    MixSingerLibrary *library = MixSingerLibrary::library();
    m_voiceMixTitle = makeTitle(false, tr("声线混合"), library ? library->singerCount() : 0, 0);
    QWidget *voiceMixBody = makeBody(content);
    m_emptySingerFrame = new QWidget(voiceMixBody);
    m_emptySingerFrameLayout = makeColumn(m_emptySingerFrame);
    m_emptySingerFrameLayout->setContentsMargins(0, kEmptyFrameMargin, 0, 0);
    m_emptySingerItem = new EmptySingerItem(m_emptySingerFrame);
    m_emptySingerFrameLayout->addWidget(m_emptySingerItem);
    m_voiceMixContent = new SingerItemListContent(voiceMixBody);
    voiceMixBody->layout()->addWidget(m_emptySingerFrame);
    voiceMixBody->layout()->addWidget(m_voiceMixContent);
    m_voiceMixSection = makeSection(m_voiceMixTitle, voiceMixBody, content);

    // Custom singers: the hint, the user's own, the teams'.
    m_customTitle = makeTitle(false, tr("定制歌手"), CustomSinger::allSingerCount(), 0);
    QWidget *customBody = makeBody(content);
    m_customHint = new CustomSingerHintWidget(customBody);
    customBody->layout()->addWidget(m_customHint);
    m_customMyTitle = makeTitle(true, tr("我的定制歌手"), CustomSinger::allMySingerCount(), 0);
    QWidget *myBody = makeBody(customBody);
    m_customMyContent = new SingerItemListContent(myBody);
    myBody->layout()->addWidget(m_customMyContent);
    m_customMySection = makeSection(m_customMyTitle, myBody, customBody);
    customBody->layout()->addWidget(m_customMySection);
    m_customCollaborateTitle
        = makeTitle(true, tr("协作歌手"), CustomSinger::allCollaborateSingerCount(), 0);
    QWidget *teamBody = makeBody(customBody);
    m_customCollaborateContent = new SingerItemListContent(teamBody);
    teamBody->layout()->addWidget(m_customCollaborateContent);
    m_customCollaborateSection = makeSection(m_customCollaborateTitle, teamBody, customBody);
    customBody->layout()->addWidget(m_customCollaborateSection);
    m_customSection = makeSection(m_customTitle, customBody, content);

    // Official singers.
    m_officialTitle = makeTitle(false, tr("官方歌手"), OfficialSinger::allSingerCount(),
        OfficialSinger::allNewSingerCount());
    QWidget *officialBody = makeBody(content);
    m_officialContent = new SingerItemListContent(officialBody);
    officialBody->layout()->addWidget(m_officialContent);
    m_officialSection = makeSection(m_officialTitle, officialBody, content);

    column->addWidget(m_voiceMixSection);
    column->addWidget(m_customSection);
    column->addWidget(m_officialSection);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setWidget(content);

    connect(m_voiceMixContent, &SingerItemListContent::visibleItemCountChanged, this,
        &SingerListArea::onVoiceMixCountChanged);
    connect(m_customMyContent, &SingerItemListContent::visibleItemCountChanged, this,
        [this](int count) { onCustomCountChanged(m_customMySection, m_customMyTitle, count); });
    connect(m_customCollaborateContent, &SingerItemListContent::visibleItemCountChanged, this,
        [this](int count) {
            onCustomCountChanged(m_customCollaborateSection, m_customCollaborateTitle, count);
        });
    connect(m_officialContent, &SingerItemListContent::visibleItemCountChanged, this,
        [this](int count) {
            m_officialSection->setVisible(count != 0);
            m_officialTitle->setCount(count);
        });
}

void SingerListArea::setNewCountVisible(bool visible)
{
    m_officialTitle->setNewCount(visible ? OfficialSinger::allNewSingerCount() : 0);
}

void SingerListArea::baseWheelEvent(QWheelEvent *event)
{
    AnimationScrollArea::baseWheelEvent(event);
    const QPoint cursor = QCursor::pos();
    for (SingerItemListContent *content :
        {m_voiceMixContent, m_officialContent, m_customMyContent, m_customCollaborateContent}) {
        for (BaseSingerItem *item : content->singerItemList()) {
            if (item->isVisible() && item->rect().contains(item->mapFromGlobal(cursor)))
                item->showDetailPanel();
            else
                item->hideDetailPanel();
        }
    }
}

void SingerListArea::onVoiceMixCountChanged(int count)
{
    QMargins margins = m_emptySingerFrameLayout->contentsMargins();
    margins.setBottom(count == 0 ? kEmptyFrameMargin : 0);
    m_emptySingerFrameLayout->setContentsMargins(margins);
    // isHidden, not isVisible: the frame is hidden only when the list hid it for a filter,
    // whatever the section's own visibility.
    m_voiceMixSection->setVisible(count != 0 || !m_emptySingerFrame->isHidden());
    m_voiceMixTitle->setCount(count);
}

void SingerListArea::onCustomCountChanged(QWidget *section, SingerTitleButton *title, int count)
{
    section->setVisible(count != 0);
    title->setCount(count);
    m_customTitle->setCount(
        m_customMyContent->visibleItemCount() + m_customCollaborateContent->visibleItemCount());
}
