#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <optional>

// The left-button drag that moves a frameless loading dialog by its body. GUI thread only.
class DialogDrag
{
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void press(const QWidget &dialog, const QMouseEvent &event)
    {
        if (event.button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_pressGlobalPos = event.globalPosition();
        m_pressFrameTopLeft = dialog.frameGeometry().topLeft();
    }

    void release() { m_pressed = false; }

    // Where the dialog goes for this move; none while no left drag is under way.
    std::optional<QPoint> target(const QMouseEvent &event) const
    {
        if (!m_enabled || !m_pressed)
            return std::nullopt;
        const QPointF to = m_pressFrameTopLeft + (event.globalPosition() - m_pressGlobalPos);
        return QPoint(static_cast<int>(to.x()), static_cast<int>(to.y()));
    }

private:
    bool m_enabled = true;
    bool m_pressed = false;
    QPointF m_pressGlobalPos;
    QPointF m_pressFrameTopLeft;
};
