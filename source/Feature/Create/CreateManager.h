#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"

class RIRPrepareModel;

// Holds the studio window for the whole run: builds it once, hidden, gives the rest of the
// program that window, brings the window and its modules up to every loaded project (shown
// maximised on the cursor's screen on the first), runs the prepare pipeline after the first
// load and hides the studio on the way back to login. GUI thread only.
class CreateManager : public QObject
{
    Q_OBJECT

public:
    static CreateManager *instance();

    // The parent is not used: the registry owns the manager.
    explicit CreateManager(QObject *parent = nullptr);
    ~CreateManager() override;

    // Builds the main studio window once, hidden, and emits mainStudioWidgetConstructed;
    // later calls only log.
    void constructMainStudioWidget();
    // Asks the save question without a cancel choice, unloads the project whatever the
    // answer, hides the studio window and closes its track configuration panel. Nothing
    // before the window exists.
    void hideCreate();
    // The studio window; null before it is built. Never builds it.
    MainStudioWidget *getMainStudioWidget() const;
    // Restores a minimised window, then shows, activates and raises it and gives it the
    // keyboard focus.
    void raiseMainWidget();
    // Calls task at once when the studio exists; otherwise once it has been built, in the
    // order of registration, unless context is gone by then.
    void runAfterMainStudioWidgetConstructed(QObject *context, const std::function<void()> &task);
    // Calls task once, on a turn of the event loop after the studio window was first shown
    // on a screen, or soon (queued) when it has been already, unless context is gone by then:
    // for start-up work that nothing before the first frame needs.
    void runAfterMainStudioWidgetFirstShown(QObject *context, const std::function<void()> &task);

    // Never null.
    CreateConfig *config() const { return m_config; }
    // The run's prepare pipeline; never null.
    RIRPrepareModel *prepareModel() const { return m_prepareModel; }

Q_SIGNALS:
    void mainStudioWidgetConstructed();
    // Once, on the turn of the event loop after the window's first expose.
    void mainStudioWidgetFirstShown();

public Q_SLOTS:
    // After every project load: closes the after-login loading dialog, brings the window and
    // its modules up to the project (the first load of the process centres the window on
    // the cursor's screen and maximises it), raises it, records "EnterMainPage" and queues
    // the prepare pipeline for the next turn of the event loop. Without a window it only
    // closes the loading dialog.
    void onProjectLoaded();

private:
    CreateConfig *m_config = nullptr;
    QPointer<MainStudioWidget> m_mainWidget;
    RIRPrepareModel *m_prepareModel = nullptr;
    bool m_firstShown = false;
};
