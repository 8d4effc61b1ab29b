/*
 * Builds a frameless, application-modal notice window in code and fills it once with a title, a
 * message and an HTML body. The setters only store text and signal; showing the dialog calls
 * makeContent(), which copies the texts into the labels and sizes the widgets from the label
 * outwards, so the texts must be set before the first showing. The body passes through
 * inertRichText(), which parses it without loading resources, takes images out and writes it as
 * HTML again. The button reports closeClicked before the dialog closes and deletes itself.
 */
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

// Applied as a minimum, so a line with larger text still grows beyond 26 px.
constexpr qreal kBodyLineHeightPx = 26;

// The object name ties the frame to the #name rules in kStyleSheet; a frame renamed here without
// its rule loses its look and raises no error.
QFrame *namedFrame(const char *name, QWidget *parent, QFrame::Shape shape)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    if (shape == QFrame::StyledPanel)
        frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel *namedLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// Constructing the layout with an owner installs it on that widget, which then owns it. A widget
// holds one layout, so call this once per owner.
template <typename Layout>
Layout *namedLayout(const char *name, QWidget *owner, int margin, int spacing)
{
    auto *layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// The #name selectors match the object names set in buildForm(). The leading dot in .QFrame limits
// that rule to plain QFrame objects; without it the rule would also reach subclasses such as
// QLabel.
const char kStyleSheet[] = R"(
.QFrame { border: none; }
#frame { border-radius: 10px; border: 1px solid #343740; background: #343740; }
#topbar { border-top-left-radius: 10px; border-top-right-radius: 10px; background: #343740; }
#contentFrame { border-bottom-left-radius: 10px; border-bottom-right-radius: 10px;
  border: 1px solid #343740; background: #292C32; }
#scrollArea { background: #292C32; border: none; border-radius: 18px; }
#scrollAreaWidgetContents { background: #292C32; border: none; }
#scrollArea QScrollBar:vertical { width: 5px; background: transparent; }
#scrollArea QScrollBar::handle:vertical { background: #4D000000; border-radius: 2px; min-height: 20px; }
#scrollArea QScrollBar::add-line:vertical, #scrollArea QScrollBar::sub-line:vertical { height: 0px; }
#scrollArea QScrollBar::add-page:vertical, #scrollArea QScrollBar::sub-page:vertical { background: transparent; }
#titleLbl { color: #FFFFFF; font-size: 24px; font-weight: 700; }
#messageLbl { color: rgba(255, 255, 255, 0.5); font-size: 13px; font-weight: 400; }
#lineframe { background: #343740; }
#descriptionLbl { color: #FFFFFF; font-size: 13px; font-weight: 400; }
)";

// Reading the server's HTML must fetch nothing: not the images, not linked or imported style
// sheets, not even local files, which a plain QTextDocument would read.
class InertTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    // Answers each request, whatever its type, with an empty but valid value and does not call the
    // base class, since that is where local files would be read.
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(type)
        Q_UNUSED(name)
        return QByteArray();
    }
};

// Walks the frame tree: the frame's own format, then its cells if it is a table, then its child
// frames. A QTextTable is itself a QTextFrame, so nested tables are reached through the recursion.
void dropBackgroundImages(QTextFrame *frame)
{
    // frameFormat() returns a copy, so a change takes effect only when setFrameFormat() writes it
    // back.
    QTextFrameFormat format = frame->frameFormat();
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        frame->setFrameFormat(format);
    }
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                // A cell that spans several rows or columns comes back for each position it
                // covers. After the first visit the property is gone, and the further visits skip
                // it.
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (!cellFormat.hasProperty(QTextFormat::BackgroundImageUrl))
                    continue;
                cellFormat.clearProperty(QTextFormat::BackgroundImageUrl);
                cell.setFormat(cellFormat);
            }
        }
    }
    for (QTextFrame *child : frame->childFrames())
        dropBackgroundImages(child);
}

