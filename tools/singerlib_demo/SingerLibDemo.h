#pragma once

#include <QColor>
#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class MainStudioWidget;
class SingTrack;
class SingerLibListWidget;
class StandinServer;
class QWidget;

// The real studio window, built by the create manager as the program builds it, with its
// singer pane filled from a stand-in: user 7 signed in there and in the program, the
// stand-in's singers fetched through the singer plug-in (three official, two own, one team
// singer, six seeds) and a library of one saved voice mix ("Demo Mix", seeds 1001 and 1002)
// served as the user's library. The project holds three English sing tracks (3 of the 20
// cells used), track 0 singing that saved mix, the others Aurora Vale. The window is
// kWindowWidth x kWindowHeight; after show() the pane lists every section and Aurora Vale's
// detail panel is open beside its item. It runs on the tests' fake engine front; it writes the
// process-wide project, studio, login and singer registries, so one demo per process. Needs a
// QApplication and a temporary home. GUI thread only.
class SingerLibDemo
{
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 800;
    static constexpr int kSingTrackCount = 3;
    static constexpr qint64 kUid = 7;
    static constexpr qint64 kMixId = 1; // the saved mix's id in the library
    static constexpr qint64 kHoveredSinger = 101; // Aurora Vale

    // One singer item where the window shows it.
    struct Item
    {
        QString name;
        QString section; // "mix", "empty", "my", "team" or "official"
        QRectF rect; // window coordinates (logical pixels)
        QRectF head; // the head picture's 74 x 74 square, window coordinates
        QRectF newMark; // official items flagged new; null otherwise
    };

    struct Layout
    {
        QRectF window; // (0, 0) and the window's size
        QRectF pane; // the list widget ("SingerLibListWidget")
        QRectF countStrip; // the track-count indicator
        int usedCells = 0; // the indicator's used count
        QList<QRectF> cells; // its 20 cells, window coordinates
        QRectF filterArea;
        QRectF firstStyleLabel; // the style shelf's first label button
        QString firstStyleLabelText;
        bool firstStyleLabelChecked = false;
        QList<Item> items; // every shown item, top to bottom
        QRectF detailPanel; // the open detail panel, global rectangle mapped to the window
        QStringList sectionTitles; // "<name> <count>[ NEW <n>]" of every shown title, in order
    };

    // designLanguage: the interface in the design's Chinese; else the stored language stays.
    explicit SingerLibDemo(bool designLanguage = true);
    ~SingerLibDemo();
    SingerLibDemo(const SingerLibDemo &) = delete;
    SingerLibDemo &operator=(const SingerLibDemo &) = delete;

    // The studio window; null when the create manager built none or the stand-in did not
    // start.
    QWidget *window() const;
    MainStudioWidget *studio() const { return m_studio; }
    SingerLibListWidget *list() const;
    // The running stand-in (for the grabs of the editor, which read its seeds' pictures).
    StandinServer *standin() const { return m_server.get(); }
    // The project's sing track of that index (0 to kSingTrackCount - 1); empty before show().
    std::shared_ptr<SingTrack> singTrack(int index) const;

    // Starts the stand-in, signs in, fetches the singers, loads the project into the window
    // and hovers Aurora Vale. Each wait ends within 20 s.
    void show();
    // Clicks the style shelf's first label ("流行"): the list then shows its singers only.
    bool selectFirstStyleLabel();
    // Read from the live objects: call after show().
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    // A few lines for the console: the sections with their counts, the strip, the panel.
    QString describe() const;

    // Lets queued work and layouts settle.
    void settle() const;
    // Empty when every step worked; else what did not, one line each.
    QString problem() const { return m_problems.join(QLatin1Char('\n')); }
    void note(const QString &problem) { m_problems.append(problem); }

private:
    bool startStandin();
    bool signIn();
    bool seedLibrary();
    bool fetchSingers();
    void loadProject();
    void hoverDetailItem();

    std::unique_ptr<StandinServer> m_server;
    QByteArray m_savedServerUrl;
    bool m_hadServerUrl = false;
    MainStudioWidget *m_studio = nullptr; // the create manager's
    QStringList m_problems;
};

// The voice-mix editor's grabs of the same window (defined beside the editor's own checks,
// MakeGrabs.cpp): after demo.show(), puts its PNGs into folder, appends one line per grab to
// lines and notes what did not work with demo.note().
void addMakeGrabs(SingerLibDemo &demo, const QDir &folder, QStringList &lines);
