#pragma once

#include <QCursor>
#include <QObject>

class QPaintDevice;

// The application's own mouse cursors, rendered from vector images at the asked device
// pixel ratio. Each image is drawn once per ratio and kept; every call makes a new cursor.
// GUI thread only.
class CursorFactory
{
    Q_GADGET
public:
    enum class QovCustomCursors {
        Invalid = -1,
        Normal = 0,
        Painter = 1,
        Brush = 2,
        Eraser = 3,
        Vibrato = 4,
        SizeVer = 5,
        Zoom = 6,
        StrechLeft = 7,
        StrechRight = 8,
        Scissors = 9,
        OpenHand = 10,
        CloseHand = 11,
        Cross = 12,
        Wait = 13,
        Forbidden = 14,
        Add = 15,
        Clone = 16,
        SplitVer = 17,
        SplitHor = 18,
        SplitUp = 19,
        SplitDown = 20,
        Anchor = Normal,
        Smooth = SizeVer,
        LineCross = Cross,
        Arrow = Normal,
    };
    Q_ENUM(QovCustomCursors)

    // Wait gives a still image (use WaitCursorManager for the spinning one). Invalid or an
    // unknown value is a programming error: it is reported and an arrow cursor returned.
    static QCursor cursorFactory(QovCustomCursors cursorType, double devicePixelRatio);
    // As above at the device's ratio (1 for a null device).
    static QCursor cursorFactory(QovCustomCursors cursorType, QPaintDevice *device);
};
