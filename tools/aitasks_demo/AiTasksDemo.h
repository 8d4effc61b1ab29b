#pragma once

#include <QJsonObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class MainStudioWidget;

// The AI tasks' on-screen pieces in the real studio window (1280 x 800, built by the create
// manager over an empty project), each grabbed once: the floating task alert that three
// task rows raise (two vocal conversions, one running, and a running tempo detection), the
// task list opened from its "查看" button with the running conversion's row hovered, the
// success toast at rest, and the vocal-to-notes confirm dialog with a slow (level 2) queue.
// It runs on the tests' fake engine front and answers the dialog's queue request itself;
// it writes the process-wide project, task rows and studio, so one demo per process. Needs a
// QApplication and a temporary home. GUI thread only.
class AiTasksDemo
{
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 800;
    static constexpr int kQueueLevel = 2;
    static constexpr int kHoveredRow = 1; // the running conversion, below its group's row

    struct Layout
    {
        QRectF alert; // the task alert, window coordinates
        QRectF alertCard; // its visible card, window coordinates
        QString alertText;
        int listRows = 0;
        QString listHeader;
        QStringList groupTitles; // of the list's group rows, in order
        QRectF hoveredRow; // the hovered task row, dialog coordinates
        QRectF cancelButton; // its cancel button, dialog coordinates; null when hidden
        QString cancelText;
        bool statusShownOnHover = true;
        QRectF toast; // the toast at rest, window coordinates
        QRectF toastCard;
        QString toastText;
        QPointF dot; // the queue dot's centre, confirm-dialog coordinates
        int level = -1;
        QRectF checkedLanguage; // the checked language button, confirm-dialog coordinates
        QString checkedLanguageName;
    };

    // Each grab with its device pixel ratio.
    struct Grabs
    {
        QPixmap alert; // the studio window with the alert
        QPixmap manage; // the task list
        QPixmap toast; // the studio window with the toast
        QPixmap confirm; // the confirm dialog
    };

    AiTasksDemo();
    ~AiTasksDemo();
    AiTasksDemo(const AiTasksDemo &) = delete;
    AiTasksDemo &operator=(const AiTasksDemo &) = delete;

    // Builds and shows the window and takes the grabs, in the order above. Each wait ends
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
    void addRows();
    void grabAlert();
    void grabManageDialog();
    void grabToast();
    void grabConfirmDialog();
    void removeRows();

    MainStudioWidget *m_studio = nullptr; // the create manager's
    Layout m_layout;
    Grabs m_grabs;
    QStringList m_problems;
};
