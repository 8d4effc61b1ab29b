#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

NavigatorDialog::NavigatorDialog(QWidget *parent)
    : QDialog(parent)
    , m_dprChangeDetector(WidgetDprChangeDetector::get(this))
{
    connect(m_dprChangeDetector, &WidgetDprChangeDetector::windowActiveChanged, this,
        &NavigatorDialog::onWindowActiveChanged);
}

NavigatorDialog::~NavigatorDialog()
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

WidgetDprChangeDetector *NavigatorDialog::dprChangeDetector() const
{
    return m_dprChangeDetector;
}

void NavigatorDialog::silentClose()
{
    NavigatorBaseExtention::silentClose();
    close();
}

void NavigatorDialog::chainedBringUp()
{
    raise();
}

void NavigatorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (Navigator *navigator = Navigator::instance())
        navigator->onShowEvent(this);
    activateWindow();
}

void NavigatorDialog::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Reported whether or not the close was accepted: a refused page leaves the stack too.
    if (Navigator *navigator = Navigator::instance())
        navigator->onCloseEvent(this);
}

void NavigatorDialog::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void NavigatorDialog::onWindowActiveChanged(bool active)
{
    if (!active)
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->m_activeWidget = this;
}