// The body's HTML re-written from a document that fetched nothing, without anything that
// would make the label fetch when it lays the text out.
QString inertRichText(const QString &html, const QFont &font)
{
    InertTextDocument document;
    // The label's font becomes the default, so text that names no font of its own is written out
    // in the label's style.
    document.setDefaultFont(font);
    document.setHtml(html);
    // Frame and cell formats are not part of the block formats visited below, so they need this
    // pass of their own.
    dropBackgroundImages(document.rootFrame());

    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        blockFormat.clearProperty(QTextFormat::BackgroundImageUrl);
        // A block that brings its own line height keeps it; the others get the 26 px minimum.
        if (!blockFormat.hasProperty(QTextFormat::LineHeightType))
            blockFormat.setLineHeight(kBodyLineHeightPx, QTextBlockFormat::MinimumHeight);
        cursor.setPosition(block.position());
        // setBlockFormat() replaces the whole format, so it is given the edited copy of the
        // block's own; a fresh format would lose alignment, margins and the like.
        cursor.setBlockFormat(blockFormat);

        // Collect first: removing a fragment invalidates the iterator.
        QList<QPair<int, int>> images;
        QList<QPair<QPair<int, int>, QTextCharFormat>> restyled;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat charFormat = fragment.charFormat();
            // An image is a character in the text that carries an image format, so it goes away by
            // deleting that character. A background image is only a property of ordinary text: the
            // property is cleared and the text stays.
            if (charFormat.isImageFormat()) {
                images.append({fragment.position(), fragment.length()});
            } else if (charFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
                charFormat.clearProperty(QTextFormat::BackgroundImageUrl);
                restyled.append({{fragment.position(), fragment.length()}, charFormat});
            }
        }
        // Restyling comes before the removals because it leaves the positions as they are, while
        // each removal shifts the text behind it.
        for (const auto &span : std::as_const(restyled)) {
            cursor.setPosition(span.first.first);
            cursor.setPosition(span.first.first + span.first.second, QTextCursor::KeepAnchor);
            cursor.setCharFormat(span.second);
        }
        // Removed from the back so that the stored positions stay valid: with images at 5 and 9,
        // deleting 9 first leaves 5 in place, whereas deleting 5 first would move the other to 8.
        // The spans lie inside the block, so its separator stays and block.next() still leads on.
        for (auto span = images.crbegin(); span != images.crend(); ++span) {
            cursor.setPosition(span->first);
            cursor.setPosition(span->first + span->second, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    // The label parses this string again in a document of its own, which is not an
    // InertTextDocument. That is why image references are taken out above and not merely left
    // unloaded.
    return document.toHtml();
}

} // namespace

