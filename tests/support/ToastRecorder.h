#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// The texts of every toast shown over a page (the page or a widget inside it) since the
// recorder was made, in the order they were shown. Toasts delete themselves after a while,
// which on a loaded machine can come before a test looks: counting the live ones is a race.
// GUI thread only; needs the application object.
class ToastRecorder : public QObject
{
public:
    explicit ToastRecorder(QWidget *page);
    ~ToastRecorder() override;

    QStringList texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_page;
    QStringList m_texts;
};
