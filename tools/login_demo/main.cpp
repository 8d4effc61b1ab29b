// qov_login_demo <folder> [--keep-open]
//
// Opens the sign-in options window, the SMS window counting down to the next code, the
// area-code menu opened from it and the profile window of a new account, one after another,
// grabbing each to <folder>/<form>.png with the places of its pieces beside it
// (<form>.json). The SMS code comes from the tests' stand-in server, started on loopback
// for it. With --keep-open the profile window stays up until it is closed. Runs on the
// tests' fake engine front, in a temporary home folder.
#include <QApplication>
#include <QDir>
#include <QObject>

#include <cstdio>

#include "LoginDemo.h"
#include "support/DemoMain.h"

int main(int argc, char *argv[])
{
    return qovtest::runStudioDemoMain(
        argc, argv, "qov_login_demo",
        [](const QString &output, bool keepOpen) {
            LoginDemo demo;
            for (const LoginDemo::Form form : LoginDemo::forms()) {
                if (!demo.show(form, 40, 40))
                    std::fprintf(stderr, "%s\n", qPrintable(demo.problem()));
                if (!demo.window())
                    return 1;
                const QString png = QDir(output).filePath(LoginDemo::stem(form) + ".png");
                // Read before the grab: nothing turns the event loop in between, so the
                // count-down shows in the file what the layout says.
                const QJsonObject layout = LoginDemo::toJson(demo.layout());
                if (!qovtest::saveWindowGrab(demo.window(), png)
                    || qovtest::saveLayoutJson(png, layout).isEmpty())
                    return 1;
                std::printf("%s\n", qPrintable(demo.describe()));
            }
            if (!keepOpen)
                return 0;
            QObject::connect(demo.window(), &QObject::destroyed, qApp, &QApplication::quit);
            return QApplication::exec();
        },
        "<folder>");
}
