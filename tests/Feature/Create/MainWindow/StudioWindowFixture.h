#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"
#include "support/ChildTest.h"
#include "support/StandinSignIn.h"

namespace studiowindowtest {

// The studio window lives for the rest of its process: each of its tests runs alone in a
// child, with the environment given.
inline void runAlone(const char *test,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    const qovtest::ChildRun child
        = qovtest::runTestInChild(QString::fromLatin1(test), environment, 120000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// Builds the studio as the program does and lets its panels jump instead of animating.
inline MainStudioWidget *buildStudio()
{
    // A user who has met the guides: their windows would take the toasts and the focus.
    qovtest::setGuides(qovtest::Guides::Confirmed);
    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    // The window resets the developer switches while it is built.
    TestManager::instance()->configs()->setMixAnimationTime(0);
    return studio;
}

// Runs the event loop until the router's exit ends it; -1 when it never did.
inline int runUntilExit()
{
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

inline CommonAlertDialog *closeQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<CommonAlertDialog *>(widget);
        if (dialog && dialog->isVisible()
            && dialog->objectName() == RIRProjectIO::kCloseAskDialogName) {
            return dialog;
        }
    }
    return nullptr;
}

// Once the close question shows, runs whileOpen (if any) and clicks the button at index
// (0 "取消", 1 "不保存", 2 "保存"), from inside the question's own event loop. The returned
// flag tells whether it was answered.
inline std::shared_ptr<bool> answerCloseQuestion(int index, std::function<void()> whileOpen = {})
{
    auto answered = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answered, index, whileOpen] {
        CommonAlertDialog *dialog = closeQuestion();
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (whileOpen)
            whileOpen();
        auto *button
            = dialog->findChild<CommonButton *>(QStringLiteral("actionButton%1").arg(index));
        if (!button)
            return;
        *answered = true;
        button->click();
    });
    timer->start(20);
    return answered;
}

} // namespace studiowindowtest
