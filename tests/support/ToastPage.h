#pragma once

#include <QStringList>

#include <memory>

class NavigatorWidget;
class ToastRecorder;

// A page that takes router toasts, shown and made the active page, so that a toast without a
// parent lands on it; and the texts of the toasts shown over it since. GUI thread only; needs
// the application object.
class ToastPage
{
public:
    // Waits until the page is the navigator's active one.
    ToastPage();
    ~ToastPage();

    // Whether the page became the active one; a test asserts on it before relying on toasts.
    bool isActive() const { return m_active; }
    NavigatorWidget *page() const { return m_page.get(); }
    QStringList texts() const;

private:
    std::unique_ptr<NavigatorWidget> m_page;
    std::unique_ptr<ToastRecorder> m_recorder;
    bool m_active = false;
};
