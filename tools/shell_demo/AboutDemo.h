#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>

#include "Feature/AboutQOV/AboutQOVDialog.h"

// The about dialog filled from a fixed client configuration (Chinese entry with a website,
// a mail address and three contact rows), for looking at it and for checking its pixels.
// Installs that configuration and the Chinese interface language for its lifetime. Needs a
// QApplication. GUI thread only.
class AboutDemo
{
public:
    // Rectangles in the coordinates of the dialog (logical pixels).
    struct Layout
    {
        QRectF titleBar;
        QRectF banner;
        QRectF websiteLink;
        QRectF mailLink;
        QRectF firstContact;
    };

    // The client configuration's JSON that the demo installs.
    static QString configurationJson();

    AboutDemo();
    ~AboutDemo();
    AboutDemo(const AboutDemo &) = delete;
    AboutDemo &operator=(const AboutDemo &) = delete;

    AboutQOVDialog *dialog() const { return m_dialog.data(); }

    // Shows the dialog at the given position of the screen.
    void show(int x, int y);
    Layout layout() const;
    // "about: title bar ...; banner ...": what a look at the grab should find.
    QString describe() const;

private:
    QPointer<AboutQOVDialog> m_dialog;
    int m_savedLanguage = 0;
};
