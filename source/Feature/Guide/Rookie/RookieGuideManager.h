#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class GuideEntranceHintDialog;
class RookieGuideDataModel;
class RookieGuidePage;

// The step-by-step guide: its offer, its run over a template project and the current step
// the guide page shows. GUI thread only.
class RookieGuideManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qsizetype currentPageIndex READ currentPageIndex WRITE setCurrentPageIndex NOTIFY
            currentPageIndexChanged)

public:
    static inline const QString kSettingsFile = QStringLiteral("rookie_guide");
    // The offer's place among the guides waiting for their turn (GuideTurns).
    static inline const QString kOfferTurn = QStringLiteral("rookie_guide_offer");

    // Null during teardown.
    static RookieGuideManager *instance();

    explicit RookieGuideManager(QObject *parent = nullptr);
    ~RookieGuideManager() override;

    static QString configPath();
    bool hasBeenConfirmed() const;
    void setHasBeenConfirmed(bool confirmed);
    bool needToShow() const;

    // Offers the guide unless it is confirmed; returns at once (the offer is not modal).
    // While another guide is on screen the offer waits for its turn (GuideTurns).
    void showGuideEntranceDialogIfNeeded();
    // Offers the guide whatever the flag says, in its turn like above; returns at once.
    void showGuideEntranceDialog();
    static QString getGuideEntranceImageUrl();
    // The offer while it is open, else null.
    GuideEntranceHintDialog *entranceDialog() const;

    // Loads the template project and lays the guide page over the studio; does nothing while
    // a guide runs or when the template did not load.
    Q_INVOKABLE void startRookieGuide();
    // Ends a running guide as if the user had left it; the flag stays as it is.
    void exitRookieGuide();
    bool isRookieGuideRunning() const;

    qsizetype currentPageIndex() const;
    void setCurrentPageIndex(qsizetype index);
    // Created on first use; deleted when a guide run ends.
    RookieGuideDataModel *dataModel();

    // The page of the running guide, null when none runs.
    RookieGuidePage *page() const;

Q_SIGNALS:
    void currentPageIndexChanged();

private:
    void showGuideEntranceDialogNow();
    bool loadTemplate();
    void onPrevAsked();
    void onNextAsked();
    void onRestartAsked();
    void onFinishAsked();
    void onExitAsked();
    void deleteDataModel();

    QPointer<RookieGuideDataModel> m_dataModel;
    QPointer<RookieGuidePage> m_page;
    QPointer<GuideEntranceHintDialog> m_entranceDialog;
    qsizetype m_currentPageIndex = 0;
};
