/*
 * Clicks a button of an alert from timers, so that it works while the code under test is blocked
 * in the alert's own event loop. The poll timer looks for the alert and the deadline bounds the
 * search. Either a click or giving up ends both timers, and waitClicked() waits for one of the
 * two.
 */
#include "support/AlertClicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "support/ModalWatchdog.h"
#include "support/QtWaiters.h"

AlertClicker::AlertClicker(const QString &dialogName, int buttonIndex, int timeoutMs)
    : m_dialogName(dialogName)
    , m_buttonIndex(buttonIndex)
{
    // Timers fire in any running loop, the nested loop of exec() included.
    m_pollTimer.setInterval(10);
    connect(&m_pollTimer, &QTimer::timeout, this, [this]() { poll(); });
    m_pollTimer.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this]() { giveUp(); });
    m_deadline.start(timeoutMs);
}

AlertClicker::~AlertClicker()
{
    m_pollTimer.stop();
    m_deadline.stop();
}

// Once the deadline has been stopped or has fired the outcome is settled, so the wait is 0; with
// 4000 ms left it is at most 5000.
bool AlertClicker::waitClicked()
{
    // The deadline ends the wait first; the margin only guards against a stopped timer.
    qovtest::waitUntil([this]() { return m_clicked || m_timedOut; },
        m_deadline.isActive() ? m_deadline.remainingTime() + 1000 : 0);
    return m_clicked;
}

void AlertClicker::poll()
{
    const QString buttonName = QStringLiteral("actionButton%1").arg(m_buttonIndex);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *alert = qobject_cast<CommonAlertDialog *>(widget);
        if (!alert || !alert->isVisible())
            continue;
        if (!m_dialogName.isEmpty() && alert->objectName() != m_dialogName)
            continue;
        auto *button = alert->findChild<QAbstractButton *>(buttonName);
        if (!button) {
            ADD_FAILURE() << "alert " << alert->objectName().toStdString() << " has no button "
                          << buttonName.toStdString();
            giveUp();
            return;
        }
        // Timers stop and the alert's texts are copied before the click, since the click may close
        // the alert or run code that spins the event loop and would poll again.
        m_pollTimer.stop();
        m_deadline.stop();
        m_clicked = true;
        m_title = alert->title();
        m_message = alert->message();
        // Counts up from 0 to the first missing number: with actionButton0 and actionButton1
        // present, two texts are kept.
        for (int i = 0;; ++i) {
            const auto *other
                = alert->findChild<QAbstractButton *>(QStringLiteral("actionButton%1").arg(i));
            if (!other)
                break;
            m_buttonTexts << other->text();
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
}

void AlertClicker::giveUp()
{
    m_pollTimer.stop();
    m_deadline.stop();
    if (m_clicked)
        return;
    // Set before the modal widgets are closed, so code that resumes when its exec() returns
    // already sees the time-out.
    m_timedOut = true;
    ADD_FAILURE() << "no visible alert " << m_dialogName.toStdString() << " to click";
    ModalWatchdog::closeAllModalWidgets();
}
