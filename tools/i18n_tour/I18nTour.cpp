#include "I18nTour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSaveFile>
#include <QTest>
#include <QXmlStreamReader>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/internal/LoginRetryAlert.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"
#include "support/StandinSignIn.h"

namespace {

constexpr QSize kStudioSize(1600, 900);
constexpr int kProjectTicks = 16 * 1920;

QJsonObject textJson(const DrawnText &text)
{
    return {{QStringLiteral("text"), text.text}, {QStringLiteral("rect"), qovtest::rectJson(text.rect)},
        {QStringLiteral("widget"), text.widget}};
}

QString quoted(const TourWindow &window, const DrawnText &text)
{
    return QStringLiteral("%1: \"%2\" (%3)").arg(window.name, text.text, text.widget);
}

} // namespace

I18nTour::I18nTour(InterfaceLanguageNS::InterfaceLanguage language)
{
    // As at start-up: the stored language decides the translators and the font families.
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    SettingsPlugin::instance()->general()->setInterfaceLanguage(language);
    LocalizePlugin::instance()->loadLocalizationFiles(qApp);
    AnimationManager::Start();
    const QString guides = qovtest::setGuides(qovtest::Guides::Confirmed);
    if (!guides.isEmpty())
        note(guides);
}

I18nTour::~I18nTour() = default;

QSet<QString> I18nTour::userTexts() const
{
    // The tour's project is empty: nothing the user typed is on screen.
    return {};
}

QList<TourWindow> I18nTour::run()
{
    QList<TourWindow> out;
    m_studio = qovtest::showDemoStudio(
        kStudioSize, kProjectTicks, [this](const QString &problem) { note(problem); });
    if (!m_studio)
        return out;
    qovtest::announceStudioWindow();
    qovtest::settleDemo();
    record(out, QStringLiteral("studio"), m_studio);
    tourMenus(out);
    tourSettings(out);
    tourDialog(out, QStringLiteral("login"), new LoginOptionsDialog);
    tourDialog(out, QStringLiteral("feedback"), new FeedbackDialog);
    tourDialog(out, QStringLiteral("about"), new AboutQOVDialog);
    tourAlert(out);
    return out;
}

void I18nTour::record(QList<TourWindow> &out, const QString &name, QWidget *window)
{
    qovtest::settleDemo();
    TourWindow shown;
    shown.name = name;
    shown.grab = window->grab();
    shown.texts = recordWindowTexts(window);
    shown.overflows = i18ncheck::overflowProblems(window);
    out.append(shown);
}

void I18nTour::tourMenus(QList<TourWindow> &out)
{
    auto *area = m_studio->findChild<MainMenuBarArea *>();
    QMenuBar *bar = area ? area->menuBar() : nullptr;
    if (!bar) {
        note(QStringLiteral("the studio has no menu bar"));
        return;
    }
    int index = 0;
    for (QAction *action : bar->actions()) {
        QMenu *menu = action->menu();
        if (!menu)
            continue;
        ++index;
        bar->setActiveAction(action);
        if (!qovtest::waitUntil([menu] { return menu->isVisible(); })) {
            note(QStringLiteral("menu %1 did not open").arg(index));
            continue;
        }
        record(out, QStringLiteral("menu_%1").arg(index), menu);
        menu->hide();
        qovtest::waitUntil([menu] { return !menu->isVisible(); });
    }
}

void I18nTour::tourSettings(QList<TourWindow> &out)
{
    const struct
    {
        SettingsPage page;
        const char *name;
    } pages[] = {{SettingsPage::Common, "settings_common"}, {SettingsPage::Audio, "settings_audio"},
        {SettingsPage::Upgrade, "settings_upgrade"}};
    SettingsManager *manager = SettingsManager::instance();
    for (const auto &page : pages) {
        manager->handleOpenSettings(page.page);
        SettingsDialog *dialog = manager->dialog();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            note(QStringLiteral("%1 did not show").arg(QLatin1String(page.name)));
            continue;
        }
        record(out, QLatin1String(page.name), dialog);
    }
    if (SettingsDialog *dialog = manager->dialog())
        dialog->close();
}

