/*
 * Runs the bottom row of the guide card: back button on the left, dots in the centre, next or
 * finish button on the right. The manager's step signal drives sync(), which refreshes visibility
 * and text, sizes the children to their hints and then places them by hand, as there is no layout
 * object. Clicks change nothing here; they leave as signals, and the row moves on when the manager
 * reports another step.
 */
#include "Feature/Guide/Rookie/RookieGuidePageNavigator.h"

#include <QPushButton>

#include <algorithm>

#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePageIndicator.h"

RookieGuidePageNavigator::RookieGuidePageNavigator(QWidget *parent)
    : QWidget(parent)
{
    m_prevButton = new QPushButton(tr("上一步"), this);
    m_prevButton->setObjectName(QStringLiteral("prevButton"));
    m_prevButton->setFlat(true);
    m_prevButton->setStyleSheet(QStringLiteral(
        "QPushButton{border: none;color: #4D646876;font-size: 13px;font-weight: 700;}"));
    connect(m_prevButton, &QPushButton::clicked, this, &RookieGuidePageNavigator::prevAsked);

    m_nextButton = new QPushButton(this);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setFlat(true);
    m_nextButton->setStyleSheet(QStringLiteral(
        "QPushButton{border: none;color: #9087F6;font-size: 13px;font-weight: 700;}"));
    connect(m_nextButton, &QPushButton::clicked, this, &RookieGuidePageNavigator::onNextClicked);

    m_indicator = new RookieGuidePageIndicator(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));

    if (RookieGuideManager *guide = manager())
        connect(guide, &RookieGuideManager::currentPageIndexChanged, this,
            &RookieGuidePageNavigator::sync);
    // Must come after the three children exist: sync() uses them without a null test.
    sync();
}

RookieGuidePageNavigator::~RookieGuidePageNavigator() = default;

RookieGuideManager *RookieGuidePageNavigator::manager() const
{
    return RookieGuideManager::instance();
}

RookieGuideDataModel *RookieGuidePageNavigator::model() const
{
    RookieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

namespace {

// True also without a manager, a model or any steps, so the row then offers to finish. With five
// steps, index 4 is the last: 4 >= 5 - 1.
bool isLastStep(RookieGuideManager *guide, const RookieGuideDataModel *data)
{
    return !guide || !data || guide->currentPageIndex() >= data->count() - 1;
}

// Size of the children side by side: widths add up, the tallest sets the height, no spacing is
// included. Hints of 40x16, 90x10 and 60x18 give 190x18.
template <typename Hint>
QSize childrenSize(std::initializer_list<const QWidget *> children, Hint hint)
{
    QSize total(0, 0);
    for (const QWidget *child : children) {
        const QSize size = hint(child);
        total.rwidth() += size.width();
        total.setHeight(std::max(total.height(), size.height()));
    }
    return total;
}

} // namespace

void RookieGuidePageNavigator::sync()
{
    RookieGuideManager *guide = manager();
    // Without a manager the back button is hidden, as it is on the first step.
    m_prevButton->setVisible(guide && guide->currentPageIndex() != 0);
    m_nextButton->setText(isLastStep(guide, model()) ? tr("完成引导") : tr("下一步"));
    for (QWidget *child : {static_cast<QWidget *>(m_prevButton),
             static_cast<QWidget *>(m_nextButton), static_cast<QWidget *>(m_indicator)})
        child->resize(child->sizeHint());
    // Both positions derive from the child's own size, so they follow the resize above. The back
    // button's text is fixed, so the place given by resizeEvent() still holds.
    layoutIndicator();
    layoutNextButton();
    // The next button's text may have changed width, so a surrounding layout has to ask for the
    // hint again.
    updateGeometry();
}

QSize RookieGuidePageNavigator::sizeHint() const
{
    if (!m_prevButton || !m_nextButton || !m_indicator)
        return {272, 16};
    // The back button counts even while hidden, so the hint does not shrink on the first step.
    return childrenSize({m_prevButton, m_indicator, m_nextButton},
        [](const QWidget *child) { return child->sizeHint(); });
}

QSize RookieGuidePageNavigator::minimumSizeHint() const
{
    if (!m_prevButton || !m_nextButton || !m_indicator)
        return {272, 16};
    return childrenSize({m_prevButton, m_indicator, m_nextButton},
        [](const QWidget *child) { return child->minimumSizeHint(); });
}

// Centres on the whole row, not on the gap between the buttons, so a longer next text does not
// shift the dots. A 90x10 indicator in a 272x16 row lands at (91, 3).
void RookieGuidePageNavigator::layoutIndicator()
{
    QRect area = m_indicator->rect();
    area.moveCenter(rect().center());
    m_indicator->move(area.topLeft());
}

void RookieGuidePageNavigator::layoutNextButton()
{
    QRect area = m_nextButton->rect();
    area.moveBottomRight(rect().bottomRight());
    m_nextButton->move(area.topLeft());
}

void RookieGuidePageNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QRect area = m_prevButton->rect();
    area.moveBottomLeft(QPoint(0, rect().bottom()));
    m_prevButton->move(area.topLeft());
    layoutIndicator();
    layoutNextButton();
}

// Asks the same question as sync() does for the text, but at click time.
void RookieGuidePageNavigator::onNextClicked()
{
    if (isLastStep(manager(), model()))
        emit finishAsked();
    else
        emit nextAsked();
}
