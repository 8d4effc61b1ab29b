#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Base/UIKit/Splitter/CommonSplitter.h"
#include "Base/UIKit/WidgetDprChangeDetector/PanelBackground.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePContainer.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {
constexpr int kFoldBarHeight = 40;
constexpr int kSplitterHandleWidth = 4;
constexpr double kCornerRadius = 8.0;
const QColor kBackground(0x2F, 0x34, 0x40);

QFrame *makeMask(QWidget *parent)
{
    auto *mask = new QFrame(parent);
    mask->setStyleSheet(QStringLiteral("border: none; background-color: rgba(0, 0, 0, 20%);"));
    mask->hide();
    return mask;
}
} // namespace

SingPatternEditArea::SingPatternEditArea(SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitter = new CommonSplitter(Qt::Vertical, this);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: #292C32; }"));
    m_splitter->setHandleWidth(kSplitterHandleWidth);
    layout->addWidget(m_splitter);

    m_view = new SingPatternEditView(state, m_splitter);
    m_paramsContainer = new FacePContainer(state, m_splitter);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_paramsContainer);
    m_splitter->setCollapsible(0, false);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        m_foldBar->setVisible(sizes.size() > 1 && sizes.at(1) <= 0);
    });

    m_foldBar = new QFrame(this);
    m_foldBar->setFrameStyle(0);
    m_foldBar->setStyleSheet(
        QStringLiteral("QFrame{ background: #1A1B1F; border-bottom-right-radius: 8px; }"));
    m_foldBar->setFixedHeight(kFoldBarHeight);
    auto *barLayout = new QHBoxLayout(m_foldBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addStretch(1);
    m_foldControl = new FacePTabFoldControl(m_foldBar);
    m_foldControl->setExpand(true);
    barLayout->addWidget(m_foldControl);
    layout->addWidget(m_foldBar);
    m_foldBar->hide();

    connect(m_foldControl, &QAbstractButton::clicked, this, &SingPatternEditArea::unfoldParams);
    connect(m_paramsContainer, &FacePContainer::collapseAsked, this,
        &SingPatternEditArea::collapseParams);

    m_viewMask = makeMask(this);
    m_paramsMask = makeMask(this);

    if (SVSManager *svs = SVSManager::instance()) {
        connect(
            svs, &SVSManager::synthesisStatusChanged, this, &SingPatternEditArea::followFetchState);
    }
    if (state) {
        connect(state, &SingPatternEditState::backendUpdatedPieceParam, this,
            qOverload<>(&QWidget::update));
    }
    connect(m_splitter, &QSplitter::splitterMoved, this, &SingPatternEditArea::syncMaskGeometry);

    m_windowWatcher = WidgetDprChangeDetector::get(this);
    if (m_windowWatcher) {
        connect(m_windowWatcher, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
}

void SingPatternEditArea::collapseParams()
{
    m_foldBar->show();
    m_savedSizes = m_splitter->sizes();
    m_splitter->setSizes({height(), 0});
}

void SingPatternEditArea::unfoldParams()
{
    m_foldBar->hide();
    if (!m_savedSizes.isEmpty()) {
        m_splitter->setSizes(m_savedSizes);
        m_savedSizes.clear();
        return;
    }
    const int hint = m_paramsContainer->sizeHint().height();
    m_splitter->setSizes({height() - hint, hint});
}

void SingPatternEditArea::followFetchState()
{
    const SVSManager *svs = SVSManager::instance();
    const bool fetching = svs && svs->isFetchingParams();
    m_view->setEnabled(!fetching);
    m_paramsContainer->setEnabled(!fetching);
    if (fetching) {
        syncMaskGeometry();
        m_viewMask->show();
        m_viewMask->raise();
        m_paramsMask->show();
        m_paramsMask->raise();
    } else {
        m_viewMask->hide();
        m_paramsMask->hide();
    }
}

void SingPatternEditArea::syncMaskGeometry()
{
    const auto cover = [this](QFrame *mask, const QWidget *target) {
        const QPoint topLeft = target->mapTo(this, target->rect().topLeft());
        const QPoint bottomRight = target->mapTo(this, target->rect().bottomRight());
        mask->setGeometry(QRect(topLeft, bottomRight));
    };
    cover(m_viewMask, m_view);
    cover(m_paramsMask, m_paramsContainer);
}

void SingPatternEditArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncMaskGeometry();
}

void SingPatternEditArea::paintEvent(QPaintEvent *)
{
    paintPanelBackground(this, m_windowWatcher, kBackground, kCornerRadius);
}
