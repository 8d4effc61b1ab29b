/*
 * Shows the manager's current step in a narrow panel at the studio's upper right and passes the
 * user's clicks on as signals. It keeps no step of its own: the manager's index signal calls sync,
 * which first refills the texts and then fits and places the panel, because the height follows
 * from the text. A change of the studio's size repeats just the placing. Finishing closes the page
 * through its own connection, whereas leaving early goes through a question and then exit().
 */
#include "Feature/Guide/Rookie/RookieGuidePage.h"

#include <QFrame>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"
#include "Feature/Guide/Rookie/RookieGuidePageNavigator.h"
#include "Feature/Guide/Rookie/RookieGuidePageTopCard.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

// Fixed width; the height follows the text of the step.
constexpr int kPageWidth = 300;
// Distance kept from the parent's right edge and from the bar above.
constexpr int kEdgeGap = 10;

// The sheets passed in select by "#name", so the object name must equal the one in the sheet.
QFrame *makeFrame(QWidget *parent, const QString &name, const QString &style)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(style);
    return frame;
}

// The ignored horizontal policy keeps a long line from widening the page. The text wraps instead,
// within at most 300 - 13 - 13 = 274 pixels.
QLabel *makeLabel(
    QWidget *parent, const QString &name, QSizePolicy::Policy vertical, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setSizePolicy(QSizePolicy::Ignored, vertical);
    label->setStyleSheet(style);
    label->setWordWrap(true);
    return label;
}

} // namespace

RookieGuidePage::RookieGuidePage(QWidget *parent)
    : QWidget(parent)
{
    // Creates the child widgets that the connections and the first sync below rely on.
    setupUi();
    // Adds no window type, so with a parent the page remains a child widget inside it.
    // syncUIGeometry depends on this, as it works in the parent's coordinates.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing also frees the page, which is how the manager's QPointer to it becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    MovableWidgetHelper::fakeNativeFrame(this, m_rootFrame);

    // The close button leads to a question first; the other signals are passed straight on to the
    // manager.
    connect(m_topCard, &RookieGuidePageTopCard::closeAsked, this, &RookieGuidePage::askExit);
    connect(m_topCard, &RookieGuidePageTopCard::restartAsked, this, &RookieGuidePage::restartAsked);
    connect(m_navigator, &RookieGuidePageNavigator::prevAsked, this, &RookieGuidePage::prevAsked);
    connect(m_navigator, &RookieGuidePageNavigator::nextAsked, this, &RookieGuidePage::nextAsked);
    connect(
        m_navigator, &RookieGuidePageNavigator::finishAsked, this, &RookieGuidePage::finishAsked);
    // The single route by which a new step reaches the page: prev, next and restart come back
    // through this signal.
    if (RookieGuideManager *guide = manager())
        connect(guide, &RookieGuideManager::currentPageIndexChanged, this, &RookieGuidePage::sync);
    // Made before the manager connects its own handlers: the page is closed by the time the
    // manager's finish handling runs.
    connect(this, &RookieGuidePage::finishAsked, this, &QWidget::close);
    // The page is placed by hand and not by a layout of the parent, so it has to follow the
    // studio's size itself.
    if (MainStudioWidget *studio
        = CreateManager::instance() ? CreateManager::instance()->getMainStudioWidget() : nullptr)
        connect(studio, &MainStudioWidget::sizeChanged, this, &RookieGuidePage::syncUIGeometry);
    // The label opens nothing itself: every link the user follows goes through the one opener.
    connect(m_descriptionLabel, &QLabel::linkActivated, this,
        [](const QString &link) { UrlOpener::open(QUrl(link)); });

    // Fills the page at once, as the index signal comes just when the index changes and the
    // manager has already set it. Texts go first because the geometry is measured from them.
    syncUIContent();
    syncUIGeometry();
}

RookieGuidePage::~RookieGuidePage() = default;

