#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// The four boxes of the SMS code. Takes digit keys only (no paste, no input method), fills
// the boxes from the first, and keeps every key from the window. GUI thread only.
class CapchaLineEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBoxCount = 4;

    explicit CapchaLineEdit(QWidget *parent = nullptr);
    ~CapchaLineEdit() override;

    // 0 to 4 digits.
    QString text() const;
    // Empties every box and reports the empty text.
    void clearTexts();
    // Puts the digit into the current box and moves on; the last box takes every further one.
    void updateText(int digit);
    // Rebuilds the text from the boxes and reports it, also when unchanged.
    void updateAllText();

signals:
    void textChanged(const QString &text);
    void returnKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void removeLastDigit();
    bool boxHasDigit(int index) const;
    // The first empty box after the filled ones; -1 when all are filled.
    int caretBox() const;

    QHash<int, QString> m_boxes;
    int m_currentBox = 0;
    bool m_focused = false;
    bool m_caretOn = false;
    bool m_rectsBuilt = false;
    QList<QRect> m_rects;
    QString m_text;
    int m_blinkTimer = 0;
};
