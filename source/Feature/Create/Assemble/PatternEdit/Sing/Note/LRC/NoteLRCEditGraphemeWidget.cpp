/*
 * Lets the user edit one note's lyric in place and hands over to the lyric box when its button is
 * pressed. The base widget runs the edit itself, while this class supplies the field, its width
 * and the outgoing signal. Results leave through editFinished, whose last argument tells a commit
 * or cancel in the field from an accepted box. The button ends the in-place edit first, so the
 * box's answer comes as a separate result.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditGraphemeWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditTextEdit.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

namespace {

// Field and button share one height, so they line up as a single strip.
constexpr int kFieldHeight = 19;
constexpr int kFieldMinimumWidth = 60;
constexpr int kButtonSide = 19;
// Room around the text inside the field.
constexpr int kTextPadding = 16;

const char *const kTextEditStyle = "#textEdit{\n"
                                   "border: 1px solid #FFFFFF;\n"
                                   "background-color: rgb(0, 0, 0);\n"
                                   "color: rgb(255, 255, 255);\n"
                                   "selection-color: black;\n"
                                   "selection-background-color: white;\n"
                                   "padding-left: 1px;\n"
                                   "font-size: 11px;\n"
                                   "}";

} // namespace

NoteLRCEditGraphemeWidget::NoteLRCEditGraphemeWidget(NoteLRCEditGraphemeProxyItem *parentItem)
    : NoteLRCEditBaseWidget(parentItem)
{
    setObjectName(QStringLiteral("NoteLRCEditGraphemeWidget"));
    resize(165, 31);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_horizontalLayout->setSpacing(0);

    m_textEdit = new NoteLRCEditTextEdit(this);
    m_textEdit->setFixedHeight(kFieldHeight);
    m_textEdit->setStyleSheet(QString::fromLatin1(kTextEditStyle));
    m_horizontalLayout->addWidget(m_textEdit);

    m_lyricBoxButton = new QPushButton(this);
    m_lyricBoxButton->setObjectName(QStringLiteral("lyricBoxButton"));
    m_lyricBoxButton->setFixedSize(kButtonSide, kButtonSide);
    // A button that accepted focus would pull it out of the field on the press, before clicked is
    // emitted, and the field would see a focus-out in the middle of the switch to the box.
    m_lyricBoxButton->setFocusPolicy(Qt::NoFocus);
    m_lyricBoxButton->setText(QString());
    m_lyricBoxButton->setStyleSheet(QStringLiteral(
        "border-image: url(:/res/Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/unfold.png);"));
    m_horizontalLayout->addWidget(m_lyricBoxButton);

    initTextEdit(m_textEdit);
    // updateWidth() reads this back as the lower bound for the field.
    m_textEdit->setMinimumWidth(kFieldMinimumWidth);

    connect(m_lyricBoxButton, &QPushButton::clicked, this, [this] {
        // The order matters: the in-place edit must be over before the box opens, otherwise two
        // edits of the same note would be open at once.
        cancelEdit();
        openLyricEdit();
    });
}

void NoteLRCEditGraphemeWidget::enterEdit()
{
    NoteLRCEditBaseWidget::enterEdit();
    // Measured only after the base has opened the edit, so that the width fits the text the edit
    // starts with.
    updateWidth();
}

QTextEdit *NoteLRCEditGraphemeWidget::textEdit() const
{
    return m_textEdit;
}

// Text 30px wide needs 46px with padding, so the 60px minimum wins and the widget becomes 79px
// with the 19px button; text 100px wide gives 116 + 19 = 135px. Only the whole widget is resized,
// and the layout passes the extra width to the field.
void NoteLRCEditGraphemeWidget::updateWidth()
{
    if (!m_textEdit || !m_lyricBoxButton)
        return;
    // The style sheet sets the font size, and it takes effect on polishing; measuring earlier
    // could use the default font.
    m_textEdit->ensurePolished();
    const QFontMetrics metrics(m_textEdit->font());
    const int fieldWidth = qMax(metrics.horizontalAdvance(m_textEdit->toPlainText()) + kTextPadding,
        m_textEdit->minimumWidth());
    resize(fieldWidth + m_lyricBoxButton->minimumWidth(), sizeHint().height());
}

void NoteLRCEditGraphemeWidget::emitEditFinished(FinishMode mode, const QString &text)
{
    emit editFinished(mode, text, false);
}

void NoteLRCEditGraphemeWidget::openLyricEdit()
{
    RIRNoteLRCEditManager *manager = RIRNoteLRCEditManager::instance();
    if (!manager)
        return;
    const SingNoteGraphicsObject *item = note();
    LRCEditDialogBootstrapInfo info;
    info.lyric = m_textEdit ? m_textEdit->toPlainText() : QString();
    info.noteCount = 1;
    // A "-" note, or a note item that is gone, counts as 0 here, while noteCount stays 1 because
    // the box demands at least one note.
    info.nonTenutoNoteCount = item && !item->viewIsTenuto() ? 1 : 0;
    // The callback uses this widget when the box finishes, so the widget has to be alive at that
    // point.
    manager->openLyricEditDialog(info, this,
        [this](bool accepted, const QString &lyric) { onLyricBoxFinish(accepted, lyric); });
}

void NoteLRCEditGraphemeWidget::onLyricBoxFinish(bool isOk, const QString &text)
{
    // The box's text is the user's lyric: its length only.
    QOV_LOG_DEBUG << "lyric box finished, ok:" << isOk << "length:" << text.size();
    // A cancelled box emits nothing: when it was opened by the button, the in-place edit has
    // already reported its own end.
    if (isOk)
        emit editFinished(FinishMode::Normal, text, true);
}
