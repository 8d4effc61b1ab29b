#include "Feature/Create/MainWindow/StudioEditWidget.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include "Base/UIKit/Splitter/CommonSplitter.h"

namespace {

template <typename Layout>
Layout *bareLayout(QWidget *widget, const char *name)
{
    auto *layout = new Layout(widget);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget *namedWidget(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

StudioEditWidget::StudioEditWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StudioEditWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral(".QFrame, .QWidget { border: none; }"));

    m_ui.editWidget = namedWidget(this, "editWidget");
    bareLayout<QVBoxLayout>(this, "verticalLayout")->addWidget(m_ui.editWidget);
    m_ui.splitter = new CommonSplitter(Qt::Vertical, m_ui.editWidget);
    m_ui.splitter->setObjectName(QStringLiteral("splitter"));
    bareLayout<QVBoxLayout>(m_ui.editWidget, "verticalLayout_2")->addWidget(m_ui.splitter);

    m_ui.topWidget = namedWidget(m_ui.splitter, "topWidget");
    m_ui.topWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    bareLayout<QHBoxLayout>(m_ui.topWidget, "horizontalLayout");

    m_ui.botWwidget = namedWidget(m_ui.splitter, "botWwidget");
    m_ui.botWwidget->setMinimumHeight(44);
    auto *lower = bareLayout<QVBoxLayout>(m_ui.botWwidget, "verticalLayout_3");
    m_ui.toolsWidget = namedWidget(m_ui.botWwidget, "toolsWidget");
    m_ui.toolsWidget->setFixedHeight(44);
    bareLayout<QHBoxLayout>(m_ui.toolsWidget, "horizontalLayout_4");
    m_ui.bottomWidget = namedWidget(m_ui.botWwidget, "bottomWidget");
    m_ui.bottomWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    bareLayout<QHBoxLayout>(m_ui.bottomWidget, "horizontalLayout_3");
    lower->addWidget(m_ui.toolsWidget);
    lower->addWidget(m_ui.bottomWidget);

    m_ui.splitter->addWidget(m_ui.topWidget);
    m_ui.splitter->addWidget(m_ui.botWwidget);
    m_ui.splitter->setAutoFillBackground(true);
    QPalette palette = m_ui.splitter->palette();
    palette.setColor(QPalette::Window, QColor(26, 30, 39));
    palette.setColor(QPalette::Base, QColor(26, 30, 39));
    m_ui.splitter->setPalette(palette);
    m_ui.splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background-color: #343740; }"));
    m_ui.splitter->setHandleWidth(4);
    m_ui.splitter->setChildrenCollapsible(false);
    m_ui.splitter->setSizes({2000, 3000});
}

StudioEditWidget::~StudioEditWidget() = default;

QWidget *StudioEditWidget::getWidgetPtr(const StudioWidgetType &type) const
{
    switch (type) {
    case Top:
        return m_ui.topWidget;
    case Bottom:
        return m_ui.bottomWidget;
    default:
        return nullptr;
    }
}
