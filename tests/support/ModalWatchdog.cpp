/*
 * A single-shot timer, served by the modal loop itself, fails the test and closes the modal
 * widgets one after another; destroying the guard in time stops the timer.
 */
#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

ModalWatchdog::ModalWatchdog(int timeoutMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { closeModalWidgets(); });
    m_timer.start(timeoutMs);
}

ModalWatchdog::~ModalWatchdog()
{
    m_timer.stop();
}

void ModalWatchdog::closeModalWidgets()
{
    m_fired = true;
    ADD_FAILURE() << "a modal loop was still running when the watchdog fired";
    closeAllModalWidgets();
}

void ModalWatchdog::closeAllModalWidgets()
{
    // Modal widgets can be nested and closing one uncovers the next, so the active one is looked
    // up anew in each round.
    for (int i = 0; i < 20; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        // done() ends the loop without the dialogs' own reject handling.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}
