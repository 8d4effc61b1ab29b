// The note export's options dialog: stored choices in the boxes, picks stored at once, the
// phonemes row only for ufdata, and the range labels following the arrangement's selection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QWindow>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"
#include "Feature/Export/Midi/ExportMidiFixture.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace exportmiditest {
namespace {

using ForeignProjectIODefines::ExportOption;
using ForeignProjectIODefines::ExportOptions;
using ForeignProjectIODefines::ForeignProjectFormat;
using Method = ExportMidiConfig::Method;
using Format = ExportMidiConfig::Format;

// Adds shorthands that open the dialog the way the application does and find its controls by
// object name.
class ExportMidiConfigDialogTest : public ExportMidiFixture
{
protected:
    // Where the fixture's content ends: the end of Harmony's pattern (960 + 2 bars).
    static constexpr int kContentEnd = 960 + 2 * 1920;

    // Goes through the manager, so the dialog is wired to the export as in real use. The
    // expectation does not stop the test, which is why callers assert the pointer before they use
    // it.
    ExportMidiConfigDialog *open()
    {
        manager()->handleExportRequest();
        ExportMidiConfigDialog *dialog = manager()->configDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Reports a missing child by its name and hands back null in that case.
    template <typename W>
    static W *child(ExportMidiConfigDialog *dialog, const char *name)
    {
        W *found = dialog->findChild<W *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static CommonComboBox *formatBox(ExportMidiConfigDialog *d)
    {
        return child<CommonComboBox>(d, "formatOptionComboBox");
    }
    static CommonComboBox *methodBox(ExportMidiConfigDialog *d)
    {
        return child<CommonComboBox>(d, "trackMergeOptionComboBox");
    }
    static QCheckBox *lyricBox(ExportMidiConfigDialog *d)
    {
        return child<QCheckBox>(d, "withLyricCheckBox");
    }
    static QCheckBox *syllableBox(ExportMidiConfigDialog *d)
    {
        return child<QCheckBox>(d, "withSyllableCheckBox");
    }
    // Asks isHidden rather than isVisible, because some tests build a dialog they never show, and
    // a child of an unshown window is never visible. Both the label and the box have to be shown
    // for the row to count.
    static bool phonemeRowShown(ExportMidiConfigDialog *d)
    {
        return !child<QLabel>(d, "withSyllableLabel")->isHidden() && !syllableBox(d)->isHidden();
    }
    // Joins the two labels as bar.beat, such as "2.1 - 3.2".
    static QString rangeText(ExportMidiConfigDialog *d)
    {
        return child<QLabel>(d, "beginValueLabel")->text() + " - "
            + child<QLabel>(d, "endValueLabel")->text();
    }
};

TEST_F(ExportMidiConfigDialogTest, StoredChoicesFillTheBoxes)
{
    struct Case
    {
        const char *name;
        // An invalid variant, written {} in the table, means the key is left out of the file.
        QVariant method, format, grapheme, phone;
        int methodIndex, formatIndex;
        bool lyric, syllable, phonemeRow;
    };
    // Box positions differ from stored numbers for the format: MIDI is stored as 0 but sits at
    // index 1, and ufdata is stored as 1 but sits at index 0. In the last row 5 and 9 match no
    // enumerator, so both settings fall back to their defaults, merged tracks and MIDI.
    const Case cases[] = {
        {"fresh", {}, {}, {}, {}, 0, 1, true, false, false},
        {"split ufdata", 1, 1, false, true, 1, 0, false, true, true},
        {"odd ints", 5, 9, true, false, 0, 1, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = ExportMidiConfig::settingsFilePath();
        // Keys written for the previous case would otherwise still be there for a case that leaves
        // them out.
        QFile::remove(file);
        const std::pair<const QString &, const QVariant &> entries[] = {
            {ExportMidiConfig::kMethodKey, c.method}, {ExportMidiConfig::kFormatKey, c.format},
            {ExportMidiConfig::kGraphemeKey, c.grapheme}, {ExportMidiConfig::kPhoneKey, c.phone}};
        for (const auto &[key, value] : entries) {
            if (value.isValid())
                UserDefaults::setVariant(file, ExportMidiConfig::kGroup, key, value);
        }
        // A getter keeps its last value when the key is missing, so every case needs a new
        // settings object. The dialog is given only the arrangement state, so the manager must
        // hold the new settings before it is built.
        m_config = std::make_unique<ExportMidiConfig>();
        manager()->setConfig(m_config.get());

        ExportMidiConfigDialog dialog(m_state.get());
        EXPECT_EQ(dialog.state(), m_state.get());
        EXPECT_EQ(methodBox(&dialog)->currentIndex(), c.methodIndex);
        EXPECT_EQ(formatBox(&dialog)->currentIndex(), c.formatIndex);
        EXPECT_EQ(lyricBox(&dialog)->isChecked(), c.lyric);
        EXPECT_EQ(syllableBox(&dialog)->isChecked(), c.syllable);
        EXPECT_EQ(phonemeRowShown(&dialog), c.phonemeRow);
        EXPECT_EQ(formatBox(&dialog)->currentText(), c.formatIndex ? ".MID" : ".UFDATA");
    }
}

TEST_F(ExportMidiConfigDialogTest, MidiHidesThePhonemeRowAndNeverSendsSyllables)
{
    m_config->setFormat(Format::UfData);
    m_config->setPhoneIncluded(true);
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(phonemeRowShown(dialog));
    // With ufdata chosen the stored phoneme choice is part of the options.
    EXPECT_EQ(dialog->exportOptions(),
        ExportOptions(ExportOption::ExportWithLyrics) | ExportOption::ExportWithSyllables
            | ExportOption::ExportWithTracksMerged);
    EXPECT_EQ(dialog->targetFormat(), ForeignProjectFormat::UfData);

    formatBox(dialog)->setCurrentIndex(1, true);
    EXPECT_FALSE(phonemeRowShown(dialog));
    // The hidden box keeps its tick. The options below leave syllables out because of the format,
    // not because the choice was cleared.
    EXPECT_TRUE(syllableBox(dialog)->isChecked());
    EXPECT_EQ(m_config->format(), Format::Midi);

    QSignalSpy accepted(dialog, &ExportMidiConfigDialog::exportAccepted);
    // Turns null when the dialog is destroyed, which the wait below looks for.
    QPointer<ExportMidiConfigDialog> guard(dialog);
    m_answer.clear(); // the save dialog is cancelled: nothing more happens
    child<CommonButton>(dialog, "confirmBtn")->click();
    // The signal carries the options first and the target format second.
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted[0][0].value<ExportOptions>(),
        ExportOptions(ExportOption::ExportWithLyrics) | ExportOption::ExportWithTracksMerged);
    EXPECT_EQ(accepted[0][1].value<ForeignProjectFormat>(), ForeignProjectFormat::MIDI);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].mode, FileDialogs::Mode::Save);
    EXPECT_EQ(m_requests[0].filter, "MIDI 文件 (*.mid *.midi);;所有文件 (*)");
    // Deferred deletions are sent by hand, because processing events outside a running event loop
    // can leave them queued.
    EXPECT_TRUE(qovtest::waitUntil([&guard] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
    // The manager must not hold on to the dialog after it is gone.
    EXPECT_EQ(manager()->configDialog(), nullptr);
}

// Each pick is checked in the settings before the dialog is confirmed, and the dialog is then
// cancelled: cancelling stops the export but does not take the choices back.
TEST_F(ExportMidiConfigDialogTest, PicksAreStoredAtOnce)
{
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    methodBox(dialog)->setCurrentIndex(1, true);
    EXPECT_EQ(m_config->method(), Method::SplitTracks);
    formatBox(dialog)->setCurrentIndex(0, true);
    EXPECT_EQ(m_config->format(), Format::UfData);
    EXPECT_TRUE(phonemeRowShown(dialog));
    syllableBox(dialog)->setChecked(true);
    lyricBox(dialog)->setChecked(false);
    EXPECT_TRUE(m_config->phoneIncluded());
    EXPECT_FALSE(m_config->graphemeIncluded());
    // Lyrics were switched off, ufdata lets the syllables through, and the method box supplies the
    // split flag in place of the merged one.
    EXPECT_EQ(dialog->exportOptions(),
        ExportOptions(ExportOption::ExportWithSyllables) | ExportOption::ExportWithTracksSplitted);

    // The next dialog opens with the same choices.
    child<CommonButton>(dialog, "cancelBtn")->click();
    ExportMidiConfigDialog next(m_state.get());
    EXPECT_EQ(methodBox(&next)->currentIndex(), 1);
    EXPECT_EQ(formatBox(&next)->currentIndex(), 0);
    EXPECT_FALSE(lyricBox(&next)->isChecked());
    EXPECT_TRUE(syllableBox(&next)->isChecked());
}

TEST_F(ExportMidiConfigDialogTest, RangeLabelsFollowTheSelectionLive)
{
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    // Nothing selected: the song from its start to the end of its content, which the audio
    // export's dialog shows too (not the project's 8 bars).
    EXPECT_EQ(rangeText(dialog), "1.1 - 3.3");

    // A bar is 1920 ticks and a beat 480. Tick 1920 is therefore 2.1, and 4320 = 2 * 1920 + 480 is
    // 3.2. The content ends at 4800 = 2 * 1920 + 960, which gives the 3.3 seen without a
    // selection.
    m_state->setVerticalSelection({0, 2});
    m_state->setHorizontalSelectionRange(1920, 4320);
    EXPECT_EQ(rangeText(dialog), "2.1 - 3.2");

    // Shorter than a tick counts as no selection.
    m_state->setHorizontalSelectionRange(960, 960.5);
    EXPECT_EQ(rangeText(dialog), "1.1 - 3.3");
}

TEST_F(ExportMidiConfigDialogTest, TheDialogGrowsWithThePhonemeRow)
{
    m_config->setFormat(Format::Midi);
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    // The native window has to exist before its geometry can be compared further down.
    ASSERT_TRUE(qovtest::waitUntil([&] { return dialog->windowHandle() && dialog->isVisible(); }));
    formatBox(dialog)->setCurrentIndex(0, true); // the user picks .UFDATA
    ASSERT_TRUE(phonemeRowShown(dialog));
    // The window takes the size its rows ask for, not merely the least they can be squeezed
    // into, and the window system follows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Read only after the pending layout requests were delivered, so that it includes the row that
    // has just appeared.
    const QSize wanted = dialog->sizeHint();
    // The window system may apply a resize later, so the native size is polled instead of read
    // once.
    EXPECT_TRUE(qovtest::waitUntil(
        [&] { return dialog->windowHandle()->geometry().size() == wanted; }, 2000))
        << dialog->windowHandle()->geometry().height() << " high, " << wanted.height() << " wanted";
    for (const char *name : {"withSyllableCheckBox", "confirmBtn", "cancelBtn"}) {
        const QWidget *widget = child<QWidget>(dialog, name);
        // Positions are mapped into the dialog because a child's own geometry is relative to its
        // direct parent.
        const QRect inDialog(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(dialog->rect().contains(inDialog)) << name;
    }
}

TEST_F(ExportMidiConfigDialogTest, TheDialogHasATitle)
{
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "导出MIDI/Utaformatix 工程");
    QLabel *title = child<QLabel>(dialog, "titleLabel");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), dialog->windowTitle());
    // Tells whether the label would show along with the dialog, so it does not depend on the
    // window being up already.
    EXPECT_TRUE(title->isVisibleTo(dialog));
}

TEST_F(ExportMidiConfigDialogTest, ExportRangeFallsBackToTheWholeProject)
{
    struct Case
    {
        const char *name;
        std::pair<double, double> ticks;
        std::pair<int, int> tracks;
        double begin, end;
        int first, last;
    };
    // A range that cannot be used is dropped as a whole, not trimmed. Tracks {0, 3} reach past the
    // last index 2, so the ticks 480 to 2400 are ignored too and the result is 0 to 4800 on tracks
    // 0 to 2. The 0.9 ticks of the third row count as nothing selected.
    const Case cases[] = {
        {"selection", {480, 2400}, {1, 2}, 480, 2400, 1, 2},
        {"no selection", {0, 0}, {-1, -1}, 0, kContentEnd, 0, 2},
        {"under a tick", {480, 480.9}, {0, 2}, 0, kContentEnd, 0, 2},
        {"tracks outside", {480, 2400}, {0, 3}, 0, kContentEnd, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without the selection of the one before.
        m_state->clearSelection();
        m_state->setVerticalSelection(c.tracks);
        m_state->setHorizontalSelectionRange(c.ticks.first, c.ticks.second);
        // The range is worked out from the state alone, so no dialog is needed.
        const ExportMidiConfigDialog::ExportRange range
            = ExportMidiConfigDialog::exportRange(m_state.get());
        EXPECT_EQ(range.beginTick, c.begin);
        EXPECT_EQ(range.endTick, c.end);
        EXPECT_EQ(range.firstTrack, c.first);
        EXPECT_EQ(range.lastTrack, c.last);
    }
}

TEST_F(ExportMidiConfigDialogTest, OneDialogAtATimeAndNoneWithoutAnArrangement)
{
    ExportMidiConfigDialog *dialog = open();
    ASSERT_TRUE(dialog);
    // A second request while the dialog is open keeps the same dialog and opens no other.
    manager()->handleExportRequest();
    EXPECT_EQ(manager()->configDialog(), dialog);
    dialog->close();
    // Carries out the deletion that closing has queued, after which the manager reports no dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager()->configDialog(), nullptr);

    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    // The manager is not told that the state is gone. It has to find that out itself and answer
    // the next request with a toast in place of a dialog.
    m_state.reset();
    manager()->handleExportRequest();
    EXPECT_EQ(manager()->configDialog(), nullptr);
    EXPECT_EQ(toasts.texts(), QStringList {"No Track View State Availabel"});
}

} // namespace
} // namespace exportmiditest
