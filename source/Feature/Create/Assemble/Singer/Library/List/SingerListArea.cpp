/*
 * Builds the whole section tree once in the constructor, then reacts to the item contents. Each
 * SingerItemListContent reports how many of its items are shown, and the handlers here turn that
 * number into title counts and section visibility. The titles start with totals from the
 * registries, which the first report of a content replaces. Folding acts on a section's body while
 * filtering acts on the section as a whole, so the two don't overwrite each other.
 */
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
    // Constructing the layout with the widget installs it, which is why callers can later reach it
    // through layout(). Zero margins and spacing replace the style's defaults, so stacked sections
    // touch.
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

// A section: its title bar over its body; folding the title hides the body. Everything is
// made under its final parent: a widget moved to another parent is styled all over again.
struct Section
{
    // Plain pointers without ownership: title and body are children of section, and section is a
    // child of the parent given to makeSection().
    QWidget *section;
    SingerTitleButton *title;
    QWidget *body;
};

// The returned section isn't in its parent's layout yet; the caller has to add it. isSubTitle is
// true for the two sections nested within the custom one.
Section makeSection(QWidget *parent, bool isSubTitle, const QString &name, int count, int newCount)
{
    auto *section = new QWidget(parent);
    QVBoxLayout *layout = makeColumn(section);
    auto *title = new SingerTitleButton(isSubTitle, section);
    title->setName(name);
    title->setCount(count);
    title->setNewCount(newCount);
    QWidget *body = makeBody(section);
    layout->addWidget(title);
    layout->addWidget(body);
    // The signal's bool goes straight to setVisible(). Since it touches the body alone, a folded
    // section that a filter hides and shows again is still folded.
    QObject::connect(title, &SingerTitleButton::expandStateChanged, body, &QWidget::setVisible);
    return {section, title, body};
}

} // namespace

SingerListArea::SingerListArea(QWidget *parent)
    : AnimationScrollArea(parent)
{
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea { border: none; }"));
    // With both policies off the bars aren't drawn, but the vertical one still holds the scroll
    // range and value, so an outside scroll bar can follow it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // On the viewport already, where setWidget puts it.
    auto *content = new QWidget(viewport());
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout *column = makeColumn(content);

    // Voice mixes: the blank voice, then the saved mixes.
    MixSingerLibrary *library = MixSingerLibrary::library();
    // The library can be null, in which case the title starts at 0.
    const Section voiceMix = makeSection(
        content, false, tr("声线混合"), library ? library->singerCount() : 0, 0);
    m_voiceMixSection = voiceMix.section;
    m_voiceMixTitle = voiceMix.title;
    QWidget *voiceMixBody = voiceMix.body;
    m_emptySingerFrame = new QWidget(voiceMixBody);
    m_emptySingerFrameLayout = makeColumn(m_emptySingerFrame);
    // The top gap is fixed; the bottom one depends on whether mixes follow and is set in
    // onVoiceMixCountChanged().
    m_emptySingerFrameLayout->setContentsMargins(0, kEmptyFrameMargin, 0, 0);
    m_emptySingerItem = new EmptySingerItem(m_emptySingerFrame);
    m_emptySingerFrameLayout->addWidget(m_emptySingerItem);
    m_voiceMixContent = new SingerItemListContent(voiceMixBody);
    voiceMixBody->layout()->addWidget(m_emptySingerFrame);
    voiceMixBody->layout()->addWidget(m_voiceMixContent);

    // Custom singers: the hint, the user's own, the teams'.
    const Section custom
        = makeSection(content, false, tr("定制歌手"), CustomSinger::allSingerCount(), 0);
    m_customSection = custom.section;
    m_customTitle = custom.title;
    QWidget *customBody = custom.body;
    m_customHint = new CustomSingerHintWidget(customBody);
    customBody->layout()->addWidget(m_customHint);
    const Section mine = makeSection(
        customBody, true, tr("我的定制歌手"), CustomSinger::allMySingerCount(), 0);
    m_customMySection = mine.section;
    m_customMyTitle = mine.title;
    m_customMyContent = new SingerItemListContent(mine.body);
    mine.body->layout()->addWidget(m_customMyContent);
    customBody->layout()->addWidget(m_customMySection);
    const Section team = makeSection(
        customBody, true, tr("协作歌手"), CustomSinger::allCollaborateSingerCount(), 0);
    m_customCollaborateSection = team.section;
    m_customCollaborateTitle = team.title;
    m_customCollaborateContent = new SingerItemListContent(team.body);
    team.body->layout()->addWidget(m_customCollaborateContent);
    customBody->layout()->addWidget(m_customCollaborateSection);

    // Official singers.
    const Section official = makeSection(content, false, tr("官方歌手"),
        OfficialSinger::allSingerCount(), OfficialSinger::allNewSingerCount());
    m_officialSection = official.section;
    m_officialTitle = official.title;
    m_officialContent = new SingerItemListContent(official.body);
    official.body->layout()->addWidget(m_officialContent);

    column->addWidget(m_voiceMixSection);
    column->addWidget(m_customSection);
    column->addWidget(m_officialSection);
    // The spacer takes the height left over when the sections are shorter than the viewport;
    // without it they would be stretched apart instead of staying at the top.
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Called after the content has its layout and sections, as QScrollArea expects; from here on
    // the scroll area owns the content.
    setWidget(content);

    connect(m_voiceMixContent, &SingerItemListContent::visibleItemCountChanged, this,
        &SingerListArea::onVoiceMixCountChanged);
    // The signal carries just a count, so each lambda adds the section and title it belongs to.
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
    // The base class scrolls first, so the hit test below works with item positions after this
    // step.
    AnimationScrollArea::baseWheelEvent(event);
    const QPoint cursor = QCursor::pos();
    for (SingerItemListContent *content :
        {m_voiceMixContent, m_officialContent, m_customMyContent, m_customCollaborateContent}) {
        for (BaseSingerItem *item : content->singerItemList()) {
            // isVisible() is also false for items in a folded or hidden section, whose old
            // geometry could still lie under the pointer. Every other item is told to hide, which
            // closes the panel of the item that has just moved away.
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
    // With no mix shown the blank voice gets 8 pixels below it to match the gap above; with three
    // shown the bottom margin is 0 and the list follows directly.
    margins.setBottom(count == 0 ? kEmptyFrameMargin : 0);
    m_emptySingerFrameLayout->setContentsMargins(margins);
    // isHidden, not isVisible: the frame is hidden only when the list hid it for a filter,
    // whatever the section's own visibility.
    m_voiceMixSection->setVisible(count != 0 || !m_emptySingerFrame->isHidden());
    m_voiceMixTitle->setCount(count);
}

void SingerListArea::onCustomCountChanged(QWidget *section, SingerTitleButton *title, int count)
{
    // Hides just the sub-section; the enclosing custom section, which also holds the hint, is left
    // as it is.
    section->setVisible(count != 0);
    title->setCount(count);
    // The parent title shows the sum of both sub-sections, 5 for 2 own and 3 team singers. It is
    // read back from the contents, so the reporting content must have updated visibleItemCount()
    // before it emits.
    m_customTitle->setCount(
        m_customMyContent->visibleItemCount() + m_customCollaborateContent->visibleItemCount());
}
