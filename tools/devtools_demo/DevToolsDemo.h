#pragma once

#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class SingPattern;
class SingTrack;

// The developer tools as a developer meets them, each window grabbed once: the test dialog,
// the global test dialog with its frame-rate meter on a clock stepped at 32 frames a second
// and "显示背景" off, the inspector, the rap panel over the studio's piano roll with two
// notes of tone 2 selected, and the three drawing windows. The studio window is built but
// stays hidden. It writes the process-wide studio, switches and project, so one demo per
// process. Needs a QApplication and a temporary home. GUI thread only.
class DevToolsDemo
{
public:
    // The meter's clock: ticks of 1/32 s, exact in binary.
    static constexpr int kClockFps = 32;
    static constexpr int kRapTone = 2;

    struct Layout
    {
        // Test dialog coordinates.
        QRectF dialog;
        QRectF filterEdit;
        QRectF listWidget;
        QString dialogTitle;
        int rowCount = 0;
        QStringList firstRows; // the first three titles
        // Global test dialog coordinates; toggles in form order with their text and state.
        QRectF global;
        QRectF fps;
        QList<QRectF> toggles;
        QStringList toggleTexts;
        QList<bool> toggleOn;
        // Inspector.
        QRectF inspector;
        // Rap panel coordinates.
        QRectF rap;
        QList<QRectF> toneToggles;
        QString rapInfo;
        QString rapPitchOffset;
        // Drawing windows; the rounded-rect canvas in its window's coordinates and the shape
        // in the canvas's.
        QRectF roundedRect;
        QRectF roundedCanvas;
        QRectF roundedShape;
        QRectF flow;
        QRectF blur;
    };

    struct Grabs
    {
        QPixmap dialog;
        QPixmap global;
        QPixmap inspector;
        QPixmap rap;
        QPixmap roundedRect;
        QPixmap flow;
        QPixmap blur;
    };

    DevToolsDemo();
    ~DevToolsDemo();
    DevToolsDemo(const DevToolsDemo &) = delete;
    DevToolsDemo &operator=(const DevToolsDemo &) = delete;

    // Opens each window, grabs it and closes it, in the order above.
    void run();

    const Layout &layout() const { return m_layout; }
    const Grabs &grabs() const { return m_grabs; }
    static QJsonObject toJson(const Layout &layout);
    // A few lines for the console.
    QString describe() const;

    // Empty when every step worked; else what did not, one line each.
    QString problem() const { return m_problems.join(QLatin1Char('\n')); }

private:
    void note(const QString &problem) { m_problems.append(problem); }
    void grabDialog();
    void grabGlobal();
    void grabInspector();
    void grabRap();
    void grabDrawing();

    Layout m_layout;
    Grabs m_grabs;
    QStringList m_problems;
    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
};