void I18nTour::tourDialog(QList<TourWindow> &out, const QString &name, QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        note(QStringLiteral("%1 was not exposed").arg(name));
    else
        record(out, name, dialog);
    delete guard.data();
}

void I18nTour::tourAlert(QList<TourWindow> &out)
{
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    showLoginRetryAlert(QCoreApplication::translate("LoginManager", "用户信息获取失败"), m_studio, [] { });
    QWidget *alert = nullptr;
    qovtest::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!before.contains(w) && w->isVisible())
                alert = w;
        }
        return alert != nullptr;
    });
    if (!alert) {
        note(QStringLiteral("the alert did not show"));
        return;
    }
    record(out, QStringLiteral("alert"), alert);
    delete alert;
}

bool I18nTour::save(const QString &folder, const QList<TourWindow> &windows)
{
    bool saved = QDir().mkpath(folder);
    QJsonArray all;
    for (const TourWindow &window : windows) {
        saved = qovtest::saveGrab(window.grab, QDir(folder).filePath(window.name + QStringLiteral(".png")))
            && saved;
        QJsonArray texts;
        for (const DrawnText &text : window.texts)
            texts.append(textJson(text));
        all.append(QJsonObject {{QStringLiteral("name"), window.name},
            {QStringLiteral("texts"), texts},
            {QStringLiteral("overflows"), QJsonArray::fromStringList(window.overflows)}});
    }
    QSaveFile json(QDir(folder).filePath(QStringLiteral("texts.json")));
    return json.open(QIODevice::WriteOnly) && json.write(QJsonDocument(all).toJson()) >= 0
        && json.commit() && saved;
}

QList<TourWindow> I18nTour::load(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("texts.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TourWindow> out;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject object = value.toObject();
        TourWindow window;
        window.name = object.value(QStringLiteral("name")).toString();
        for (const QJsonValue &t : object.value(QStringLiteral("texts")).toArray()) {
            const QJsonObject text = t.toObject();
            const QJsonArray r = text.value(QStringLiteral("rect")).toArray();
            window.texts.append({text.value(QStringLiteral("text")).toString(),
                QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble()),
                text.value(QStringLiteral("widget")).toString()});
        }
        for (const QJsonValue &o : object.value(QStringLiteral("overflows")).toArray())
            window.overflows.append(o.toString());
        out.append(window);
    }
    return out;
}

namespace i18ncheck {

bool hasCjk(const QString &text)
{
    for (const uint c : text.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana
            || script == QChar::Script_Katakana)
            return true;
        // CJK symbols and punctuation; half- and full-width forms (the full-width half).
        if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

QStringList englishProblems(const TourWindow &window, const QSet<QString> &userTexts)
{
    QStringList out;
    for (const DrawnText &text : window.texts) {
        if (hasCjk(text.text) && !userTexts.contains(text.text))
            out.append(quoted(window, text));
    }
    return out;
}

QStringList untranslatedProblems(
    const TourWindow &window, const QHash<QString, QString> &sourceToTranslation)
{
    QStringList out;
    for (const DrawnText &text : window.texts) {
        const auto it = sourceToTranslation.constFind(text.text);
        if (it != sourceToTranslation.constEnd() && !it->isEmpty() && *it != text.text)
            out.append(quoted(window, text));
    }
    return out;
}

QHash<QString, QString> readTranslations(const QString &tsPath)
{
    QFile file(tsPath);
    QHash<QString, QString> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            // Numerus forms come joined: such a text is never drawn as is.
            out.insert(source, xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    return xml.hasError() ? QHash<QString, QString>() : out;
}

QStringList overflowProblems(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QStringList out;
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window)
            || !(qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget)))
            continue;
        for (const DrawnText &text : recordWidgetTexts(widget)) {
            if (text.rect.left() < -0.5 || text.rect.right() > widget->width() + 0.5) {
                out.append(QStringLiteral("%1: \"%2\" drawn %3 px wide from x %4 in %5 px")
                               .arg(widgetTag(widget), text.text)
                               .arg(text.rect.width(), 0, 'f', 1)
                               .arg(text.rect.left(), 0, 'f', 1)
                               .arg(widget->width()));
            }
        }
    }
    return out;
}

} // namespace i18ncheck
