/*
 * Shows the intro guide as a frameless, application-modal window with a title, description rows
 * and one button over a background picture. The page holds no index of its own: a click emits
 * nextAsked(), the manager moves the index, and its change signal leads back to sync(), which
 * loads the title and picture. The description widget follows the same signal by itself. On the
 * last page the button closes the window, and the close event emits finishAsked() once.
 */
#include "Feature/Guide/Newbie/NewbieGuidePage.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Movable/MovableFrameHelper.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuideDescriptionWidget.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"

namespace {

// Has to match the 10px border-radius of the root and content frames below, or the picture's
// corners would not line up with theirs.
constexpr qreal kCornerRadius = 10;

// Passing an owner installs the layout on that widget, so this suits a widget's top layout; nested
// layouts are created directly.
template <typename Layout>
Layout *tightLayout(QWidget *owner, int spacing)
{
    auto *layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

NewbieGuidePage::NewbieGuidePage(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(440, 600);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Leaves the area outside the root frame's rounded corners transparent instead of filling the
    // window's square.
    setAttribute(Qt::WA_TranslucentBackground);
    // The manager keeps only a QPointer to the page, so closing has to delete it; a page merely
    // hidden would still count as running and block the next showGuide().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    auto *pageLayout = tightLayout<QVBoxLayout>(this, 0);
    m_rootFrame = new QFrame(this);
    m_rootFrame->setObjectName(QStringLiteral("rootFrame"));
    m_rootFrame->setStyleSheet(
        QStringLiteral("#rootFrame {\n\tborder-radius: 10px;\n\tbackground-color: #202226;\n}"));
    pageLayout->addWidget(m_rootFrame);

    auto *rootLayout = tightLayout<QVBoxLayout>(m_rootFrame, 0);
    m_contentFrame = new MovableFrameHelper(m_rootFrame);
    m_contentFrame->setObjectName(QStringLiteral("contentFrame"));
    m_contentFrame->setStyleSheet(
        QStringLiteral("#contentFrame {\n\tborder-radius: 10px;\n\tborder: none;\n}"));
    // A frameless window has no title bar to drag, so the content frame's move signal is tied to
    // the window.
    m_contentFrame->connectMoveSignalWith(this);
    // The picture is painted from eventFilter(), on the frame itself, so it lies beneath the
    // frame's child widgets.
    m_contentFrame->installEventFilter(this);
    rootLayout->addWidget(m_contentFrame);

    auto *contentLayout = tightLayout<QVBoxLayout>(m_contentFrame, 0);
    contentLayout->setContentsMargins(20, 14, 20, 40);

    auto *topWidget = new QWidget(m_contentFrame);
    topWidget->setObjectName(QStringLiteral("topWidget"));
    auto *topLayout = tightLayout<QHBoxLayout>(topWidget, 0);
    m_macWindowControlButtons
        = new MacOSWindowControlButtons(BaseWindowControlButtons::CloseButton, topWidget);
    m_macWindowControlButtons->setObjectName(QStringLiteral("macWindowControlButtons"));
    m_macWindowControlButtons->setForceLegacyMode(true);
    m_macWindowControlButtons->setMarginMode(MacOSWindowControlButtons::NoMargin);
    topLayout->addWidget(m_macWindowControlButtons);
    // The stretch keeps the macOS buttons at the left edge and the Windows ones at the right.
    topLayout->addStretch();
    m_winWindowControlButtons
        = new WindowsWindowControlButtons(BaseWindowControlButtons::CloseButton, topWidget);
    m_winWindowControlButtons->setObjectName(QStringLiteral("winWindowControlButtons"));
    m_winWindowControlButtons->setLegacyMode(true);
    topLayout->addWidget(m_winWindowControlButtons);
    contentLayout->addWidget(topWidget);

    auto *textLayout = new QVBoxLayout;
    textLayout->setSpacing(14);
    // Top and bottom stay at the style's default for a nested layout.
    textLayout->setContentsMargins(20, -1, 0, -1);
    m_titleLabel = new QLabel(m_contentFrame);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(
        QStringLiteral("color: white;\nfont-size: 42px;\nfont-weight: 700;"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Translations run longer than the source's two lines: they wrap within the page.
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setIndent(0);
    // The title has the only stretch in this column, so it takes the spare height; being
    // bottom-aligned, its text stays just above the rows however many there are.
    textLayout->addWidget(m_titleLabel, 1);
    m_descriptionWidget = new NewbieGuideDescriptionWidget(m_contentFrame);
    m_descriptionWidget->setObjectName(QStringLiteral("descriptionWidget"));
    textLayout->addWidget(m_descriptionWidget);
    contentLayout->addLayout(textLayout);

    contentLayout->addSpacerItem(new QSpacerItem(20, 46, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *buttonLayout = new QHBoxLayout;
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(0);
    buttonLayout->addStretch();
    m_nextButton = new CommonButton(m_contentFrame);
    // The kit's style sheet selects by name: named before it is styled.
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setFixedSize(200, 34);
    m_nextButton->setFlat(true);
    m_nextButton->setStyle(CommonButton::Primary);
    m_nextButton->setTitle(tr("继续"));
    buttonLayout->addWidget(m_nextButton);
    buttonLayout->addStretch();
    contentLayout->addLayout(buttonLayout);

    MovableWidgetHelper::fakeNativeFrame(this, m_rootFrame);

    // Connected to a slot of the page, not straight to the manager, because the same button either
    // steps or closes depending on the index.
    connect(m_nextButton, &QPushButton::clicked, this, &NewbieGuidePage::onNextClicked);
    if (NewbieGuideManager *guide = manager())
        connect(guide, &NewbieGuideManager::currentPageIndexChanged, this, &NewbieGuidePage::sync);
    // Comes last because it writes to the title label and content frame, and the index signal will
    // not fire for the page already current.
    sync();
}

NewbieGuidePage::~NewbieGuidePage() = default;

NewbieGuideDataModel *NewbieGuidePage::model() const
{
    NewbieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

NewbieGuideManager *NewbieGuidePage::manager() const
{
    return NewbieGuideManager::instance();
}

void NewbieGuidePage::sync()
{
    NewbieGuideManager *guide = manager();
    NewbieGuideDataModel *pages = model();
    // Without a manager or model the page keeps the title and picture it has.
    if (!guide || !pages)
        return;
    const NewbieGuidePageData &page = pages->getData(guide->currentPageIndex());
    m_titleLabel->setText(page.title);
    m_backgroundImage = QImage(page.backgroundImage);
    // Setting the image repaints nothing by itself; the update brings the paint event in which
    // eventFilter() draws it.
    m_contentFrame->update();
}

bool NewbieGuidePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_contentFrame || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    QPainter painter(m_contentFrame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame's style sheet rounds only what the style draws, so the picture needs its own clip.
    painter.setClipPath(
        QPainterPathHelper::painterPathOfRoundedRect(m_contentFrame->rect(), kCornerRadius));
    // A picture that did not load is null: nothing drawn, the root frame's colour shows.
    painter.drawImage(
        QRectF(m_contentFrame->rect()), m_backgroundImage, QRectF(m_backgroundImage.rect()));
    // Consuming the event skips the frame's own painting, which would otherwise follow and could
    // cover the picture. Child widgets get their own paint events and still appear.
    return true;
}

// The guide ends here and not in the button handler, so closing the window early also confirms it.
// The signal goes out before the base class handles the event, while the page still exists.
void NewbieGuidePage::closeEvent(QCloseEvent *event)
{
    // A page closed again before its deletion has run must not end the guide twice.
    if (!m_finishAsked) {
        m_finishAsked = true;
        emit finishAsked();
    }
    QWidget::closeEvent(event);
}

void NewbieGuidePage::onNextClicked()
{
    NewbieGuideManager *guide = manager();
    NewbieGuideDataModel *pages = model();
    // With four pages, index 2 passes (2 < 3) and asks for the next page; index 3 falls through to
    // the end. The same bound guards stepForward(), so a click never trips its assertion. With no
    // manager the button simply closes the page.
    if (guide && pages && guide->currentPageIndex() < pages->count() - 1) {
        emit nextAsked();
        return;
    }
    // Sent only when the button ends the guide; a window closed any other way does not pass here.
    AnalyticsPlugin::event(QStringLiteral("IntroEnd"), {});
    close();
}
