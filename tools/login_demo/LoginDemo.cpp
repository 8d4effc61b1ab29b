/*
 * Opens one sign-in window at a time with fixed demo data, brings it into a known state and
 * measures where its parts lie. show() closes the previous window, records form and position and
 * runs the steps for that form; layout() then measures the open window, describe() words the
 * result and toJson() serialises a Layout. The phone form also needs a local server, which is
 * created on first need and kept for later forms. Models, flags and QOV_SERVER_URL are
 * process-wide state, which the destructor resets. A step that fails leaves its reason in
 * m_problem.
 */
#include "LoginDemo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Region/RegionPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Login/Dialogs/Options/LoginOptionsDialog.h"
#include "Feature/Login/Dialogs/Phone/LoginPhoneDialog.h"
#include "Feature/Login/Dialogs/UserInfoConfirm/UserInfoConfirmDialog.h"
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeControl.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuWidget.h"
#include "Feature/Login/Widgets/CapchaLineEdit.h"
#include "Feature/Login/Widgets/Email/EmailLoginWidget.h"
#include "Feature/Login/Widgets/LoginCommonButton.h"
#include "Feature/Login/Widgets/PhoneEditWidget.h"
#include "support/DemoMain.h"
#include "support/PointerEvents.h"
#include "support/StandinServer.h"

using qovtest::childRect;
using qovtest::rectJson;
using qovtest::rectsJson;
using qovtest::rectText;
using qovtest::windowRect;

namespace {

// What the server's sign-in options offer: every way in.
const char kLoginOptions[] = R"({
  "google": {"is_show": true, "address": "https://127.0.0.1/login/google"},
  "email": {"is_show": true, "password_reset_address": "https://127.0.0.1/login/email/reset"},
  "register": {"is_show": true, "address": "https://127.0.0.1/login/register"}
})";

// The regions a new account chooses from, and where the server places it.
const char kRegions[] = R"([
  {"language": "en", "region_list": [
    {"region": "CN", "text": "Chinese Mainland"}, {"region": "HK", "text": "Hong Kong, China"},
    {"region": "JP", "text": "Japan"}, {"region": "GB", "text": "United Kingdom"},
    {"region": "US", "text": "United States"}]},
  {"language": "ch", "region_list": [
    {"region": "CN", "text": "中国大陆"}, {"region": "HK", "text": "中国香港"},
    {"region": "JP", "text": "日本"}, {"region": "GB", "text": "英国"},
    {"region": "US", "text": "美国"}]}
])";
// Has to be one of the region codes listed above; it appears under both languages.
const char kDefaultRegion[] = "CN";

// Width and height of each code box that fillPhoneLayout reports.
constexpr int kCodeBoxSide = 44;
// The code request waits on the stand-in; the first count-down step comes a second later.
constexpr int kReplyWaitMs = 15000;
// Upper limits: a wait ends as soon as its condition holds.
constexpr int kFirstCountWaitMs = 5000;
// Counted from zero, so this is the third row, the first one below the two rows that share code 1.
constexpr int kHoveredRow = 2;

// Where one centred line of text in the font is painted inside box.
QRectF centredText(const QFont &font, const QString &text, const QRectF &box)
{
    // The text is cut to the box if it is larger. A text of 60 by 16 in a box of 200 by 40 at the
    // origin has its corner at (100 - 30, 20 - 8), that is (70, 12).
    const QFontMetricsF metrics(font);
    const QSizeF size(std::min(metrics.horizontalAdvance(text), box.width()),
        std::min(metrics.height(), box.height()));
    return QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size);
}

// A missing or hidden label gives an empty rectangle. contentsRect() is in the label's own
// coordinates, so it is moved by the label's place in the window before the text is centred in it.
QRectF labelText(const QLabel *label, const QWidget *window)
{
    if (!label || !label->isVisibleTo(window))
        return {};
    return centredText(label->font(), label->text(),
        QRectF(label->contentsRect()).translated(windowRect(label, window).topLeft()));
}

