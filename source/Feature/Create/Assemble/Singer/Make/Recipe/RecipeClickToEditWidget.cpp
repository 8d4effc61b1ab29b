/*
 * Switches a stacked widget between a label page and a line edit page, driven by an event filter
 * on both children. A press or double click on the label calls startEdit; Return and loss of focus
 * commit, and Escape drops the typed text. m_text holds the full text throughout, while the label
 * shows an elided copy. m_editing and m_escaped keep one edit from being committed twice or after
 * Escape.
 */
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QValidator>

#include "ui_RecipeClickToEditWidget.h"

namespace {

constexpr int kLabelPage = 0;
constexpr int kEditorPage = 1;

} // namespace

RecipeClickToEditWidget::RecipeClickToEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::RecipeClickToEditWidget)
{
    m_ui->setupUi(this);
    m_ui->stackedWidget->setCurrentIndex(kLabelPage);
    // The filters go on after setupUi, which creates the two children.
    m_ui->textLabel->installEventFilter(this);
    m_ui->lineEdit->installEventFilter(this);
}

RecipeClickToEditWidget::~RecipeClickToEditWidget()
{
    // Frees the struct of pointers; the widgets it names are children of this one and are deleted
    // by QWidget's destructor.
    delete m_ui;
}

void RecipeClickToEditWidget::setLabelText(const QString &text)
{
    m_text = text;
    showElided(width());
}

void RecipeClickToEditWidget::setLabelStyle(const QString &style)
{
    m_ui->textLabel->setStyleSheet(QStringLiteral("#textLabel{%1}").arg(style));
}

void RecipeClickToEditWidget::setLineEditStyle(const QString &style)
{
    m_ui->lineEdit->setStyleSheet(QStringLiteral("#lineEdit{%1}").arg(style));
}

void RecipeClickToEditWidget::setDblClk(bool dblClk)
{
    m_dblClk = dblClk;
}

void RecipeClickToEditWidget::setIntOnly(bool intOnly)
{
    m_intOnly = intOnly;
}

void RecipeClickToEditWidget::setEnabled(bool enabled)
{
    m_editEnabled = enabled;
}

void RecipeClickToEditWidget::setNeedSetText(bool needSetText)
{
    m_needSetText = needSetText;
}

void RecipeClickToEditWidget::setIsFixedSize(bool fixedSize)
{
    m_fixedSize = fixedSize;
}

void RecipeClickToEditWidget::setLineEditMaxLength(int length)
{
    m_ui->lineEdit->setMaxLength(length);
}

// Sets the same limit as setLineEditMaxLength, so the later of the two calls wins.
void RecipeClickToEditWidget::setTextMaxLength(int length)
{
    m_ui->lineEdit->setMaxLength(length);
}

void RecipeClickToEditWidget::setValidator(const QValidator *validator)
{
    m_ui->lineEdit->setValidator(validator);
}

void RecipeClickToEditWidget::setTextLabelAlignment(Qt::Alignment alignment)
{
    m_ui->textLabel->setAlignment(alignment);
}

QFont RecipeClickToEditWidget::getTextLabelFont() const
{
    return m_ui->textLabel->font();
}

bool RecipeClickToEditWidget::isEditing() const
{
    return m_editing;
}

bool RecipeClickToEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    // With editing switched off the label's presses pass through untouched, so no edit can start.
    if (!m_editEnabled || !watched || !event)
        return QWidget::eventFilter(watched, event);

    if (watched == m_ui->textLabel) {
        const QEvent::Type start
            = m_dblClk ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        // In double-click mode the first single press is not consumed and goes on to the label.
        if (event->type() == start) {
            startEdit();
            return true;
        }
    } else if (watched == m_ui->lineEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commit();
                showLabelPage();
            } else if (key == Qt::Key_Escape) {
                // Set before the page changes, because hiding the line edit makes it lose focus,
                // and the focus-out branch must see that the text is to be dropped.
                m_escaped = true;
                showLabelPage();
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Return already committed this edit; the focus-out its hiding causes must not
            // ask again while the owner has not yet shown the answer.
            if (!m_escaped && isEditing())
                commit();
            showLabelPage();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecipeClickToEditWidget::resizeEvent(QResizeEvent *event)
{
    if (m_fixedSize) {
        QWidget::resizeEvent(event);
        return;
    }
    showElided(width() - 1);
}

void RecipeClickToEditWidget::startEdit()
{
    // Filled from the full text, not the label's, so that an elided name is not committed with its
    // ellipsis.
    m_ui->lineEdit->setText(m_text);
    m_ui->lineEdit->selectAll();
    m_editing = true;
    m_ui->stackedWidget->setCurrentIndex(kEditorPage);
    // Focus is asked for after the page switch, as a widget on a hidden page cannot take it at
    // once.
    m_ui->lineEdit->setFocus();
    m_escaped = false;
}

void RecipeClickToEditWidget::commit()
{
    QString text = m_ui->lineEdit->text();
    // An emptied field counts as no change: nothing is emitted and the old text stays.
    if (text.isEmpty())
        return;
    if (m_intOnly) {
        bool ok = false;
        // "007" becomes "7"; "12.5", "abc" and a number too large for an int all fail and become
        // "0".
        const int value = text.toInt(&ok, 10);
        text = QString::number(ok ? value : 0);
    }
    // Compared after normalising, so typing "007" over "7" reports nothing.
    if (text == m_text)
        return;
    // Emitted before the label changes, so a slot that calls getLabelText() still reads the old
    // text.
    emit textEdited(text);
    if (m_needSetText)
        setLabelText(text);
}

void RecipeClickToEditWidget::showLabelPage()
{
    // Cleared before the page switch, so the focus-out that the switch causes finds no edit to
    // commit.
    m_editing = false;
    m_ui->stackedWidget->setCurrentIndex(kLabelPage);
}

void RecipeClickToEditWidget::showElided(int width)
{
    const QFontMetrics metrics(m_ui->textLabel->font());
    m_ui->textLabel->setText(metrics.elidedText(m_text, Qt::ElideRight, width));
}
