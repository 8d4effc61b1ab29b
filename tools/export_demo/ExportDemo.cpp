/*
 * Opens one export dialog at a time and reports where its parts lie. show() deletes the dialog
 * opened before, writes the form's choice into the shared export settings, then builds the dialog
 * and waits for it to appear. layout() and describe() measure that live dialog through m_dialog
 * and m_form, so they belong between one show() and the next. toJson() works only from the Layout
 * it is given.
 */
#include "ExportDemo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include "Feature/Export/Audio/ConfigDialog/ExportAudioConfigDialog.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "Feature/Export/Audio/ExportAudioManager.h"
#include "Feature/Export/Audio/ExportAudioSynthesisDialog.h"
#include "Feature/Export/Midi/ExportMidiConfig.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"
#include "Feature/Export/Midi/ExportMidiManager.h"
#include "support/DemoMain.h"

using qovtest::childRect;
using qovtest::rectJson;
using qovtest::rectText;

namespace {

// Where a left-aligned, vertically centred label paints its one line of text.
QRectF textRect(const QWidget *dialog, const char *name)
{
    const auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    // isVisibleTo() asks whether the label would show along with the dialog, so a row hidden by
    // the form gives an empty rectangle. layout() relies on that to tell whether the phonemes row
    // is there.
    if (!label || !label->isVisibleTo(dialog))
        return {};
    const QFontMetricsF metrics(label->font());
    const QRectF box = qovtest::windowRect(label, dialog);
    const QRectF contents = label->contentsRect();
    // The text is clamped to the label's contents, so a caption too long for its label never
    // measures wider than the space it has. A 14 high line in contents 20 high starts (20 - 14) /
    // 2 = 3 below their top.
    const double width = std::min(metrics.horizontalAdvance(label->text()), contents.width());
    const double height = std::min(metrics.height(), contents.height());
    return QRectF(box.left() + contents.left(),
        box.top() + contents.top() + (contents.height() - height) / 2, width, height);
}

} // namespace

ExportDemo::ExportDemo()
{
    qovtest::makeDemoSingProject(kProjectTicks, QStringLiteral("#00A0E9"));
}

ExportDemo::~ExportDemo()
{
    // A QPointer does not own its widget, so a form still open has to be deleted here.
    close();
}

QList<ExportDemo::Form> ExportDemo::forms()
{
    // The wait form stays last: a run that keeps a window open leaves up whichever form was shown
    // last.
    return {Form::AudioWav, Form::AudioMp3, Form::NotesUfData, Form::NotesMid, Form::Wait};
}

QString ExportDemo::stem(Form form)
{
    switch (form) {
    case Form::AudioWav:
        return QStringLiteral("audio_wav");
    case Form::AudioMp3:
        return QStringLiteral("audio_mp3");
    case Form::NotesUfData:
        return QStringLiteral("notes_ufdata");
    case Form::NotesMid:
        return QStringLiteral("notes_mid");
    case Form::Wait:
        return QStringLiteral("wait");
    }
    // Reached only by a value outside the enum; the result is a null string.
    return {};
}

// The QPointer turns null when a dialog has already deleted itself, and deleting null does
// nothing, so this may be called at any time.
void ExportDemo::close()
{
    // The dialogs delete themselves once closed: deleted here at once, before the next opens.
    delete m_dialog.data();
}

