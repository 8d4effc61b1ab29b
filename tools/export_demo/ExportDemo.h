#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

// The export dialogs as a user meets them, in a project of one sing track lasting two bars:
// the audio export's options with WAV or MP3 chosen, the note export's with .UFDATA (its
// phonemes row showing) or .MID (the row hidden), and the wait for singing with its title.
// The choices are put into the export settings before a form opens, as a user's earlier pick
// would have left them. One form is open at a time. Needs a QApplication and a temporary
// home (the settings are written). GUI thread only.
class ExportDemo
{
public:
    enum class Form { AudioWav, AudioMp3, NotesUfData, NotesMid, Wait };

    static constexpr int kProjectTicks = 3840;

    // Rectangles in the dialog's coordinates (logical pixels); empty for what the form lacks.
    struct Layout
    {
        QRectF dialog;
        // The dark panel and the bar along its top.
        QRectF panel;
        QRectF topBar;
        QRectF confirm;
        QRectF cancel;
        // The rows' captions where their glyphs are painted, sized by the labels' font
        // metrics.
        QRectF lyricText;
        QRectF phonemeText;
        bool phonemeShown = false;
        // The options above the buttons (note export).
        QRectF buttonBox;
        // The loading animation (wait).
        QRectF animation;
        QString title;
    };

    ExportDemo();
    ~ExportDemo();
    ExportDemo(const ExportDemo &) = delete;
    ExportDemo &operator=(const ExportDemo &) = delete;

    static QList<Form> forms();
    // The file stem of a form's grab: "audio_wav", "audio_mp3", "notes_ufdata", "notes_mid",
    // "wait".
    static QString stem(Form form);

    // Closes the form open before and opens this one at the screen position; returns whether
    // it was exposed (and the wait's animation had its first frame) within 5 s.
    bool show(Form form, int x, int y);
    // Null once the form has been closed.
    QWidget *dialog() const { return m_dialog.data(); }
    Form form() const { return m_form; }
    Layout layout() const;
    static QJsonObject toJson(const Layout &layout);
    QString describe() const;

private:
    void close();

    QPointer<QWidget> m_dialog;
    Form m_form = Form::AudioWav;
};