void RookieGuidePage::setupUi()
{
    resize(kPageWidth, 460);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumWidth(kPageWidth);
    setMaximumWidth(kPageWidth);

    auto *rootLayout = new QVBoxLayout(this);
    rootLayout->setObjectName(QStringLiteral("rootLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    // Keeps the page at its size hint, so it grows and shrinks as the steps bring longer or
    // shorter texts.
    rootLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_rootFrame = makeFrame(this, QStringLiteral("rootFrame"),
        QStringLiteral("#rootFrame {\n\tborder-radius: 10px;\n}"));
    auto *rootFrameLayout = new QVBoxLayout(m_rootFrame);
    rootFrameLayout->setSpacing(0);
    rootFrameLayout->setContentsMargins(0, 0, 0, 0);

    m_contentFrame = makeFrame(m_rootFrame, QStringLiteral("contentFrame"),
        QStringLiteral("#contentFrame {\n\tborder: white solid 1px;\n\tborder-radius: "
                       "10px;\n\tbackground: white;\n}"));
    auto *contentLayout = new QVBoxLayout(m_contentFrame);
    contentLayout->setSpacing(10);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    m_topCard = new RookieGuidePageTopCard(m_contentFrame);
    m_topCard->setObjectName(QStringLiteral("topCard"));
    contentLayout->addWidget(m_topCard);

    auto *textLayout = new QVBoxLayout();
    textLayout->setSpacing(4);
    // -1: the style's default, as the form leaves top and bottom.
    textLayout->setContentsMargins(13, -1, 13, -1);
    m_titleLabel = makeLabel(m_contentFrame, QStringLiteral("titleLabel"), QSizePolicy::Preferred,
        QStringLiteral("font-size: 13px;\nfont-weight: 700;\ncolor: black;"));
    m_descriptionLabel
        = makeLabel(m_contentFrame, QStringLiteral("descriptionLabel"), QSizePolicy::Expanding,
            QStringLiteral("font-size: 13px;\nfont-weight: 400;\ncolor: black;"));
    // Set explicitly, so that the markup of the description is read as rich text without Qt having
    // to guess the format.
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_descriptionLabel->setOpenExternalLinks(false);
    textLayout->addWidget(m_titleLabel);
    textLayout->addWidget(m_descriptionLabel);
    contentLayout->addLayout(textLayout);

    auto *navigatorLayout = new QVBoxLayout();
    navigatorLayout->setSpacing(0);
    navigatorLayout->setContentsMargins(13, 0, 13, 14);
    m_navigator = new RookieGuidePageNavigator(m_contentFrame);
    m_navigator->setObjectName(QStringLiteral("navigator"));
    navigatorLayout->addWidget(m_navigator);
    contentLayout->addLayout(navigatorLayout);

    rootFrameLayout->addWidget(m_contentFrame);
    rootLayout->addWidget(m_rootFrame);
}

// Looked up on each call and not stored, so callers must handle null, which the manager's
// instance() returns during teardown.
RookieGuideManager *RookieGuidePage::manager() const
{
    return RookieGuideManager::instance();
}

// May create the model, since the manager builds it on first use.
RookieGuideDataModel *RookieGuidePage::model() const
{
    RookieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

void RookieGuidePage::sync()
{
    syncUIContent();
    syncUIGeometry();
}

// Without a manager or model the labels keep their present text.
void RookieGuidePage::syncUIContent()
{
    RookieGuideManager *guide = manager();
    RookieGuideDataModel *data = model();
    if (!guide || !data)
        return;
    const RookieGuidePageData step = data->getData(guide->currentPageIndex());
    m_titleLabel->setText(step.title);
    m_descriptionLabel->setText(step.styledDescription());
}

// Fits the height to the contents, then puts the page at the parent's right edge below the top
// bar. In a parent 1280 wide the right edge goes to 1279 - 10 = 1269 and the left to 970; a bar
// ending at 48 puts the top at 58.
void RookieGuidePage::syncUIGeometry()
{
    resize(kPageWidth, sizeHint().height());
    QWidget *parent = parentWidget();
    A_ASSERT(parentWidget());
    MainStudioWidget *studio
        = CreateManager::instance() ? CreateManager::instance()->getMainStudioWidget() : nullptr;
    // A missing studio does not stop the placing; the bar then counts as 0 high and the page
    // starts 10 pixels below the parent's top.
    if (!studio)
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);
    // The resize above still applies without a parent; just the position has nothing to refer to.
    if (!parent)
        return;
    // Without the studio there is no transport bar to keep clear of: the parent's top edge.
    const int barBottom = studio ? studio->getTopBarContainerBottom() : 0;
    // moveRight and moveTop shift the rectangle and keep its size, whereas setRight would change
    // the width.
    QRect area = geometry();
    area.moveRight(parent->rect().right() - kEdgeGap);
    area.moveTop(barBottom + kEdgeGap);
    setGeometry(area);
}

// Returns at once; the answer arrives later through the confirm action. The dialog has no parent,
// so it does not go away with the page.
void RookieGuidePage::askExit()
{
    auto *dialog = new CommonAlertDialog();
    dialog->setObjectName(QStringLiteral("rookieGuideExitAlert"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    dialog->setTitle(tr("您确定退出新手引导吗？"));

    // Has no handler here, so choosing it leaves the guide on the same step.
    auto *cancel = new CommonAlertAction();
    cancel->setTitle(tr("取消"));
    cancel->setStyle(CommonAlertAction::Secondary);
    dialog->addAction(cancel);

    auto *confirm = new CommonAlertAction();
    confirm->setTitle(tr("确定"));
    confirm->setStyle(CommonAlertAction::Primary);
    // The page may be gone (a project load ended the guide) by the time the user answers.
    connect(confirm, &CommonAlertAction::actionClicked, this, &RookieGuidePage::exit);
    dialog->addAction(confirm);

    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->show();
}

// Leaves without asking, both for the confirmed question and for the manager's exitRookieGuide.
// The signal goes out before the close, so the manager's handler deletes the model and shows the
// video tip if needed while the page is still open. Finishing runs the other way round, closing
// first.
void RookieGuidePage::exit()
{
    emit exitAsked();
    close();
}
