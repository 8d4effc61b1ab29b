#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "RecordingDevice.h"

class MainStudioWidget;
class QWidget;

// One window of the tour as it was painted.
struct TourWindow
{
    QString name; // file stem of its grab: "menu_1", "settings_common", ...
    QPixmap grab;
    QList<DrawnText> texts; // window coordinates
    QStringList overflows; // buttons and labels whose text is drawn wider than they are
    QStringList clipped; // labels and buttons whose text does not fit where they show
};

// The studio in one interface language, as a user meets it: the window, the menus of its
// menu bar, the settings pages, the sign-in dialog, feedback, about, an alert, a toast, the
// arrangement's and the piano roll's context menus, the export dialogs and the guides, each recorded as
// painted. Builds the studio window (fake engine), so one tour per process.
// Needs a QApplication and a temporary home. GUI thread only.
class I18nTour
{
public:
    explicit I18nTour(InterfaceLanguageNS::InterfaceLanguage language);
    ~I18nTour();
    I18nTour(const I18nTour &) = delete;
    I18nTour &operator=(const I18nTour &) = delete;

    QList<TourWindow> run();
    // The signed-in studio instead: its singer library filled from a stand-in, the singer's
    // detail panel, then the profile window of a new account. Also one per process.
    QList<TourWindow> runSignedIn();
    // Texts that are the user's own and may be in any script: the project's lyrics and names.
    static QSet<QString> userTexts();
    // Empty when every window showed; else what did not, one line each.
    QString problem() const { return m_problems.join(QLatin1Char('\n')); }

    // Each grab as <name>.png and every window's texts and overflows in "texts.json".
    static bool save(const QString &folder, const QList<TourWindow> &windows);
    // The windows back from "texts.json" (without grabs); empty when it cannot be read.
    static QList<TourWindow> load(const QString &folder);

private:
    void record(QList<TourWindow> &out, const QString &name, QWidget *window);
    void tourMenus(QList<TourWindow> &out);
    void tourSettings(QList<TourWindow> &out);
    void tourDialog(QList<TourWindow> &out, const QString &name, QWidget *dialog);
    void tourAlert(QList<TourWindow> &out);
    void tourToast(QList<TourWindow> &out);
    bool loadSingProject();
    void tourArrangementMenu(QList<TourWindow> &out);
    void tourPianoRollMenu(QList<TourWindow> &out);
    void tourNoteLanguageMenu(QList<TourWindow> &out);
    void tourProfile(QList<TourWindow> &out);
    void tourGuides(QList<TourWindow> &out);
    // The first top-level widget shown since before was taken; null when none showed.
    QWidget *waitForNewWindow(const QList<QWidget *> &before);
    void recordPopup(QList<TourWindow> &out, const QString &name, QWidget *popup);
    static void dismiss(QWidget *popup);
    void note(const QString &problem) { m_problems.append(problem); }

    InterfaceLanguageNS::InterfaceLanguage m_language;
    MainStudioWidget *m_studio = nullptr; // the create manager's
    QStringList m_problems;
};

namespace i18ncheck {

// Han, kana, and the full-width CJK punctuation and forms.
bool hasCjk(const QString &text);
// Drawn texts with CJK characters that are not the user's own.
QStringList englishProblems(const TourWindow &window, const QSet<QString> &userTexts);
// Drawn texts that are a Chinese source whose translation (in sourceToTranslation) differs.
QStringList untranslatedProblems(
    const TourWindow &window, const QHash<QString, QString> &sourceToTranslation);
// Source to translation of every message of a Linguist file; empty
// when it cannot be read.
QHash<QString, QString> readTranslations(const QString &tsPath);
// Buttons and labels of window (itself included) whose text is drawn past their edges.
QStringList overflowProblems(QWidget *window);
// Labels and buttons of window (itself included) whose text, measured in their font, is wider
// (or, wrapped, taller) than the part of them that shows: their contents rectangle cut by
// every parent up to the window. A scroll area's viewport does not count: what is scrolled
// away is not cut off.
QStringList clippedProblems(QWidget *window);

} // namespace i18ncheck
