#pragma once

#include <QObject>

// The pitch smoothing tool of the pitch layer. It has no hover tracking yet, so it never
// hovers over a curve. GUI thread only.
class NotePitchSmoothTool : public QObject
{
    Q_OBJECT

public:
    explicit NotePitchSmoothTool(QObject *parent = nullptr);

    bool hoverOnNone() const { return m_hoverOnNone; }

private:
    bool m_hoverOnNone = true;
};
