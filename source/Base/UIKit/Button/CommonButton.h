#pragma once

#include <QPushButton>
#include <QSize>
#include <QString>

// The kit's ordinary push button in one of two colour schemes. Its style sheet selects
// by object name, so callers name the button before giving it a title or style.
// GUI thread only.
class CommonButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(QSize hintSize READ hintSize WRITE setHintSize NOTIFY hintSizeChanged)
public:
    enum Style {
        Primary = 0,
        Secondary = 1,
    };
    Q_ENUM(Style)

    explicit CommonButton(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Style style() const { return m_style; }
    void setStyle(Style style);
    QSize hintSize() const { return m_hintSize; }
    // Neither the minimum height nor the layout follow a new hint.
    void setHintSize(const QSize &size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The title as one line in the button's font, plus 16 in width.
    QSize calculateWrapTitleSize() const;

    // Builds and applies the style sheet; does nothing while the object name is empty.
    virtual void makeContent();

signals:
    void titleChanged();
    void styleChanged();
    void hintSizeChanged();

private:
    QString m_title;
    Style m_style = Primary;
    QSize m_hintSize {116, 34};
};
