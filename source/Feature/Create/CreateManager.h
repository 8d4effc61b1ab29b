#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"

// Builds the studio and gives the rest of the program its main window; closing that window
// asks the router to end the program. GUI thread only.
class CreateManager : public QObject
{
    Q_OBJECT

public:
    static CreateManager *instance();

    explicit CreateManager(QObject *parent = nullptr);
    ~CreateManager() override;

    // Builds the main studio window once and emits mainStudioWidgetConstructed; every call
    // shows it.
    void constructMainStudioWidget();
    // Hides the studio window when it exists.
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
    // After a project has loaded: the studio's modules follow it (nothing without a studio).
    void onProjectLoaded();

private:
    CreateConfig m_config;
    QPointer<MainStudioWidget> m_mainStudioWidget;
};