NoticeAlertDailog::NoticeAlertDailog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Comes first: the lines below use m_fakeFrame and m_cancelBtn, which are created there.
    buildForm();
    setWindowTitle(tr("提示"));
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    if (AppInfo *info = AppInfo::instance())
        setWindowIcon(QIcon(info->appIcon()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Closing deletes the object, so the dialog has to be created with new, and a pointer kept
    // beyond the close needs a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this the corners outside the rounded frames would be painted as an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    // The cursor is fetched again for this widget when the pixel ratio changes, as it may when the
    // window moves to another screen.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this]() {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });
    MovableWidgetHelper::fakeNativeFrame(this, m_fakeFrame);

    m_cancelBtn->setTitle(tr("知道了"));
    m_cancelBtn->setStyle(CommonButton::Primary);
    connect(m_cancelBtn, &CommonButton::clicked, this, &NoticeAlertDailog::onCancelClicked);
}

NoticeAlertDailog::~NoticeAlertDailog() = default;

void NoticeAlertDailog::buildForm()
{
    setObjectName(QStringLiteral("NoticeAlertDailog"));
    resize(416, 512);
    setStyleSheet(QLatin1String(kStyleSheet));

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    dialogLayout->setContentsMargins(0, 0, 0, 0);

    m_fakeFrame = namedFrame("fakeFrame", this, QFrame::StyledPanel);
    dialogLayout->addWidget(m_fakeFrame);
    auto *fakeLayout = namedLayout<QVBoxLayout>("verticalLayout", m_fakeFrame, 0, 0);

    m_frame = namedFrame("frame", m_fakeFrame, QFrame::StyledPanel);
    m_frame->setFixedWidth(388);
    m_frame->setMaximumHeight(550);
    fakeLayout->addWidget(m_frame);
    auto *frameLayout = namedLayout<QVBoxLayout>("verticalLayout_5", m_frame, 0, 0);

    // A frameless window has no system title bar, so this strip is connected to the dialog to move
    // it.
    auto *topbar = new MovableWidgetHelper(m_frame);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setFixedHeight(32);
    topbar->connectMoveSignalWith(this);
    frameLayout->addWidget(topbar);

    m_contentFrame = namedFrame("contentFrame", m_frame, QFrame::StyledPanel);
    frameLayout->addWidget(m_contentFrame);
    auto *contentLayout = namedLayout<QVBoxLayout>("verticalLayout_2", m_contentFrame, 0, 0);
    // Replaces the zero margins just set by the helper, leaving 1 px at the top, right and bottom.
    contentLayout->setContentsMargins(0, 1, 1, 1);

    m_scrollFrame = namedFrame("scrollFrame", m_contentFrame, QFrame::NoFrame);
    m_scrollFrame->setMinimumHeight(400);
    m_scrollFrame->setMaximumHeight(450);
    m_scrollFrame->setMaximumWidth(388);
    contentLayout->addWidget(m_scrollFrame);
    auto *scrollFrameLayout = namedLayout<QVBoxLayout>("verticalLayout_3", m_scrollFrame, 14, 0);

    auto *scrollArea = new QScrollArea(m_scrollFrame);
    m_scrollArea = scrollArea;
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setMaximumWidth(364);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area fit the content widget to its viewport, so the content follows the
    // available width and only its height scrolls.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollFrameLayout->addWidget(scrollArea);

    m_scrollAreaWidgetContents = new QWidget;
    m_scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *contentsLayout
        = namedLayout<QVBoxLayout>("verticalLayout_8", m_scrollAreaWidgetContents, 0, 0);

    m_scrollContentFrame
        = namedFrame("scrollContentFrame", m_scrollAreaWidgetContents, QFrame::StyledPanel);
    contentsLayout->addWidget(m_scrollContentFrame, 0, Qt::AlignTop);
    auto *scrollContentLayout
        = namedLayout<QVBoxLayout>("verticalLayout_7", m_scrollContentFrame, 0, 14);

    m_textFrame = namedFrame("textFrame", m_scrollContentFrame, QFrame::NoFrame);
    auto *textLayout = namedLayout<QVBoxLayout>("verticalLayout_10", m_textFrame, 0, 14);
    // Server texts: never interpreted as markup.
    m_titleLbl = namedLabel("titleLbl", m_textFrame);
    m_titleLbl->setTextFormat(Qt::PlainText);
    m_titleLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLayout->addWidget(m_titleLbl);
    m_messageLbl = namedLabel("messageLbl", m_textFrame);
    m_messageLbl->setTextFormat(Qt::PlainText);
    m_messageLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLayout->addWidget(m_messageLbl);
    scrollContentLayout->addWidget(m_textFrame, 0, Qt::AlignTop);

    QFrame *line = namedFrame("lineframe", m_scrollContentFrame, QFrame::NoFrame);
    line->setFixedHeight(1);
    namedLayout<QHBoxLayout>("horizontalLayout", line, 0, 0);
    scrollContentLayout->addWidget(line, 0, Qt::AlignTop);

    m_descriptionFrame = namedFrame("descriptionFrame", m_scrollContentFrame, QFrame::NoFrame);
    // The widths nest: 388 less the two 14 px margins leaves about 360 for the scroll area, and
    // 330 for the body leaves room there for the 5 px scroll bar. The horizontal bar is off, so a
    // body wider than the viewport would be cut off.
    m_descriptionFrame->setFixedWidth(330);
    auto *descriptionLayout
        = namedLayout<QHBoxLayout>("horizontalLayout_3", m_descriptionFrame, 0, 0);
    m_descriptionLbl = namedLabel("descriptionLbl", m_descriptionFrame);
    m_descriptionLbl->setTextFormat(Qt::RichText);
    m_descriptionLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Links go through onLinkActivated, which lets only https reach the browser.
    m_descriptionLbl->setOpenExternalLinks(false);
    // With this flag alone links react to the mouse, but the text cannot be selected and links
    // cannot be reached by keyboard.
    m_descriptionLbl->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_descriptionLbl, &QLabel::linkActivated, this, &NoticeAlertDailog::onLinkActivated);
    descriptionLayout->addWidget(m_descriptionLbl, 0, Qt::AlignLeft);
    scrollContentLayout->addWidget(m_descriptionFrame, 0, Qt::AlignTop);
    // Called after the content's layouts are in place, as QScrollArea requires for the content to
    // show. It also takes ownership of the widget, which was created without a parent.
    scrollArea->setWidget(m_scrollAreaWidgetContents);

    QFrame *buttonFrame = namedFrame("buttonFrame", m_contentFrame, QFrame::NoFrame);
    buttonFrame->setFixedHeight(50);
    auto *buttonLayout = namedLayout<QHBoxLayout>("horizontalLayout_2", buttonFrame, 8, 8);
    m_cancelBtn = new CommonButton(buttonFrame);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setFixedSize(116, 34);
    // Equal stretches on both sides keep the button centred.
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_cancelBtn);
    buttonLayout->addStretch();
    contentLayout->addWidget(buttonFrame);
}

