#include "Feature/Login/Widgets/CapchaLineEdit.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int kBlinkMs = 500;
constexpr int kBoxSize = 44;
constexpr int kCaretTop = 6;
constexpr int kCaretBottom = 38;
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kBoxFill(0x29, 0x2C, 0x32);
const QColor kEmptyBorder(0x34, 0x37, 0x40);

} // namespace

CapchaLineEdit::CapchaLineEdit(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(kBoxSize);
    clearFocus();
    m_blinkTimer = startTimer(kBlinkMs, Qt::CoarseTimer);
}

CapchaLineEdit::~CapchaLineEdit()
{
    if (m_blinkTimer)
        killTimer(m_blinkTimer);
}

QString CapchaLineEdit::text() const
{
    return m_text;
}

void CapchaLineEdit::clearTexts()
{
    m_boxes.clear();
    m_currentBox = 0;
    update();
    m_text.clear();
    emit textChanged(m_text);
}

void CapchaLineEdit::updateText(int digit)
{
    m_boxes[m_currentBox] = QString::number(digit);
    if (m_currentBox < kBoxCount - 1)
        ++m_currentBox;
    update();
    updateAllText();
}

void CapchaLineEdit::updateAllText()
{
    QString text;
    for (int i = 0; i < kBoxCount; ++i)
        text += m_boxes.value(i);
    m_text = text;
    emit textChanged(m_text);
}

bool CapchaLineEdit::boxHasDigit(int index) const
{
    return !m_boxes.value(index).isEmpty();
}

void CapchaLineEdit::removeLastDigit()
{
    // Two steps: with every box full the current one is the last and holds the digit to go;
    // otherwise the current box is the empty one after the last digit.
    if (boxHasDigit(m_currentBox))
        m_boxes.remove(m_currentBox);
    else if (m_currentBox > 0)
        --m_currentBox;
    if (boxHasDigit(m_currentBox))
        m_boxes.remove(m_currentBox);
    else if (m_currentBox == 1 || m_currentBox == 2)
        --m_currentBox;
}

int CapchaLineEdit::caretBox() const
{
    for (int i = 0; i < kBoxCount; ++i) {
        if (!boxHasDigit(i) && (i == 0 || boxHasDigit(i - 1)))
            return i;
    }
    return -1;
}

bool CapchaLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void CapchaLineEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blinkTimer) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_focused) {
        m_caretOn = !m_caretOn;
        update();
    }
}

void CapchaLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Accepted whatever the key: nothing typed here may reach the window.
    event->accept();
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        updateText(key - Qt::Key_0);
    } else if (key == Qt::Key_Backspace) {
        removeLastDigit();
        update();
        updateAllText();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit returnKeyPressed();
    }
}

void CapchaLineEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focused = true;
    update();
}

void CapchaLineEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focused = false;
    update();
}

void CapchaLineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kBackground);
    painter.setBrush(kBackground);
    painter.drawRect(rect());

    const int step = (width() - 14) / kBoxCount + 4;
    for (int i = 0; i < kBoxCount; ++i) {
        const QRect box(QPoint(i * step + 1, 0), QPoint(i * step + kBoxSize, kBoxSize - 1));
        painter.setPen(QPen(boxHasDigit(i) ? QColor(Qt::white) : kEmptyBorder, 1));
        painter.setBrush(kBoxFill);
        painter.drawRoundedRect(box, 2, 2);
        if (!m_rectsBuilt)
            m_rects.append(box);
    }

    const int caret = caretBox();
    if (m_caretOn && caret >= 0) {
        const QRect &box = m_rects.at(caret);
        const int x = box.left() + box.width() / 2;
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(x, kCaretTop, x, kCaretBottom);
    }
    m_rectsBuilt = true;

    QFont font;
    font.setWeight(QFont::Bold);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < kBoxCount; ++i) {
        if (!boxHasDigit(i))
            continue;
        const QRect &box = m_rects.at(i);
        painter.drawText(
            QPoint((box.left() + box.right()) / 2 - 5, (box.top() + box.bottom()) / 2 + 8),
            m_boxes.value(i));
    }
}
