#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {
constexpr int kViewHeight = 124;
constexpr int kViewBottomGap = 4;
constexpr int kTabRowHeight = 40;
} // namespace

FacePContainer::FacePContainer(SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    m_view = new FacePView(this);
    if (state)
        state->setFacePView(m_view);

    auto *tabRow = new QWidget(this);
    tabRow->setFixedHeight(kTabRowHeight);
    auto *tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tabLayout->addStretch(1);
    m_foldControl = new FacePTabFoldControl(tabRow);
    tabLayout->addWidget(m_foldControl);
    connect(m_foldControl, &QAbstractButton::clicked, this, &FacePContainer::collapseAsked);

    auto *viewRow = new QHBoxLayout();
    viewRow->setContentsMargins(0, 0, 0, kViewBottomGap);
    viewRow->setSpacing(0);
    viewRow->addWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(viewRow, 1);
    layout->addWidget(tabRow);
}

QSize FacePContainer::sizeHint() const
{
    return {QWidget::sizeHint().width(), kViewHeight + kViewBottomGap + kTabRowHeight};
}
