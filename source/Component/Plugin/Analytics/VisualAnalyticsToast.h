#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

class QEnterEvent;
class QTableWidget;
class QTimer;

// One analytics event shown for a moment in the top-right corner of the screen: it drops
// in, stays while the mouse rests on it and deletes itself when its time is up.
// GUI thread only.
class VisualAnalyticsToast : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 353;
    static constexpr int kDropInMs = 600;
    // Durations up to kShortestAskedMs become kShortestShownMs.
    static constexpr int kShortestAskedMs = 1000;
    static constexpr int kShortestShownMs = 1500;

    explicit VisualAnalyticsToast(QWidget *parent = nullptr);

    // A new toast (no parent) showing the event for durationMs in total; null for an
    // empty name.
    static VisualAnalyticsToast *toast(
        const QString &name, const QHash<QString, QVariant> &properties, int durationMs);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showAnimation(
        const QString &name, const QHash<QString, QVariant> &properties, int durationMs);

    QTableWidget *m_table = nullptr;
    QTimer *m_hideTimer = nullptr;
    bool m_paused = false;
    int m_remainingMs = 0;
};
