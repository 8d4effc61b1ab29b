#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class MainStudioWidget;

// The help around the studio as a user meets it, each piece grabbed once: the problem-report
// dialog with two screenshots and this run's log offered; the intro's first and last pages;
// the tour offer; the real studio window (1280 x 800, built by the create manager over an
// empty project) with the tour's card on its third step, and with the video tip under the
// account control. The pictures come in at full size only where the built artwork is there;
// without it the windows show their plain colours. It writes the process-wide studio, guides
// and project, so one demo per process. Needs a QApplication and a temporary home. GUI
// thread only.
class GuidesDemo
{
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 800;
    // The card's step: the third of six.
    static constexpr int kCardStep = 2;
    static constexpr int kStepCount = 6;
    // The two screenshots, filled plain so that their tiles show the colour.
    static const QColor kPictureColours[2];

    struct Layout
    {
        // Feedback dialog coordinates.
        QRectF feedback;
        QRectF titleStrip;
        QRectF submit;
        QList<QRectF> tiles; // the picture tiles, in row order
        QString screenshotLabel;
        QStringList logPeriods;
        // Intro page coordinates; titles and row counts of the first and the last page.
        QRectF intro;
        QRectF introNext;
        QString introNextText;
        QStringList introTitles;
        QList<int> introRows;
        // Entrance dialog coordinates.
        QRectF entrance;
        QRectF entranceTop;
        QRectF entranceOk;
        QRectF entranceCancel;
        QRectF entranceImage;
        QString entranceTitle;
        // Studio window coordinates.
        int topBarBottom = 0;
        QRectF card;
        QRectF cardTop; // its animated picture
        QList<QPointF> dots; // the indicator's dot centres, step by step
        QString cardTitle;
        QRectF userControl;
        QRectF tip;
    };

    // Each grab with its device pixel ratio.
    struct Grabs
    {
        QPixmap feedback; // the dialog
        QPixmap introFirst; // the intro page
        QPixmap introLast;
        QPixmap entrance; // the offer
        QPixmap card; // the studio window with the card
        QPixmap tip; // the studio window with the tip
    };

    GuidesDemo();
    ~GuidesDemo();
    GuidesDemo(const GuidesDemo &) = delete;
    GuidesDemo &operator=(const GuidesDemo &) = delete;

    // Builds and shows the windows and takes the grabs, in the order above. Each wait ends
    // within 20 s.
    void run();

    MainStudioWidget *studio() const { return m_studio; }
    const Layout &layout() const { return m_layout; }
    const Grabs &grabs() const { return m_grabs; }
    static QJsonObject toJson(const Layout &layout);
    // A few lines for the console.
    QString describe() const;

    // Empty when every step worked; else what did not, one line each.
    QString problem() const { return m_problems.join(QLatin1Char('\n')); }

private:
    void note(const QString &problem) { m_problems.append(problem); }
    bool showStudio();
    void grabFeedback();
    void grabIntro();
    void grabEntrance();
    void grabCard();
    void grabTip();

    MainStudioWidget *m_studio = nullptr;
    Layout m_layout;
    Grabs m_grabs;
    QStringList m_problems;
};
