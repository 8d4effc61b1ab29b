#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QVariant>

class QSaveFile;
class VisualAnalyticsDialog;

// The developer's view of tracked analytics events: each event becomes a readable record
// in the record file (which reaches its path when the viewer goes, and only when it holds
// something; readable by the user only), a toast while the toast switch is on, and a
// paragraph of the dialog.
// The switch lives in the user-defaults file "visual_analytics_ini".
// GUI thread only.
class VisualAnalytics : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSettingsFile = QStringLiteral("visual_analytics_ini");
    static inline const QString kSettingsGroup = QStringLiteral("visual_analytics_group");
    static inline const QString kShowToastKey = QStringLiteral("show_toast_key");
    static constexpr int kToastDurationMs = 2500;

    explicit VisualAnalytics(const QString &filePath, QObject *parent = nullptr);
    ~VisualAnalytics() override;

    void enqueue(const QString &name, const QHash<QString, QVariant> &properties);
    // Creates the dialog when there is none, centres, shows and raises it.
    void showVisualAnalyticsDialog();

    void setShowVisualAnalyticsToast(bool show);
    // False until someone switches the toasts on.
    bool getShowVisualAnalyticsToast() const;

    // The text recorded for one event: name, then the properties sorted by key.
    static QString record(const QString &name, const QHash<QString, QVariant> &properties);

private:
    static QString settingsFilePath();
    void startToast();
    void initWidgets();

    QString m_filePath;
    QSaveFile *m_file = nullptr;
    QQueue<QPair<QString, QHash<QString, QVariant>>> m_queue;
    QPointer<VisualAnalyticsDialog> m_dialog;
    bool m_toastShowing = false;
    // The records while no dialog shows them.
    QString m_textBuffer;
};
