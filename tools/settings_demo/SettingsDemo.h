#pragma once

#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class AudioDeviceChangedDialog;
class MainMenuBarArea;
class QMenu;

// The settings as a user meets them: the settings dialog on the common page; on the audio
// page with two device types, separate input and output devices and a project at 48000 Hz
// on a device at 44100 Hz (so the mismatch hint shows); on the audio page while the DAW
// bridge is active (its notice); on the update page; the alert announcing a new output
// device; the studio's menu bar on the top bar's strip with 文件 open. The devices come
// from the tests' fake engine front. One scene is shown at a time. Needs a QApplication
// and a temporary home. GUI thread only.
class SettingsDemo
{
public:
    enum class Scene { Common, Audio, BridgeNotice, Upgrade, DeviceAlert, MenuBar };

    // The output devices the alert offers; kNewDevice is the one that just appeared.
    static const QStringList kOutputDevices;
    static const QString kNewDevice;
    static constexpr int kProjectRate = 48000;
    static constexpr double kDeviceRate = 44100;

    // A visible piece of a page: a label, a button, a check box, a combo box or the latency
    // field (the pieces inside those are theirs).
    struct Piece
    {
        QString name;
        QString className;
        QRectF rect;
        QString text;
        // The widest line of text in the piece's font; 0 without text.
        double textWidth = 0;
    };

    // Rectangles in the grabbed window's coordinates (logical pixels); empty for what the
    // scene lacks.
    struct Layout
    {
        QRectF window;
        // The dialog: its page buttons in the order 通用, 音频, 更新, the checked one, the page.
        QList<QRectF> pageButtons;
        int checkedButton = -1;
        QRectF page;
        QList<Piece> pieces;
        // Audio: what the boxes show.
        QString deviceType;
        QString inputDevice;
        QString outputDevice;
        QString sampleRate;
        // Where the mismatch hint's lines are painted (right-aligned in its label).
        QList<QRectF> hintLines;
        // The bridge notice's logo (also the update page's) and its text.
        QRectF logo;
        QRectF noticeText;
        // The alert: its card, the device box and where its text is painted.
        QRectF frame;
        QRectF combo;
        QRectF comboText;
        // Where the new device's name would be painted in the box's font: from the same
        // left edge, its own width.
        QRectF newDeviceText;
        QString comboCurrent;
        QStringList comboItems;
        QRectF comboArrow;
        // The menu bar: each title's item, in the bar's order, and the open menu.
        QList<QRectF> titles;
        QRectF menu;
        int menuEntries = 0;
    };

    SettingsDemo();
    ~SettingsDemo();
    SettingsDemo(const SettingsDemo &) = delete;
    SettingsDemo &operator=(const SettingsDemo &) = delete;

    static QList<Scene> scenes();
    // The file stem of a scene's grab: "common", "audio", "bridge_notice", "upgrade",
    // "device_alert", "menu_bar".
    static QString stem(Scene scene);

    // Closes the scene shown before and shows this one, its window at the screen position;
    // false with problem() when it did not show in its state.
    bool show(Scene scene, int x, int y);
    // The window to grab; null before the first scene.
    QWidget *window() const;
    // The window with, for the menu bar, the open menu painted where it pops up.
    QPixmap grab() const;
    Scene scene() const { return m_scene; }
    QString problem() const { return m_problem; }
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    QString describe() const;

private:
    bool fail(const QString &problem);
    void hideAll();
    void scriptDevices();
    bool showPage(int page, bool bridgeActive);
    bool showAlert();
    bool showMenuBar();
    void fillDialogLayout(Layout &out) const;
    void fillAlertLayout(Layout &out) const;
    void fillMenuBarLayout(Layout &out) const;

    Scene m_scene = Scene::Common;
    QString m_problem;
    int m_x = 0;
    int m_y = 0;
    // Stands in for the studio window, which the dialog centres itself over.
    std::unique_ptr<QWidget> m_studio;
    QPointer<AudioDeviceChangedDialog> m_alert;
    std::unique_ptr<QWidget> m_menuWindow;
    MainMenuBarArea *m_menuArea = nullptr;
    QPointer<QMenu> m_fileMenu;
};
