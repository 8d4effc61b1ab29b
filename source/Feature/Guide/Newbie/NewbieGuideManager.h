#pragma once

#include <QObject>

// The intro guide for new users. Its pages are not built yet: showing the guide stores the
// confirmed flag and reports finished() on the next turn of the event loop. GUI thread only.
class NewbieGuideManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSettingsFile = QStringLiteral("newbie_guide");
    static inline const QString kGroup = QStringLiteral("newbie_guide_ini");
    static inline const QString kConfirmedKey = QStringLiteral("has_been_confirmed");

    static NewbieGuideManager *instance();

    explicit NewbieGuideManager(QObject *parent = nullptr);

    // True while the guide has not been confirmed.
    bool needToShow() const;
    // Does nothing while a guide is open; otherwise records "IntroStart" and shows it.
    void showGuide();

    static QString settingsFilePath();

Q_SIGNALS:
    // The user finished the guide; the confirmed flag is stored by then.
    void finished();

private:
    bool m_showing = false;
};
