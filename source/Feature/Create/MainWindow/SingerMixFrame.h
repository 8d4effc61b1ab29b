#pragma once

#include <QFrame>

// The frame of the track configuration panel in the studio window's splitter: it keeps the
// panel's container ("trackControlWidget") as tall as itself and, while its expand flag is
// set, as wide as itself; with the flag clear the panel keeps its width (clipped) while the
// frame slides open or closed. GUI thread only.
class SingerMixFrame : public QFrame
{
    Q_OBJECT

public:
    explicit SingerMixFrame(QWidget *parent = nullptr);

    void setExpandContent(bool expand) { m_expandContent = expand; }
    bool expandContent() const { return m_expandContent; }
    // The descendant named "trackControlWidget", or null.
    QWidget *content() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_expandContent = true;
};
