#include "Base/UIKit/ComboBox/internal/ComboBoxDropdownBase.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Base/Core/Scroll/AnimationScrollArea.h"
#include "Base/UIKit/Scroll/FakeScrollBar.h"

namespace {

constexpr int kMaxVisibleRows = 6;
// A row of 33 plus its 1-pixel gap.
constexpr int kRowPitch = 34;
// 10-pixel margins above and below, less the gap after the last row.
constexpr int kHeightBesideRows = 19;
constexpr int kOverlayWidth = 10;
constexpr int kOverlayTopInset = 2;

} // namespace

ComboBoxDropdownBase::ComboBoxDropdownBase(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
}

void ComboBoxDropdownBase::setUpForm()
{
    resize(354, 117);
    setStyleSheet(
        QStringLiteral("#ccbddMainWidget{background-color: #1A1B1F;border-radius: 2px;}"
                       "#contentsWidget{background-color: #343740;}"
                       "QScrollBar:vertical{border: none;background: transparent;width: 10px;}"
                       "QScrollBar::handle:vertical{background-color: #00202226;"
                       "border: 1px solid rgba(255, 255, 255, 0);border-radius: 4px;width: 8px;}"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       "{background: none;width: 0px;height: 0px;}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("ccbddMainWidget"));
    verticalLayout->addWidget(mainWidget);

    auto *mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 10, 0, 10);

    m_scrollArea = new AnimationScrollArea(mainWidget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    mainLayout->addWidget(m_scrollArea);

    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("contentsWidget"));
    m_contentsLayout = new QVBoxLayout(contents);
    m_contentsLayout->setSpacing(1);
    m_contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(contents);
}

void ComboBoxDropdownBase::setStrList(const QList<QString> &list, const QString &current)
{
    if (list.isEmpty() || current.isEmpty())
        return;
    for (int i = 0; i < list.size(); ++i)
        m_contentsLayout->addWidget(createRow(i, list.at(i), list.at(i) == current));
    const int visibleRows = std::min(static_cast<int>(list.size()), kMaxVisibleRows);
    setFixedHeight(visibleRows * kRowPitch + kHeightBesideRows);
}

void ComboBoxDropdownBase::setNoReplayWidget(QWidget *widget)
{
    m_noReplayWidget = widget;
}

void ComboBoxDropdownBase::rowClicked(int index)
{
    emit itemSelected(index);
    close();
}

void ComboBoxDropdownBase::setOverlay(FakeScrollBar *overlay)
{
    m_overlay = overlay;
    overlay->setParent(this);
    overlay->show();
    // The overlay paints from the real bar's value; repaint it whenever that moves.
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, overlay, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, overlay, qOverload<>(&QWidget::update));
}

void ComboBoxDropdownBase::mousePressEvent(QMouseEvent *event)
{
    if (m_noReplayWidget) {
        const QRect area(m_noReplayWidget->mapToGlobal(QPoint(0, 0)), m_noReplayWidget->size());
        if (area.contains(event->globalPosition().toPoint()))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    QWidget::mousePressEvent(event);
}

void ComboBoxDropdownBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_overlay)
        return;
    const QPoint origin = m_scrollArea->mapTo(this, QPoint(0, 0));
    m_overlay->setGeometry(origin.x() + m_scrollArea->width() - kOverlayWidth,
        origin.y() + kOverlayTopInset, kOverlayWidth, m_scrollArea->height() - kOverlayTopInset);
    m_overlay->raise();
}
