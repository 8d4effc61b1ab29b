#pragma once

// The second base of every navigator page (NavigatorDialog, NavigatorWidget): the page's
// router-toast switch, its silent-close mark and the way the navigator raises it.
// GUI thread only.
class NavigatorBaseExtention
{
public:
    NavigatorBaseExtention() = default;
    virtual ~NavigatorBaseExtention();

    // A close made by the program rather than the user; the base only marks it.
    virtual void silentClose();
    // Raises the page (and whatever belongs with it); the base does nothing.
    virtual void chainedBringUp();

    bool isSilentClosed() const { return m_isSilentClosed; }
    void setIsSilentClosed(bool isSilentClosed) { m_isSilentClosed = isSilentClosed; }
    // Whether the router may show its toasts over this page.
    bool routerToastEnabled() const { return m_routerToastEnabled; }
    void setRouterToastEnabled(bool enabled) { m_routerToastEnabled = enabled; }

private:
    bool m_routerToastEnabled = true;
    bool m_isSilentClosed = false;
};
