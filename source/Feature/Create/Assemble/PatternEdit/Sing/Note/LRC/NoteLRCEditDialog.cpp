/*
 * Builds and runs the lyric box, from its widgets and styles to the one answer it gives. The
 * constructor lays out the form, styles it, sets the window up as a frameless modal dialog and
 * ties the two option boxes to the lyric edit manager. The opener then passes the note counts and
 * the text before showing it, and changes to the text or to the skip option refresh the count
 * line. Both buttons and an outside close lead to a single editFinished, guarded by m_finished,
 * after which the window closes and deletes itself.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/TextEdit/CommonTextEdit.h"
#include "Component/LanguageUtils/LRCHelper/LRCSplitter.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

namespace {

// The box opens at kInitialSize, set by resize() in buildForm(); kPreferredSize is what sizeHint()
// reports to a layout or to adjustSize(). The initial height equals the minimum height, so a user
// can make a new box taller but not shorter.
const QSize kPreferredSize(388, 500);
const QSize kMinimumSize(200, 280);
const QSize kInitialSize(295, 280);
const QSize kTitleButtonSize(32, 32);
const QSize kCheckBoxSize(14, 14);

// Macros rather than constants, because the style strings below join them with the neighbouring
// literals at compile time.
#define QOV_LRC_RES ":/res/Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/"
#define QOV_CHECKBOX_RES ":/res/Base/UIKit/Common/Checkbox/"

// The indicator's 14px must match kCheckBoxSize: the boxes carry no text, so the indicator fills
// the whole widget and would be cut off if it were larger.
const char *const kCheckBoxStyle = "QCheckBox { border: none; color: #FFFFFF; }"
                                   "QCheckBox::indicator { width: 14px; height: 14px; }"
                                   "QCheckBox::indicator:checked { image: url(" QOV_CHECKBOX_RES
                                   "checked.svg); }"
                                   "QCheckBox::indicator:unchecked { image: url(" QOV_CHECKBOX_RES
                                   "unchecked.svg); }";

// The object name matters beyond lookup: applyStyle() selects these frames by "#name", so renaming
// one here without its rule there loses its look.
QFrame *makeFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Giving the layout its parent in the constructor installs it on that widget at once. Margins are
// zero unless passed in, replacing the style's own default margins.
template <typename Layout>
Layout *makeLayout(const QString &name, QWidget *parent, const QMargins &margins = {})
{
    auto *layout = new Layout(parent);
    layout->setObjectName(name);
    layout->setContentsMargins(margins);
    return layout;
}

// The width is only the preferred one; the expanding policy lets the spacer take up what the row
// has left. The layout it is added to owns it.
QSpacerItem *horizontalSpacer(int width)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// The box's widgets by the names the style sheets and the tests find them by.
struct NoteLRCEditDialog::Form
{
    // These pointers own nothing. Each widget and layout has a Qt parent inside the dialog and is
    // deleted with it, so Form needs no destructor of its own.
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *conFrame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QFrame *frame_3 = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QFrame *frame_4 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *cancelBtn = nullptr;
    QLabel *label = nullptr;
    QPushButton *okBtn = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    CommonTextEdit *textEdit = nullptr;
    QFrame *frame_2 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QCheckBox *skipTenutoCheckBox = nullptr;
    QPushButton *skipTenutoTextButton = nullptr;
    QPushButton *continueFillTextButton = nullptr;
    QCheckBox *continueFillCheckBox = nullptr;
};

NoteLRCEditDialog::NoteLRCEditDialog(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_ui(std::make_unique<Form>())
{
    // buildForm() has to come first, since the steps after it dereference the widgets it makes.
    // The options are connected last, once the form is complete.
    buildForm();
    applyStyle();
    applyWindowSettings();
    // Pasted rich text arrives as plain text.
    m_ui->textEdit->setAcceptRichText(false);
    connectOptions();
}

// Defined here because Form is complete only in this source file, and the unique_ptr needs the
// complete type to delete it.
NoteLRCEditDialog::~NoteLRCEditDialog() = default;

void NoteLRCEditDialog::buildForm()
{
    Form &ui = *m_ui;
    setObjectName(QStringLiteral("NoteLRCEditDialog"));
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);
    ui.verticalLayout = makeLayout<QVBoxLayout>(QStringLiteral("verticalLayout"), this);

    ui.conFrame = makeFrame(QStringLiteral("conFrame"), this);
    ui.conFrame->setMinimumHeight(100);
    ui.conFrame->setLineWidth(0);
    ui.verticalLayout->addWidget(ui.conFrame);
    ui.verticalLayout_2 = makeLayout<QVBoxLayout>(QStringLiteral("verticalLayout_2"), ui.conFrame);
    ui.verticalLayout_2->setSpacing(0);

    // Title bar: back, count line, ok.
    ui.frame_3 = makeFrame(QStringLiteral("frame_3"), ui.conFrame);
    ui.frame_3->setFixedHeight(32);
    ui.verticalLayout_2->addWidget(ui.frame_3);
    ui.horizontalLayout_3
        = makeLayout<QHBoxLayout>(QStringLiteral("horizontalLayout_3"), ui.frame_3);
    ui.frame_4 = new QFrame(ui.frame_3);
    ui.frame_4->setObjectName(QStringLiteral("frame_4"));
    ui.frame_4->setFixedHeight(32);
    ui.horizontalLayout_3->addWidget(ui.frame_4);
    ui.horizontalLayout = makeLayout<QHBoxLayout>(QStringLiteral("horizontalLayout"), ui.frame_4);
    ui.cancelBtn = new QPushButton(ui.frame_4);
    ui.cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    ui.cancelBtn->setFixedSize(kTitleButtonSize);
    // The shortcut acts as a click on the button, so Escape reaches cancel() through the same
    // connection as the mouse.
    ui.cancelBtn->setShortcut(QKeySequence(tr("Esc")));
    ui.horizontalLayout->addWidget(ui.cancelBtn);
    // With an equally stretching spacer on each side and two buttons of the same size, the count
    // line stays in the middle of the bar as the window widens.
    ui.horizontalLayout->addItem(horizontalSpacer(99));
    ui.label = new QLabel(ui.frame_4);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setMinimumHeight(32);
    ui.horizontalLayout->addWidget(ui.label);
    ui.horizontalLayout->addItem(horizontalSpacer(98));
    ui.okBtn = new QPushButton(ui.frame_4);
    ui.okBtn->setObjectName(QStringLiteral("okBtn"));
    ui.okBtn->setFixedSize(kTitleButtonSize);
    ui.horizontalLayout->addWidget(ui.okBtn);

    // The text.
    ui.frame = makeFrame(QStringLiteral("frame"), ui.conFrame);
    ui.verticalLayout_2->addWidget(ui.frame);
    ui.horizontalLayout_2 = makeLayout<QHBoxLayout>(
        QStringLiteral("horizontalLayout_2"), ui.frame, QMargins(14, 22, 14, 10));
    ui.textEdit = new CommonTextEdit(ui.frame);
    ui.textEdit->setObjectName(QStringLiteral("textEdit"));
    // Set on the viewport, because that child, not the edit itself, lies under the mouse over the
    // text.
    ui.textEdit->viewport()->setCursor(Qt::IBeamCursor);
    ui.textEdit->setFocusPolicy(Qt::StrongFocus);
    ui.textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui.textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.textEdit->setCursorWidth(2);
    ui.horizontalLayout_2->addWidget(ui.textEdit);

    // The options.
    ui.frame_2 = makeFrame(QStringLiteral("frame_2"), ui.conFrame);
    ui.frame_2->setFixedHeight(33);
    ui.verticalLayout_2->addWidget(ui.frame_2);
    ui.horizontalLayout_4 = makeLayout<QHBoxLayout>(
        QStringLiteral("horizontalLayout_4"), ui.frame_2, QMargins(14, 0, 14, 0));
    ui.skipTenutoCheckBox = new QCheckBox(ui.frame_2);
    ui.skipTenutoCheckBox->setObjectName(QStringLiteral("skipTenutoCheckBox"));
    ui.skipTenutoCheckBox->setFixedSize(kCheckBoxSize);
    ui.horizontalLayout_4->addWidget(ui.skipTenutoCheckBox);
    ui.skipTenutoTextButton = new QPushButton(tr("跳过延音符"), ui.frame_2);
    ui.skipTenutoTextButton->setObjectName(QStringLiteral("skipTenutoTextButton"));
    ui.skipTenutoTextButton->setFlat(true);
    ui.horizontalLayout_4->addWidget(ui.skipTenutoTextButton);
    ui.horizontalLayout_4->addItem(horizontalSpacer(280));
    ui.continueFillTextButton = new QPushButton(tr("顺延歌词填充"), ui.frame_2);
    ui.continueFillTextButton->setObjectName(QStringLiteral("continueFillTextButton"));
    ui.continueFillTextButton->setFlat(true);
    ui.horizontalLayout_4->addWidget(ui.continueFillTextButton);
    ui.continueFillCheckBox = new QCheckBox(ui.frame_2);
    ui.continueFillCheckBox->setObjectName(QStringLiteral("continueFillCheckBox"));
    ui.continueFillCheckBox->setFixedSize(kCheckBoxSize);
    ui.horizontalLayout_4->addWidget(ui.continueFillCheckBox);

    // Tab goes from the text to the skip box and on to the ok button.
    setTabOrder(ui.textEdit, ui.skipTenutoCheckBox);
    setTabOrder(ui.skipTenutoCheckBox, ui.okBtn);

    // The text buttons are the check boxes' labels.
    connect(ui.skipTenutoTextButton, &QPushButton::clicked, ui.skipTenutoCheckBox,
        &QCheckBox::click);
    // click() rather than setChecked(): it also emits clicked, just as a press on the box itself
    // would. The skip box depends on that, since its clicked handler is what strips the marks from
    // the text.
    connect(ui.continueFillTextButton, &QPushButton::clicked, ui.continueFillCheckBox,
        &QCheckBox::click);
}

// The frames' rules use "#name" selectors because a style sheet also applies to a widget's
// children; a bare QFrame rule would give its border and background to the frames and labels
// nested inside.
void NoteLRCEditDialog::applyStyle()
{
    Form &ui = *m_ui;
    setStyleSheet(QStringLiteral(
        "#NoteLRCEditDialog { border: none; border-radius: 8px; background: transparent; }"));
    ui.conFrame->setStyleSheet(
        QStringLiteral("#conFrame { border: 1px solid #343740; border-radius: 8px; }"));
    // frame_4 lies on top of frame_3 and fills it, so both get the same rounded top corners; a
    // square inner frame would paint over the outer one's curve.
    const QString titleBar = QStringLiteral(
        "#%1 { border-top-left-radius: 8px; border-top-right-radius: 8px; background: #202226; }");
    ui.frame_3->setStyleSheet(titleBar.arg(QStringLiteral("frame_3")));
    ui.frame_4->setStyleSheet(titleBar.arg(QStringLiteral("frame_4")));
    ui.frame->setStyleSheet(QStringLiteral(
        "#frame { border-radius: 0px 8px 0px 8px; border: none; background: transparent; }"));
    ui.frame_2->setStyleSheet(
        QStringLiteral("#frame_2 { border: none; border-bottom-left-radius: 8px; "
                       "border-bottom-right-radius: 8px; background: #202226; }"));
    ui.cancelBtn->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 0px 8px 0px 8px; border: none; image: url(" QOV_LRC_RES
        "back.svg); }"
        "QPushButton:hover { image: url(" QOV_LRC_RES "back_hover.svg); }"
        "QPushButton:pressed { image: url(" QOV_LRC_RES "back_press.svg); }"));
    ui.okBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; image: url(" QOV_LRC_RES
                                           "ok.svg); }"
                                           "QPushButton:hover { image: url(" QOV_LRC_RES
                                           "ok_hover.svg); }"
                                           "QPushButton:pressed { image: url(" QOV_LRC_RES
                                           "ok_press.svg); }"));
    ui.label->setStyleSheet(QStringLiteral("QLabel { font-weight: 400; font-size: 11px; "
                                           "line-height: 15px; color: rgba(255,255,255,0.5); }"));
    ui.textEdit->setStyleSheet(QStringLiteral(
        "QTextEdit { border: none; background: transparent; font-weight: 400; font-size: 14px; "
        "line-height: 20px; color: #FFFFFF; selection-color: black; "
        "selection-background-color: white; }"
        "QScrollBar:vertical { width: 6px; background: rgba(58, 60, 64, 1); }"
        "QScrollBar::handle:vertical { background: rgba(37, 41, 51,0.3); min-height: 20px; "
        "border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
    ui.skipTenutoCheckBox->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));
    ui.continueFillCheckBox->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));
    ui.skipTenutoTextButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: rgba(43, 200, 161, 0); font-weight: 400; "
        "font-size: 11px; line-height: 15px; color: rgba(255,255,255,0.5); text-align: left; "
        "padding-left: 4px; }"));
    ui.continueFillTextButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; font-weight: 400; font-size: 11px; "
                       "line-height: 15px; color: rgba(255,255,255,0.5); text-align: right; "
                       "padding-right: 4px; }"));
}

void NoteLRCEditDialog::applyWindowSettings()
{
    // Needed for the rounded corners: without it the window would paint its own background in the
    // area outside the 8px curves.
    setAttribute(Qt::WA_TranslucentBackground, true);
    // close() then deletes the dialog through deleteLater(), so the object still exists while
    // finish() returns, but a pointer kept by the opener dangles once the event loop has run.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // Blocks input to the parent window and its ancestors only; other top-level windows stay
    // usable.
    setWindowModality(Qt::WindowModal);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this);
    helper->extendsContentIntoTitleBar(true);
    helper->setTitleBarWidget(m_ui->frame_3);
    // The two buttons sit inside the title bar widget. Unless they are marked as hit-test visible,
    // a press on them would be handled as dragging the window and no click would arrive.
    helper->setHitTestVisible(m_ui->okBtn, true);
    helper->setHitTestVisible(m_ui->cancelBtn, true);
    helper->setBlurBehindWindowEnabled(true);
}

// Binds each check box to the manager in both directions. The echo dies out at the box, because
// setChecked() emits nothing when the state is already the wanted one. Without a manager the boxes
// still work, but only for this dialog.
void NoteLRCEditDialog::connectOptions()
{
    Form &ui = *m_ui;
    RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
    QCheckBox *skip = ui.skipTenutoCheckBox;
    QCheckBox *fill = ui.continueFillCheckBox;
    if (manager) {
        // The box is the context object, so this connection ends with the dialog. The opposite one
        // below uses the manager as context and ends with whichever of the two goes first.
        connect(manager, &RIRNoteLRCEditManager::shouldSkipTenutoChanged, skip,
            [skip, manager] { skip->setChecked(manager->shouldSkipTenuto()); });
        connect(skip, &QCheckBox::stateChanged, manager,
            [skip, manager] { manager->setShouldSkipTenuto(skip->isChecked()); });
        // Takes over the manager's current choice. This emits stateChanged at most, not clicked,
        // so opening the box with skip already on leaves the text untouched.
        skip->setChecked(manager->shouldSkipTenuto());
    }
    // Tied to clicked, so that only the user's own click rewrites the text; a change coming from
    // the manager just ticks the box. By the time clicked arrives stateChanged has already run, so
    // the count is refreshed once for the old text and again when the text is replaced.
    connect(skip, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            removeTenutoMarks();
    });
    connect(skip, &QCheckBox::stateChanged, this, &NoteLRCEditDialog::updateResultNoteCount);
    if (manager) {
        connect(manager, &RIRNoteLRCEditManager::shouldContinueFillChanged, fill,
            [fill, manager] { fill->setChecked(manager->shouldContinueFill()); });
        connect(fill, &QCheckBox::stateChanged, manager,
            [fill, manager] { manager->setShouldContinueFill(fill->isChecked()); });
        fill->setChecked(manager->shouldContinueFill());
    }
    connect(ui.cancelBtn, &QPushButton::clicked, this, &NoteLRCEditDialog::cancel);
    connect(ui.okBtn, &QPushButton::clicked, this, &NoteLRCEditDialog::accept);
    connect(ui.textEdit, &QTextEdit::textChanged, this, &NoteLRCEditDialog::updateResultNoteCount);
}

// Call before the box is shown. With 5 notes of which 3 are not "-", the fill option goes off and
// the count line ends in "/5", or in "/3" while skip is on. If the fill box changes here, its
// stateChanged connection also passes the new choice on to the manager, replacing what was loaded
// from it.
void NoteLRCEditDialog::setSrcNoteCount(int noteCount, int nonTenutoNoteCount)
{
    m_noteCount = noteCount;
    m_nonTenutoNoteCount = nonTenutoNoteCount;
    // A single note's lyric box is mostly used to type the words of the notes after it.
    m_ui->continueFillCheckBox->setChecked(noteCount == 1);
    // The fill box has no part in the count, so changing it above does not refresh the line; the
    // new totals have to be shown explicitly.
    updateResultNoteCount();
}

void NoteLRCEditDialog::setLyric(const QString &lyric)
{
    m_ui->textEdit->setPlainText(lyric);
    updateResultNoteCount();
    // setPlainText() leaves the cursor at the start, where typing would go in front of the given
    // lyric.
    m_ui->textEdit->moveCursor(QTextCursor::End);
}

QString NoteLRCEditDialog::lyric() const
{
    return m_ui->textEdit->toPlainText();
}

QSize NoteLRCEditDialog::sizeHint() const
{
    return kPreferredSize;
}

QSize NoteLRCEditDialog::minimumSizeHint() const
{
    return kMinimumSize;
}

void NoteLRCEditDialog::accept()
{
    finish(true);
}

void NoteLRCEditDialog::cancel()
{
    // Tested here as well as in finish(), because clear() runs first: a cancel after an accept
    // would otherwise wipe the text that lyric() still returns.
    if (m_finished)
        return;
    m_ui->textEdit->clear();
    finish(false);
}

// The common end of accept() and cancel(). The text is read from the editor at this moment, which
// is why cancel() empties it beforehand.
void NoteLRCEditDialog::finish(bool accepted)
{
    if (m_finished)
        return;
    // Set before the signal and before close(). A slot that calls accept() or cancel() again then
    // returns at once, and closeEvent() sees that the answer has already been given.
    m_finished = true;
    // Lengths only: the text is the user's lyric.
    QOV_LOG_INFO << "lyric box finished, accepted:" << accepted
                 << "length:" << m_ui->textEdit->toPlainText().size();
    emit editFinished(accepted, m_ui->textEdit->toPlainText());
    close();
}

void NoteLRCEditDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The note count starts at 0, so showing the box without an earlier setSrcNoteCount() trips
    // this assertion.
    A_ASSERT(m_noteCount > 0);
    m_ui->textEdit->setFocus();
}

void NoteLRCEditDialog::closeEvent(QCloseEvent *event)
{
    // True only when the close did not come from finish(). The opener then gets
    // editFinished(false) with an empty text, the same answer as from cancel().
    if (!m_finished) {
        m_ui->textEdit->clear();
        m_finished = true;
        QOV_LOG_INFO << "lyric box closed without an answer; taken as cancel";
        emit editFinished(false, QString());
    }
    QWidget::closeEvent(event);
}

// Shows lyric units against target notes. Three units for 5 notes, 3 of them not "-", read 3/5
// with skip off and 3/3 with skip on. The numbers are not clamped, so too long a lyric shows a
// first number above the second.
void NoteLRCEditDialog::updateResultNoteCount()
{
    const bool skipTenuto = m_ui->skipTenutoCheckBox->isChecked();
    QString text = m_ui->textEdit->toPlainText();
    // Works on a copy: marks typed while skip is on are left out of the count but stay in the
    // editor and in the text handed on.
    if (skipTenuto)
        text.remove(QLatin1Char('-'));
    const qsizetype units = LRCSplitter().splitToGraphemes(text).size();
    const int notes = skipTenuto ? m_nonTenutoNoteCount : m_noteCount;
    m_ui->label->setText(tr("填充音符 %1/%2").arg(units).arg(notes));
}

// Each mark becomes a blank rather than vanishing, so "la-la" turns into "la la" and not into
// "lala". The splitter then deals with the runs of blanks this leaves.
void NoteLRCEditDialog::removeTenutoMarks()
{
    const LRCSplitter splitter;
    // Handled line by line so that the blank clean-up never sees a line break, which keeps the
    // number and order of lines.
    QStringList lines = m_ui->textEdit->toPlainText().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = splitter.removeConsequentBlankSpance(line.replace(QLatin1Char('-'), QLatin1Char(' ')));
    // Replacing the text emits textChanged, which refreshes the count line. It also clears the
    // undo history, so the removed marks cannot be brought back with undo.
    m_ui->textEdit->setPlainText(lines.join(QLatin1Char('\n')));
}
