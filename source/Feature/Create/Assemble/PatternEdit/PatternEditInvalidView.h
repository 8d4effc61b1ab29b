#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class WidgetDprChangeDetector;

// A dark panel with one centred line of text: the pattern editor's placeholder page and the
// audio editor's notices. Its bottom-right corner is rounded unless the window is maximised.
// GUI thread only.
class PatternEditInvalidView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit PatternEditInvalidView(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Emits textChanged only when the text differs.
    void setText(const QString &text);

    // A size with a negative component means no override.
    void overrideSizeHint(const QSize &size);
    void overrideMinSizeHint(const QSize &size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QSize m_sizeHintOverride {-1, -1};
    QSize m_minSizeHintOverride {-1, -1};
    // Owned by the detector mechanism (a child of this widget).
    WidgetDprChangeDetector *m_dprDetector = nullptr;
};
