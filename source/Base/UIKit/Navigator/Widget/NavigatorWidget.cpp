#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

NavigatorWidget::NavigatorWidget(QWidget *parent)
    : QWidget(parent)
    , m_dprChangeDetector(WidgetDprChangeDetector::get(this))
{
    connect(m_dprChangeDetector, &WidgetDprChangeDetector::windowActiveChanged, this,
        &NavigatorWidget::onWindowActiveChanged);
}

NavigatorWidget::~NavigatorWidget()
{
    // The detector outlives this part of the object (it is a child of the QWidget part) and
    // reports the window's deactivation while the widget is torn down.
    if (m_dprChangeDetector)
        disconnect(m_dprChangeDetector, nullptr, this, nullptr);
    // The router must not pick a page that is going away.
    if (Navigator *navigator = Navigator::instance()) {
        if (navigator->m_activeWidget.data() == this)
            navigator->m_activeWidget = nullptr;
    }
}

WidgetDprChangeDetector *NavigatorWidget::dprChangeDetector() const
{
    return m_dprChangeDetector;
}

void NavigatorWidget::silentClose()
{
    NavigatorBaseExtention::silentClose();
    close();
}

void NavigatorWidget::chainedBringUp()
{
    raise();
}

void NavigatorWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (Navigator *navigator = Navigator::instance())
        navigator->onShowEvent(this);
    activateWindow();
}

void NavigatorWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Reported whether or not the close was accepted: a refused page leaves the stack too.
    if (Navigator *navigator = Navigator::instance())
        navigator->onCloseEvent(this);
}

void NavigatorWidget::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void NavigatorWidget::onWindowActiveChanged(bool active)
{
    if (!active)
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->m_activeWidget = this;
}
