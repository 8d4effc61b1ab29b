#pragma once

#include <QImage>
#include <QWidget>

class CommonButton;
class MacOSWindowControlButtons;
class MovableFrameHelper;
class NewbieGuideDataModel;
class NewbieGuideDescriptionWidget;
class NewbieGuideManager;
class QCloseEvent;
class QFrame;
class QLabel;
class WindowsWindowControlButtons;

// The intro guide's window: a frameless, application-modal 440 x 600 page that shows the
// manager's current page and deletes itself when closed. It only asks the manager to move on
// or to finish. GUI thread only.
class NewbieGuidePage : public QWidget
{
    Q_OBJECT

public:
    explicit NewbieGuidePage(QWidget *parent = nullptr);
    ~NewbieGuidePage() override;

    NewbieGuideDataModel *model() const;
    NewbieGuideManager *manager() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void sync();

Q_SIGNALS:
    void nextAsked();
    // Every close, early or at the end, confirms the guide.
    void finishAsked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onNextClicked();

    QFrame *m_rootFrame = nullptr;
    MovableFrameHelper *m_contentFrame = nullptr;
    MacOSWindowControlButtons *m_macWindowControlButtons = nullptr;
    WindowsWindowControlButtons *m_winWindowControlButtons = nullptr;
    QLabel *m_titleLabel = nullptr;
    NewbieGuideDescriptionWidget *m_descriptionWidget = nullptr;
    CommonButton *m_nextButton = nullptr;
    QImage m_backgroundImage;
    bool m_finishAsked = false;
};
