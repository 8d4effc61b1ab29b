#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"

// Builds the studio window once, hidden, gives the rest of the program that window, and
// brings the window up to every loaded project (shown maximised on the first). Closing the
// window asks the router to end the program. GUI thread only.
class CreateManager : public QObject
{
    Q_OBJECT

public:
    static CreateManager *instance();

    explicit CreateManager(QObject *parent = nullptr);
    ~CreateManager() override;

    // Builds the main studio window once, hidden, and emits mainStudioWidgetConstructed;
    // later calls only log.
    void constructMainStudioWidget();
    // Asks the save question without a cancel choice, hides the studio window and closes its
    // track configuration panel.
    void hideCreate();
    // The studio window; null before it is built. Never builds it.
    MainStudioWidget *getMainStudioWidget() const;
    // Shows the studio window normally when minimised, then shows, activates and raises it.
    void raiseMainWidget();
    // Calls task at once when the studio exists; otherwise when it has been built, unless
    // context is gone by then.
    void runAfterMainStudioWidgetConstructed(QObject *context, const std::function<void()> &task);

    const CreateConfig &config() const { return m_config; }

Q_SIGNALS:
    void mainStudioWidgetConstructed();

public Q_SLOTS:
    // After a project has loaded: the window and its modules follow it; the first load
    // centres the window under the mouse cursor and shows it maximised; every load raises
    // it, closes the track configuration panel and applies the project's panel width.
    // Nothing without a studio.
    void onProjectLoaded();

private:
    CreateConfig m_config;
    QPointer<MainStudioWidget> m_mainStudioWidget;
    bool m_shownOnce = false;
};
