#pragma once

#include <QString>

#include <functional>

class QObject;

// Shows the warning alert of a failed sign-in step, centred on the cursor's screen:
// "退出程序" asks the application to exit, "重试" runs `retry` while `context` lives.
void showLoginRetryAlert(const QString &title, QObject *context, std::function<void()> retry);