bool ExportDemo::show(Form form, int x, int y)
{
    close();
    m_form = form;
    // Stays true for the option forms, which are judged by exposure alone.
    bool painted = true;
    switch (form) {
    case Form::AudioWav:
    case Form::AudioMp3: {
        // Both audio forms use one dialog class and differ only by this shared setting, so each
        // call writes it over what the form before left.
        ExportAudioManager::instance()->config()->setFormat(form == Form::AudioMp3
                ? ExportAudioConfig::Format::Mp3
                : ExportAudioConfig::Format::Wav);
        auto *dialog = new ExportAudioConfigDialog;
        m_dialog = dialog;
        dialog->move(x, y);
        dialog->show();
        break;
    }
    case Form::NotesUfData:
    case Form::NotesMid: {
        ExportMidiConfig *settings = ExportMidiManager::instance()->config();
        settings->setFormat(form == Form::NotesMid ? ExportMidiConfig::Format::Midi
                                                   : ExportMidiConfig::Format::UfData);
        // Checked, so that the .MID form shows the row hidden, not merely unticked.
        settings->setPhoneIncluded(true);
        auto *dialog = new ExportMidiConfigDialog(nullptr);
        m_dialog = dialog;
        dialog->move(x, y);
        dialog->show();
        break;
    }
    case Form::Wait: {
        auto *dialog = new ExportAudioSynthesisDialog;
        m_dialog = dialog;
        // Looked up in the ExportAudioManager translation context; with no translation loaded the
        // source text itself is shown.
        dialog->setTitle(QApplication::translate("ExportAudioManager", "AI合成渲染中..."));
        dialog->move(x, y);
        dialog->show();
        // The animation paints its first frame on its first tick, not at once.
        if (auto *animation = dialog->findChild<QLabel *>(QStringLiteral("progressView")))
            painted = QTest::qWaitFor([animation] { return !animation->styleSheet().isEmpty(); });
        break;
    }
    }
    // Each wait has its own time limit. The exposure wait runs even when the animation has painted
    // nothing.
    return QTest::qWaitForWindowExposed(m_dialog.data()) && painted;
}

ExportDemo::Layout ExportDemo::layout() const
{
    Layout out;
    const QWidget *dialog = m_dialog.data();
    if (!dialog)
        return out;
    out.dialog = QRectF(QPointF(0, 0), QSizeF(dialog->size()));
    const bool wait = m_form == Form::Wait;
    const bool notes = m_form == Form::NotesUfData || m_form == Form::NotesMid;
    // The names are those of child widgets, and they differ between the dialog classes. The audio
    // and note dialogs share "contentFrame" but name their top bars differently.
    out.panel = childRect(dialog, wait ? "frame" : "contentFrame");
    out.topBar = childRect(dialog, wait ? "topbar" : notes ? "topWidget" : "topFrame");
    out.confirm = childRect(dialog, "confirmBtn");
    out.cancel = childRect(dialog, "cancelBtn");
    if (notes) {
        out.lyricText = textRect(dialog, "withLyricLabel");
        out.phonemeText = textRect(dialog, "withSyllableLabel");
        // Taken from the measured text, so a missing or hidden label, or one without text, counts
        // as not shown.
        out.phonemeShown = !out.phonemeText.isEmpty();
        out.buttonBox = childRect(dialog, "buttonBox");
    }
    // The wait form's title is read from a label inside it, the others' from the window title.
    if (wait) {
        out.animation = childRect(dialog, "progressView");
        if (const auto *title = dialog->findChild<QLabel *>(QStringLiteral("titleLbl")))
            out.title = title->isVisibleTo(dialog) ? title->text() : QString();
    } else {
        out.title = dialog->windowTitle();
    }
    return out;
}

// Every key is written for every form, so the files have one shape and a reader tells a lacking
// piece by its empty rectangle.
QJsonObject ExportDemo::toJson(const Layout &layout)
{
    return QJsonObject {
        {QStringLiteral("dialog"), rectJson(layout.dialog)},
        {QStringLiteral("panel"), rectJson(layout.panel)},
        {QStringLiteral("topBar"), rectJson(layout.topBar)},
        {QStringLiteral("confirm"), rectJson(layout.confirm)},
        {QStringLiteral("cancel"), rectJson(layout.cancel)},
        {QStringLiteral("lyricText"), rectJson(layout.lyricText)},
        {QStringLiteral("phonemeText"), rectJson(layout.phonemeText)},
        {QStringLiteral("phonemeShown"), layout.phonemeShown},
        {QStringLiteral("buttonBox"), rectJson(layout.buttonBox)},
        {QStringLiteral("animation"), rectJson(layout.animation)},
        {QStringLiteral("title"), layout.title},
    };
}

QString ExportDemo::describe() const
{
    const Layout l = layout();
    // A single arg() call fills all eight places at once, so a title containing "%4" would not be
    // taken for a marker.
    return QStringLiteral("%1: dialog %2 \"%3\"; panel %4; top bar %5; confirm %6; cancel %7; "
                          "phonemes row %8")
        .arg(stem(m_form), rectText(l.dialog), l.title, rectText(l.panel), rectText(l.topBar),
            rectText(l.confirm), rectText(l.cancel),
            l.phonemeShown ? rectText(l.phonemeText) : QStringLiteral("hidden"));
}
