/*
 * Switches a vertical splitter between split, folded and maximised by handing it new size pairs,
 * and keeps the last split in two static heights. Folding and maximising store the current heights
 * first, and a later unfold reads them back. Drags travel the other way: the splitter's signal
 * becomes a small JSON state for the toolbar model, which is looked up on each use and may be
 * absent.
 */
#include "Feature/Create/MainWindow/StudioEditWidget.h"

#include <QJsonObject>
#include <QPalette>

#include <algorithm>

#include "Base/UIKit/Splitter/CommonSplitter.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/RIRAssembler.h"
#include "ui_StudioEditWidget.h"

int StudioEditWidget::s_lastBottomHeight = 0;
int StudioEditWidget::s_lastTopHeight = 0;

namespace {

// QSplitter treats sizes that do not fit as relative weights, so {2000, 3000} in about 1000 px
// gives roughly 400 and 600.
constexpr int kSplitUnit = 2000;
// The lower area's strip (the 44 px toolbar) plus the handle.
constexpr int kMinReportMargin = 48;
constexpr int kMinUnfoldByHand = 220;

// Any link of this chain can be null, for instance the assembler while the window is being built,
// so callers must test the result.
RIRPatternToolbarModel *toolbarModel()
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    return assembler ? assembler->patternToolbarModel() : nullptr;
}

} // namespace

StudioEditWidget::StudioEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::StudioEditWidget)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);

    CommonSplitter *splitter = m_ui->splitter;
    splitter->setAutoFillBackground(true);
    QPalette palette = splitter->palette();
    palette.setColor(QPalette::Window, QColor(26, 30, 39));
    palette.setColor(QPalette::Base, QColor(26, 30, 39));
    splitter->setPalette(palette);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #343740; }"));
    splitter->setHandleWidth(4);
    splitter->setSizes({kSplitUnit, 3000});
    splitter->setChildrenCollapsible(false);
    connect(
        splitter, &QSplitter::splitterMoved, this, [this](int pos, int) { onSplitterMoved(pos); });
}

StudioEditWidget::~StudioEditWidget()
{
    delete m_ui;
}

QWidget *StudioEditWidget::getWidgetPtr(const StudioWidgetType &type) const
{
    switch (type) {
    case Top:
        return m_ui->topWidget;
    case Bottom:
        return m_ui->bottomWidget;
    default:
        return nullptr;
    }
}

void StudioEditWidget::onSplitterMoved(int pos)
{
    const int height = m_ui->splitter->height();
    QJsonObject state;
    // In a splitter 800 px high, position 0 reports isMax and 752 or more reports isMin; in
    // between both are sent as false.
    state.insert(QStringLiteral("isMax"), pos <= 0);
    state.insert(QStringLiteral("isMin"), pos >= height - kMinReportMargin);
    if (RIRPatternToolbarModel *model = toolbarModel())
        model->handleDragPanelPosition(state);
}

void StudioEditWidget::rememberHeights()
{
    s_lastBottomHeight = m_ui->botWwidget->height();
    // The upper height is the remainder, so it also counts the 4 px handle: 800 less 300 stores
    // 500.
    s_lastTopHeight = m_ui->splitter->height() - s_lastBottomHeight;
}

void StudioEditWidget::setBottomLayout()
{
    rememberHeights();
    m_ui->splitter->setSizes({0, kSplitUnit});
}

void StudioEditWidget::setPianoVisiable(bool visible, bool byHand)
{
    if (!visible) {
        rememberHeights();
        // Down to the lower area's minimum: children are not collapsible.
        m_ui->splitter->setSizes({kSplitUnit, 0});
        return;
    }
    int bottom = s_lastBottomHeight;
    int top = s_lastTopHeight;
    // With 100 px remembered in a 700 px splitter, an unfold by hand gives 220 below and 480
    // above. Other unfolds use the heights as stored; before anything is remembered both are 0,
    // which leads to the maximised branch.
    if (byHand) {
        bottom = std::max(bottom, kMinUnfoldByHand);
        top = m_ui->splitter->height() - bottom;
        s_lastTopHeight = top;
    }
    if (top > 2) {
        m_ui->splitter->setSizes({top, bottom});
        return;
    }
    // No room left for the upper page: the unfold ends as a maximised editor.
    m_ui->splitter->setSizes({0, kSplitUnit});
    if (RIRPatternToolbarModel *model = toolbarModel())
        model->handleMaxmizePanel();
}