void NoticeAlertDailog::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    // Like the message and the description, the title is only stored here. makeContent() reads it
    // once, so a change after the first showing emits its signal but does not reach the label.
    m_title = title;
    Q_EMIT titleChanged();
}

void NoticeAlertDailog::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void NoticeAlertDailog::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    Q_EMIT descriptionChanged();
}

void NoticeAlertDailog::open()
{
    // Application-modal like show(); QDialog::open would make it window-modal.
    show();
}

// QWidget::show() is not virtual, so a call through a QWidget pointer would bypass this method and
// show the dialog without its content.
void NoticeAlertDailog::show()
{
    // Done before showing, so the window first appears with its texts and final size.
    makeContent();
    raise();
    QDialog::show();
}

int NoticeAlertDailog::exec()
{
    // Blocking callers need the same preparation, because QDialog::exec() does not go through the
    // show() above.
    makeContent();
    raise();
    return QDialog::exec();
}

void NoticeAlertDailog::makeContent()
{
    // Only the first showing fills and sizes the window; showing it again keeps both as they are.
    if (m_contentMade)
        return;
    m_contentMade = true;

    // An empty text hides its label, so the layout leaves neither a blank line nor the 14 px
    // spacing for it.
    m_titleLbl->setVisible(!m_title.isEmpty());
    if (!m_title.isEmpty())
        m_titleLbl->setText(m_title);
    m_titleLbl->adjustSize();

    m_messageLbl->setVisible(!m_message.isEmpty());
    if (!m_message.isEmpty())
        m_messageLbl->setText(m_message);
    m_messageLbl->adjustSize();
    m_textFrame->adjustSize();

    m_scrollFrame->setVisible(!m_description.isEmpty());
    if (!m_description.isEmpty()) {
        // Applies the style sheet now. An unpolished label could still report the default font,
        // and the body would then be parsed with that in place of the 13 px from kStyleSheet.
        m_descriptionLbl->ensurePolished();
        m_descriptionLbl->setText(inertRichText(m_description, m_descriptionLbl->font()));
    }
    // The label wraps its words, so its height follows from its width. The width, 330 from the
    // frame, must therefore be fixed before the size adjustments below.
    m_descriptionLbl->setFixedWidth(m_descriptionFrame->width());

    // Works from the label outwards to the dialog, since a container takes its size from what it
    // holds.
    m_descriptionLbl->adjustSize();
    m_descriptionFrame->adjustSize();
    m_scrollContentFrame->adjustSize();
    m_scrollAreaWidgetContents->adjustSize();
    m_scrollArea->adjustSize();
    m_scrollFrame->adjustSize();
    m_contentFrame->adjustSize();
    m_fakeFrame->adjustSize();
    m_frame->adjustSize();
    adjustSize();
}

void NoticeAlertDailog::onLinkActivated(const QString &link)
{
    UrlOpener::openHttpsLink(link);
}

void NoticeAlertDailog::onCancelClicked()
{
    // A handler of closeClicked may delete the dialog. The QPointer then reads null and the method
    // returns without touching a member.
    QPointer<NoticeAlertDailog> self(this);
    Q_EMIT closeClicked();
    if (!self)
        return;
    // accept() sets the result and ends a running exec(). Deletion may be requested more than once
    // on the way out; deleteLater() allows that, and the object is still deleted only once, after
    // control returns to the event loop.
    accept();
    close();
    deleteLater();
}
