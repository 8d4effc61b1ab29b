#pragma once

#include <QObject>
#include <QPointer>
// Complete: the inline getters turn QPointer<QWidget> into QWidget *.
#include <QWidget>

// The floating progress alerts of AI work over the studio window: one for rendering, one
// for loading parameters, each with a cancel button. Without a studio window an alert is
// only logged. GUI thread only.
class AiPluginTaskUIManager : public QObject
{
    Q_OBJECT

public:
    static AiPluginTaskUIManager *instance();

    explicit AiPluginTaskUIManager(QObject *parent = nullptr);
    ~AiPluginTaskUIManager() override;

    // A second show while the alert is up changes nothing.
    void showAiComposeTaskAlertWidget();
    void dismissAiComposeTaskAlertWidget();
    // The piano roll lives in the studio window, so this alert goes there too.
    void showAiParamsTaskAlertWidget();
    void dismissAiParamsTaskAlertWidget();

    // The alerts on screen now; null when not shown.
    QWidget *aiComposeAlertWidget() const { return m_composeAlert; }
    QWidget *aiParamsAlertWidget() const { return m_paramsAlert; }

Q_SIGNALS:
    // After the alert's cancel button dismissed it.
    void aiComposeAlertWidgetDidCancel();
    void aiParamsAlertWidgetDidCancel();

private:
    // The show and dismiss of either alert; slot is its member.
    void showAlert(
        QPointer<QWidget> &slot, const QString &text, void (AiPluginTaskUIManager::*onCancel)());
    void dismissAlert(QPointer<QWidget> &slot);
    void onComposeCancel();
    void onParamsCancel();
    // Stacks the alerts that are up from the top centre of their window down.
    void arrangeAlerts();
    static QWidget *mainStudioWidget();

    QPointer<QWidget> m_composeAlert;
    QPointer<QWidget> m_paramsAlert;
};
