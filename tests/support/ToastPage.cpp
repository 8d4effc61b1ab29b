/*
 * Puts a real navigator page on screen and records the toasts shown over it, with the recorder
 * attached before the page is shown so that none is missed.
 */
#include "support/ToastPage.h"

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "support/QtWaiters.h"
#include "support/ToastRecorder.h"

ToastPage::ToastPage()
{
    // Pages of earlier tests that are gone must not stand before this one.
    Navigator::instance()->cleanUpNull();
    m_page = std::make_unique<NavigatorWidget>();
    m_page->setRouterToastEnabled(true);
    m_recorder = std::make_unique<ToastRecorder>(m_page.get());
    m_page->resize(400, 300);
    m_page->show();
    m_page->activateWindow();
    NavigatorWidget *page = m_page.get();
    m_active = qovtest::waitUntil([page] { return Navigator::instance()->activeWidget() == page; });
}

ToastPage::~ToastPage()
{
    // The recorder watches the page, so it goes while the page still exists.
    m_recorder.reset();
    m_page.reset();
}

QStringList ToastPage::texts() const
{
    return m_recorder->texts();
}
