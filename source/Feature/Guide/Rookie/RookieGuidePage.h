#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class RookieGuideDataModel;
class RookieGuideManager;
class RookieGuidePageNavigator;
class RookieGuidePageTopCard;

// The guide's card laid over the studio's top right, under the transport bar: the step's
// animation, title, text and the back/next buttons. It only asks; the manager answers by
// changing the step. Deletes itself when closed. GUI thread only.
class RookieGuidePage : public QWidget
{
    Q_OBJECT

public:
    // The manager passes the main studio widget.
    explicit RookieGuidePage(QWidget *parent = nullptr);
    ~RookieGuidePage() override;

    RookieGuideManager *manager() const;
    RookieGuideDataModel *model() const;

    RookieGuidePageTopCard *topCard() const { return m_topCard; }
    RookieGuidePageNavigator *navigator() const { return m_navigator; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }

    // Asks the user whether to leave the guide; "确定" calls exit().
    void askExit();
    // Emits exitAsked(), then closes the page.
    void exit();

Q_SIGNALS:
    void prevAsked();
    void nextAsked();
    void finishAsked();
    void restartAsked();
    void exitAsked();

public Q_SLOTS:
    void sync();
    void syncUIContent();
    void syncUIGeometry();

private:
    void setupUi();

    QFrame *m_rootFrame = nullptr;
    QFrame *m_contentFrame = nullptr;
    RookieGuidePageTopCard *m_topCard = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    RookieGuidePageNavigator *m_navigator = nullptr;
};
