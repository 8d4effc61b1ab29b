#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

class StandinServer;

// The sign-in windows as a user meets them: the options window offering Google, SMS and
// e-mail; the SMS window after a code was asked for, its button counting down and two digits
// typed; the area-code menu opened from that window with code 1 chosen (both of its rows
// marked) and the third row under the pointer; the profile window of a new account without
// a region. The sign-in options, the user and the regions are put into their plug-ins as
// the server would have left them; only the SMS code comes from a server, the tests'
// stand-in on loopback, started for it. One form is open at a time. Needs a QApplication
// and a temporary home. GUI thread only.
class LoginDemo
{
public:
    enum class Form { Options, Phone, AreaCodeMenu, Profile };

    // Rectangles in the grabbed window's coordinates (logical pixels); empty for what the
    // form lacks.
    struct Layout
    {
        QRectF window;
        // The rounded dark frame (the menu's list frame for the menu).
        QRectF frame;
        // Where the head title's glyphs are painted, from its label's font metrics.
        QRectF titleText;
        // The head title, the window title of the profile, the first row's country in the
        // menu.
        QString title;
        // Options.
        QRectF googleButton;
        QRectF phoneButton;
        QRectF emailContinue;
        // Phone: the four boxes of the code field as they are painted, and what they hold.
        QList<QRectF> codeBoxes;
        QString code;
        QRectF sendButton;
        // Where the send button's caption is painted, from the button's font metrics.
        QRectF sendCaption;
        QString sendTitle;
        bool sendEnabled = false;
        // Phone and profile.
        QRectF continueButton;
        bool continueEnabled = false;
        // Menu.
        int rowCount = 0;
        QRectF firstRow;
        QList<QRectF> checkMarks;
        QRectF hoveredRow;
        // The country column's width: its sample text in the rows' font.
        double countryColumn = 0;
        // Profile.
        QRectF avatar;
        bool emailRowShown = false;
        QString region;
    };

    LoginDemo();
    ~LoginDemo();
    LoginDemo(const LoginDemo &) = delete;
    LoginDemo &operator=(const LoginDemo &) = delete;

    static QList<Form> forms();
    // The file stem of a form's grab: "options", "phone", "area_code_menu", "profile".
    static QString stem(Form form);

    // Closes the form open before and opens this one, its window at the screen position;
    // returns whether it was exposed in its state within the waits, else false with
    // problem().
    bool show(Form form, int x, int y);
    // The window to grab: the dialog, or the menu's popup. Null once closed.
    QWidget *window() const { return m_menu ? m_menu.data() : m_dialog.data(); }
    Form form() const { return m_form; }
    QString problem() const { return m_problem; }
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    QString describe() const;

private:
    void close();
    bool fail(const QString &problem);
    bool showOptions();
    bool showPhone(bool askForCode);
    bool openAreaCodeMenu();
    bool showProfile();
    bool startStandin();
    void placeDialog(QWidget *dialog);
    void fillPhoneLayout(Layout &out) const;
    void fillMenuLayout(Layout &out) const;

    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_menu;
    Form m_form = Form::Options;
    QString m_problem;
    int m_x = 0;
    int m_y = 0;
    // A fresh number per code: the server texts one number once a minute.
    int m_codesAsked = 0;
    std::unique_ptr<StandinServer> m_standin;
    bool m_hadServerUrl = false;
    QByteArray m_savedServerUrl;
};
