#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class NewbieGuideDataModel;
class NewbieGuidePage;

// The intro guide for new users: its confirmed flag, its one open page window and the page
// index that the window follows. GUI thread only.
class NewbieGuideManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qsizetype currentPageIndex READ currentPageIndex WRITE setCurrentPageIndex NOTIFY
            currentPageIndexChanged)

public:
    static inline const QString kConfigFile = QStringLiteral("newbie_guide");

    // Null during teardown.
    static NewbieGuideManager *instance();

    explicit NewbieGuideManager(QObject *parent = nullptr);
    ~NewbieGuideManager() override;

    // The user-defaults file that holds the confirmed flag.
    static QString configPath();

    bool hasBeenConfirmed() const;
    void setHasBeenConfirmed(bool confirmed);
    bool needToShow() const;

    // Emits finished() at once when confirmed, else shows the guide.
    void showGuideIfNeeded();
    // Opens the guide at page 0 whatever the flag says; a second call while it is open only
    // logs.
    void showGuide();
    bool isNewbieGuideRunning() const;

    qsizetype currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(qsizetype index);

    NewbieGuideDataModel *dataModel() const { return m_dataModel; }

Q_SIGNALS:
    void currentPageIndexChanged();
    // The guide was read through or closed; the confirmed flag is stored by then.
    void finished();

private:
    void stepForward();
    void finishGuide();

    NewbieGuideDataModel *m_dataModel = nullptr;
    QPointer<NewbieGuidePage> m_page;
    qsizetype m_currentPageIndex = 0;
};
