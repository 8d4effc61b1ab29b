#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;

// The transient message banner: a rounded strip with one line of white text that drops in
// from the top edge of a window, stays a while and vanishes. A child widget of the window,
// never reused, deleted by its own timer or with its parent. GUI thread only.
class DynamicToast : public QWidget
{
    Q_OBJECT

public:
    // Any value other than Info shows the error colour.
    enum Style { Info = 0, Error = 1 };

    explicit DynamicToast(QWidget *parent = nullptr);
    ~DynamicToast() override;

    // The entry callers use: shows text over parent for durationMs (1000 ms or less means
    // 1500 ms). A null parent is an assertion, an empty text is ignored.
    static void toast(const QString &text, int durationMs, Style style, QWidget *parent);
    // toast() in a later turn of the event loop; dropped when the parent is gone by then.
    static void postToast(const QString &text, int durationMs, Style style, QWidget *parent);

    // Drops this toast in on parent and deletes it durationMs after it started to drop in.
    void showAnimation(const QString &text, int durationMs, Style style, QWidget *parent);
    // Shows this toast where it is, without animation, and deletes it after durationMs.
    void showMessage(const QString &text, int durationMs, Style style);

private:
    void setupUi();
    void applyContent(const QString &text, Style style);

    QHBoxLayout *m_horizontalLayout = nullptr;
    QWidget *m_widget = nullptr;
    QHBoxLayout *m_horizontalLayout2 = nullptr;
    QFrame *m_frame2 = nullptr;
    QHBoxLayout *m_horizontalLayout3 = nullptr;
    QLabel *m_label = nullptr;
};