// Missing and hidden widgets both give an empty rectangle, so callers can pass a findChild result
// on unchecked.
QRectF visibleRect(const QWidget *widget, const QWidget *window)
{
    return widget && widget->isVisibleTo(window) ? windowRect(widget, window) : QRectF();
}

// findChildren follows the object tree, not the screen, so the rows are sorted from top to bottom.
// y() is relative to the parent, hence the order is meaningful for rows that share one parent.
QList<AreaCodeItemWidget *> rowsInOrder(const QWidget *menu)
{
    QList<AreaCodeItemWidget *> rows = menu->findChildren<AreaCodeItemWidget *>();
    std::sort(rows.begin(), rows.end(),
        [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    return rows;
}

} // namespace

LoginDemo::LoginDemo()
{
    // As start-up does: the nested models of the options and regions are made by type name.
    MetaRegistry::registerMetaTypes();
}

LoginDemo::~LoginDemo()
{
    // The windows go first, so none is still open when the models are taken away.
    close();
    LoginPlugin::instance()->setInfoDataModel(nullptr);
    UserPlugin::instance()->setUserDataModel(nullptr);
    UserPlugin::instance()->setIsNewbie(false);
    RegionPlugin::instance()->setDataModel(nullptr);
    RegionPlugin::instance()->setDefaultRegion(QString());
    if (m_standin) {
        // The flag tells a variable that was set but empty from one that was not set at all, so
        // that either state can be restored.
        if (m_hadServerUrl)
            qputenv("QOV_SERVER_URL", m_savedServerUrl);
        else
            qunsetenv("QOV_SERVER_URL");
        m_standin.reset();
    }
}

// A new form has to be added here and in the switches of stem, show, layout and describe.
QList<LoginDemo::Form> LoginDemo::forms()
{
    return {Form::Options, Form::Phone, Form::AreaCodeMenu, Form::Profile};
}

// Fixed names that open the problem text and the description.
QString LoginDemo::stem(Form form)
{
    switch (form) {
    case Form::Options:
        return QStringLiteral("options");
    case Form::Phone:
        return QStringLiteral("phone");
    case Form::AreaCodeMenu:
        return QStringLiteral("area_code_menu");
    case Form::Profile:
        return QStringLiteral("profile");
    }
    return {};
}

void LoginDemo::close()
{
    // Both delete themselves once closed: deleted here at once, before the next opens.
    delete m_menu.data();
    delete m_dialog.data();
}

// Returns false so that a step can end in "wait || fail(...)". The text starts with the stem of
// m_form, which show() has to set beforehand.
bool LoginDemo::fail(const QString &problem)
{
    m_problem = stem(m_form) + QStringLiteral(": ") + problem;
    return false;
}

bool LoginDemo::show(Form form, int x, int y)
{
    // The form and position are stored before any step runs, because fail() and placeDialog() read
    // them.
    close();
    m_form = form;
    m_problem.clear();
    m_x = x;
    m_y = y;
    switch (form) {
    case Form::Options:
        return showOptions();
    case Form::Phone:
        return showPhone(true);
    case Form::AreaCodeMenu:
        // Opens the phone window without asking for a code; if that fails, the menu step is
        // skipped and the first problem is kept.
        return showPhone(false) && openAreaCodeMenu();
    case Form::Profile:
        return showProfile();
    }
    return false;
}

void LoginDemo::placeDialog(QWidget *dialog)
{
    // Stored before it is shown, so close() can remove the dialog even if the wait for exposure
    // fails.
    m_dialog = dialog;
    dialog->move(m_x, m_y);
    dialog->show();
    dialog->raise();
}

bool LoginDemo::showOptions()
{
    // The model is set before the dialog is built, so that it is already there during
    // construction.
    LoginPlugin::instance()->setInfoDataModel(
        LoginInfoDataModel::fromJsonString(QString::fromLatin1(kLoginOptions)));
    placeDialog(new LoginOptionsDialog);
    // The wait runs the event loop until the window is on screen; if it times out, fail() supplies
    // both the message and the false result.
    return QTest::qWaitForWindowExposed(m_dialog.data()) || fail(QStringLiteral("not exposed"));
}

bool LoginDemo::startStandin()
{
    // Later phone forms reuse the same server, and the saved variable is not overwritten with our
    // own address.
    if (m_standin)
        return true;
    m_standin = std::make_unique<StandinServer>();
    if (!m_standin->start())
        return fail(QStringLiteral("the stand-in did not start: ") + m_standin->errorString());
    m_standin->trustCaForLoopback();
    // Both the presence and the value are saved before the variable is replaced below.
    m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
    m_savedServerUrl = qgetenv("QOV_SERVER_URL");
    // The port is asked of the server, so this can happen only after it has started.
    qputenv("QOV_SERVER_URL",
        QStringLiteral("https://127.0.0.1:%1").arg(m_standin->httpsPort()).toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    return true;
}

bool LoginDemo::showPhone(bool askForCode)
{
    // Offers the other ways, so the window shows its link to them.
    LoginPlugin::instance()->setInfoDataModel(
        LoginInfoDataModel::fromJsonString(QString::fromLatin1(kLoginOptions)));
    auto *dialog = new LoginPhoneDialog;
    placeDialog(dialog);
    if (!QTest::qWaitForWindowExposed(dialog))
        return fail(QStringLiteral("not exposed"));
    // The area-code menu needs no more than the open window, so that form does without the server.
    if (!askForCode)
        return true;
    if (!startStandin())
        return false;
    // The controls are found by type and object name; renaming one in the dialog ends in the
    // failure below.
    auto *phone = dialog->findChild<PhoneEditWidget *>(QStringLiteral("phoneEditWidget"));
    auto *agreement = dialog->findChild<LoginAgreementWidget *>(QStringLiteral("agreeWidget"));
    auto *send = dialog->findChild<LoginCommonButton *>(QStringLiteral("sendSmsBtn"));
    auto *code = dialog->findChild<CapchaLineEdit *>(QStringLiteral("capchaWidget"));
    if (!phone || !agreement || !send || !code)
        return fail(QStringLiteral("a control is missing"));
    // The count goes into the number, so each request from this object uses a different one: at a
    // count of 1 it is 138 0000 1101, at 2 it is 138 0000 1102.
    ++m_codesAsked;
    phone->setPhone(QStringLiteral("138 0000 %1").arg(1100 + m_codesAsked));
    // The agreement is ticked before the click on the send button.
    agreement->setChecked(true);
    send->click();
    // The send button turning disabled is taken as the sign that the code was sent. qWaitFor keeps
    // processing events, so the reply can arrive meanwhile.
    if (!QTest::qWaitFor([send] { return !send->isEnabled(); }, kReplyWaitMs))
        return fail(QStringLiteral("no code was sent"));
    // Two of the four digits are typed, which leaves the field partly filled.
    QTest::keyClick(code, Qt::Key_1);
    QTest::keyClick(code, Qt::Key_2);
    // Looked up with the dialog's translation context and source text, so the comparison works in
    // whatever language is installed. The number is filled in after translation.
    const QString first = QApplication::translate("LoginPhoneDialog", "重新发送(%1)").arg(59);
    // Waiting for this exact caption makes the form stop at the same count each time instead of at
    // an arbitrary second.
    return QTest::qWaitFor([send, &first] { return send->title() == first; }, kFirstCountWaitMs)
        || fail(QStringLiteral("the count-down did not start"));
}

bool LoginDemo::openAreaCodeMenu()
{
    // Works on the phone dialog that showPhone() has just opened.
    auto *phone = m_dialog->findChild<PhoneEditWidget *>(QStringLiteral("phoneEditWidget"));
    auto *control = m_dialog->findChild<AreaCodeControl *>(QStringLiteral("areaCodeCtrl"));
    if (!phone || !control)
        return fail(QStringLiteral("no area-code control"));
    // Code 1 is two rows' code, both at the top of the list.
    phone->setAreaCode(QStringLiteral("1"));
    // Just a press is sent, aimed at the middle of the control; no release follows.
    qovtest::sendMouse(control, QEvent::MouseButtonPress, QRectF(control->rect()).center(),
        Qt::LeftButton, Qt::LeftButton);
    // The menu is looked for among the top-level windows, not among the dialog's children. The
    // visibility test passes over a menu object that exists but is not open.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<AreaCodeMenuWidget *>(top); menu && menu->isVisible())
            m_menu = menu;
    }
    if (!m_menu)
        return fail(QStringLiteral("the menu did not open"));
    if (!QTest::qWaitForWindowExposed(m_menu.data()))
        return fail(QStringLiteral("the menu was not exposed"));
    const QList<AreaCodeItemWidget *> rows = rowsInOrder(m_menu.data());
    // The hovered row is index 2, so at least three rows are needed; one or two rows fail here as
    // well.
    if (rows.size() <= kHoveredRow)
        return fail(QStringLiteral("the menu has no rows"));
    QWidget *hovered = rows.at(kHoveredRow);
    // The enter event is sent straight to the row, so the real pointer need not be moved there.
    qovtest::sendEnter(hovered, QRectF(hovered->rect()).center());
    return true;
}

bool LoginDemo::showProfile()
{
    RegionPlugin *regions = RegionPlugin::instance();
    // The list is loaded before the default that refers to it, and both before the dialog is made.
    regions->loadRegionJsonData(QJsonDocument::fromJson(kRegions).array());
    regions->setDefaultRegion(QString::fromLatin1(kDefaultRegion));
    auto *user = new UserDataModel;
    user->setUid(1);
    user->setNickname(QStringLiteral("QOV Demo"));
    user->setEmail(QStringLiteral("demo@qovstudio.example"));
    UserPlugin::instance()->setUserDataModel(user);
    // This flag belongs to the whole process and stays set after the window closes, until the
    // destructor clears it.
    UserPlugin::instance()->setIsNewbie(true);
    placeDialog(new UserInfoConfirmDialog);
    return QTest::qWaitForWindowExposed(m_dialog.data()) || fail(QStringLiteral("not exposed"));
}

// Rectangles are relative to the window's top left corner, so they do not depend on where show()
// placed it. Fields that the current form does not fill keep their defaults, and with no window
// open the whole result is default.
LoginDemo::Layout LoginDemo::layout() const
{
    Layout out;
    // The "this->" is required: the new local is already in scope in its own initialiser and hides
    // the method of the same name.
    const QWidget *window = this->window();
    if (!window)
        return out;
    out.window = QRectF(QPointF(0, 0), QSizeF(window->size()));
    switch (m_form) {
    case Form::Options: {
        out.frame = childRect(window, "frame");
        const auto *title = window->findChild<QLabel *>(QStringLiteral("headTitleLbl"));
        out.titleText = labelText(title, window);
        out.title = title ? title->text() : QString();
        out.googleButton
            = visibleRect(window->findChild<QWidget *>(QStringLiteral("googleBtn")), window);
        out.phoneButton
            = visibleRect(window->findChild<QWidget *>(QStringLiteral("phoneBtn")), window);
        // The button is reached through the e-mail widget's accessor, not by an object name.
        if (const auto *email
            = window->findChild<EmailLoginWidget *>(QStringLiteral("emailLoginWidget")))
            out.emailContinue = visibleRect(email->continueButton(), window);
        break;
    }
    case Form::Phone:
        fillPhoneLayout(out);
        break;
    case Form::AreaCodeMenu:
        fillMenuLayout(out);
        break;
    case Form::Profile: {
        out.frame = childRect(window, "rootFrame");
        out.title = window->windowTitle();
        out.avatar = childRect(window, "userAvatarWidget");
        const auto *button = window->findChild<QWidget *>(QStringLiteral("continueBtn"));
        out.continueButton = visibleRect(button, window);
        // A missing button counts as disabled.
        out.continueEnabled = button && button->isEnabled();
        const auto *email = window->findChild<QWidget *>(QStringLiteral("emailFrame"));
        // isVisibleTo() asks whether the row would show with its window, so the answer does not
        // depend on the window itself being shown.
        out.emailRowShown = email && email->isVisibleTo(window);
        // Taken from the dialog, so it is the region the dialog holds, not the default given to
        // the plugin.
        if (const auto *dialog = qobject_cast<const UserInfoConfirmDialog *>(window))
            out.region = dialog->region();
        break;
    }
    }
    return out;
}

// Called by layout() once a window is known to exist, so the window is not tested again here.
void LoginDemo::fillPhoneLayout(Layout &out) const
{
    const QWidget *window = this->window();
    out.frame = childRect(window, "frame");
    const auto *title = window->findChild<QLabel *>(QStringLiteral("headTitleLbl"));
    out.titleText = labelText(title, window);
    out.title = title ? title->text() : QString();
    if (const auto *code = window->findChild<CapchaLineEdit *>(QStringLiteral("capchaWidget"))) {
        // The field paints its boxes one step apart from its left edge.
        const QRectF field = windowRect(code, window);
        // The boxes are not widgets, so their places are calculated, and this has to agree with
        // how the field paints them. A field 190 wide gives 176 / 4 + 4 = 48, with boxes starting
        // 1, 49, 97 and 145 from its left edge. The division is in whole numbers, so a width of
        // 191 gives the same step.
        const int step = (code->width() - 14) / 4 + 4;
        for (int i = 0; i < 4; ++i)
            out.codeBoxes.append(
                QRectF(field.left() + i * step + 1, field.top(), kCodeBoxSide, kCodeBoxSide));
        out.code = code->text();
    }
    if (const auto *send = window->findChild<LoginCommonButton *>(QStringLiteral("sendSmsBtn"))) {
        out.sendButton = windowRect(send, window);
        out.sendTitle = send->title();
        out.sendEnabled = send->isEnabled();
        // Text area of the caption, from the title and the button's font, centred in the whole
        // button.
        out.sendCaption = centredText(send->font(), out.sendTitle, out.sendButton);
    }
    const auto *button = window->findChild<QWidget *>(QStringLiteral("continueBtn"));
    out.continueButton = visibleRect(button, window);
    out.continueEnabled = button && button->isEnabled();
}

// Here the measured window is the menu, so the rectangles are relative to the menu and not to the
// dialog behind it.
void LoginDemo::fillMenuLayout(Layout &out) const
{
    const QWidget *menu = this->window();
    out.frame = childRect(menu, "acmwMainWid");
    const QList<AreaCodeItemWidget *> rows = rowsInOrder(menu);
    out.rowCount = int(rows.size());
    if (rows.isEmpty())
        return;
    out.firstRow = windowRect(rows.first(), menu);
    // With fewer than three rows the rectangle stays empty.
    if (rows.size() > kHoveredRow)
        out.hoveredRow = windowRect(rows.at(kHoveredRow), menu);
    // Collects one rectangle per row whose mark is showing; code 1 belongs to two rows, so two are
    // expected.
    for (const AreaCodeItemWidget *row : rows) {
        const auto *mark = row->findChild<QWidget *>(QStringLiteral("indicatorLabel"));
        // isVisibleTo() ignores scrolling, so a mark on a row outside the visible part would be
        // listed too.
        if (mark && mark->isVisibleTo(menu))
            out.checkMarks.append(windowRect(mark, menu));
    }
    // A menu has no heading, so the title field carries the country name of the first row, and the
    // column width is read from the same label.
    if (const auto *country = rows.first()->findChild<QLabel *>(QStringLiteral("countryLabel"))) {
        out.countryColumn = country->width();
        out.title = country->text();
    }
}

// Writes the same keys for all forms, with defaults where a form has no such part, so a reader
// need not test for missing keys. The order here does not matter, since QJsonObject keeps its keys
// sorted.
QJsonObject LoginDemo::toJson(const Layout &layout)
{
    return QJsonObject {
        {QStringLiteral("window"), rectJson(layout.window)},
        {QStringLiteral("frame"), rectJson(layout.frame)},
        {QStringLiteral("titleText"), rectJson(layout.titleText)},
        {QStringLiteral("title"), layout.title},
        {QStringLiteral("googleButton"), rectJson(layout.googleButton)},
        {QStringLiteral("phoneButton"), rectJson(layout.phoneButton)},
        {QStringLiteral("emailContinue"), rectJson(layout.emailContinue)},
        {QStringLiteral("codeBoxes"), rectsJson(layout.codeBoxes)},
        {QStringLiteral("code"), layout.code},
        {QStringLiteral("sendButton"), rectJson(layout.sendButton)},
        {QStringLiteral("sendCaption"), rectJson(layout.sendCaption)},
        {QStringLiteral("sendTitle"), layout.sendTitle},
        {QStringLiteral("sendEnabled"), layout.sendEnabled},
        {QStringLiteral("continueButton"), rectJson(layout.continueButton)},
        {QStringLiteral("continueEnabled"), layout.continueEnabled},
        {QStringLiteral("rowCount"), layout.rowCount},
        {QStringLiteral("firstRow"), rectJson(layout.firstRow)},
        {QStringLiteral("checkMarks"), rectsJson(layout.checkMarks)},
        {QStringLiteral("hoveredRow"), rectJson(layout.hoveredRow)},
        {QStringLiteral("countryColumn"), layout.countryColumn},
        {QStringLiteral("avatar"), rectJson(layout.avatar)},
        {QStringLiteral("emailRowShown"), layout.emailRowShown},
        {QStringLiteral("region"), layout.region},
    };
}

// Measures the window anew through layout(), so the text describes its state at the time of the
// call.
QString LoginDemo::describe() const
{
    const Layout l = layout();
    // Passing the strings in one arg() call replaces them in a single pass, so a title that itself
    // contains "%1" is not expanded again.
    QString text = QStringLiteral("%1: window %2; frame %3; \"%4\"")
                       .arg(stem(m_form), rectText(l.window), rectText(l.frame), l.title);
    switch (m_form) {
    case Form::Options:
        text += QStringLiteral("; Google %1; SMS %2; e-mail continue %3")
                    .arg(rectText(l.googleButton), rectText(l.phoneButton),
                        rectText(l.emailContinue));
        break;
    case Form::Phone:
        text += QStringLiteral("; code \"%1\"; send %2 \"%3\" %4; continue %5")
                    .arg(l.code, rectText(l.sendButton), l.sendTitle,
                        l.sendEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                        l.continueEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        break;
    case Form::AreaCodeMenu:
        // The numbers need separate arg() calls. That is harmless here, since the digits put in
        // first cannot contain a place marker.
        text += QStringLiteral("; %1 rows; %2 marked; hovered %3")
                    .arg(l.rowCount)
                    .arg(l.checkMarks.size())
                    .arg(rectText(l.hoveredRow));
        break;
    case Form::Profile:
        text += QStringLiteral("; avatar %1; e-mail row %2; region %3; continue %4")
                    .arg(rectText(l.avatar),
                        l.emailRowShown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                        l.region,
                        l.continueEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        break;
    }
    return text;
}
