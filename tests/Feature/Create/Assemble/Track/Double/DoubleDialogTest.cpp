// The Double dialog: the sing-track limit, the remembered choices and why it was closed.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>

#include "DoubleFixture.h"

namespace double_test {
namespace {

// Builds the dialog directly, without the action, and checks what it shows, emits and stores.
// Settings go in through store() before construction, because the tests expect the dialog to load
// them while being built, and are read back with stored() after a button click. Similarity has two
// forms: whole percent in the control and the file, a fraction in the confirm signal. Dialogs
// closed by a button are left to flushDeletes(), the others are deleted by the test.
class DoubleDialogTest : public DoubleFixture
{
};

TEST_F(DoubleDialogTest, ConfirmIsRefusedWhenTheCopiesWouldPassTwentySingTracks)
{
    const struct
    {
        int singTracks;
        int offered;
        // Each offered track adds two copies: 18 + 2 and 14 + 6 reach 20 and pass, 19 + 2 and 15 +
        // 6 reach 21 and are refused.
        bool allowed;
    } cases[] = {{18, 1, true}, {19, 1, false}, {14, 3, true}, {15, 3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.singTracks * 10 + c.offered);
        fillSingTracksUpTo(c.singTracks);
        // Filling only adds, so going from 19 down to 14 needs this loop. It deletes from the end,
        // where the filler tracks are, and s stays.
        while (Project::instance()->getSingTrackCount() > c.singTracks)
            Project::instance()->deleteTrack(Project::instance()->trackCount() - 1);
        ASSERT_EQ(Project::instance()->getSingTrackCount(), c.singTracks);
        // The same track repeated: the limit is checked against the length of the list.
        const QList<std::shared_ptr<SingTrack>> offered(c.offered, s);
        auto *dialog = new DoubleDialog(offered);
        EXPECT_EQ(button(dialog, "confirmBtn")->isEnabled(), c.allowed);
        // isHidden() works on a dialog that was never shown, whereas isVisible() would be false
        // for every child.
        EXPECT_EQ(dialog->findChild<QLabel *>("warningLabel")->isHidden(), c.allowed);
        delete dialog;
    }
}

TEST_F(DoubleDialogTest, ConfirmedChoicesAreStoredAndOfferedAgain)
{
    auto *dialog = new DoubleDialog({s});
    control(dialog)->setValue(80);
    control(dialog)->updateText();
    // The box starts checked in a fresh home, so one click turns it off.
    voiceMixBox(dialog)->click();
    QSignalSpy confirmed(dialog, &DoubleDialog::confirm);
    dialog->show();
    button(dialog, "confirmBtn")->click();
    ASSERT_EQ(confirmed.count(), 1);
    // The signal carries similarity, pitch and voice mix in that order, with 80 % sent as 0.8.
    EXPECT_DOUBLE_EQ(confirmed.at(0).at(0).toDouble(), 0.8);
    EXPECT_EQ(confirmed.at(0).at(1).toBool(), true);
    EXPECT_EQ(confirmed.at(0).at(2).toBool(), false);
    EXPECT_EQ(stored(DoubleDialog::kSimilarityKey).toInt(), 80);
    EXPECT_EQ(stored(DoubleDialog::kAffectPitchKey).toInt(), 1);
    EXPECT_EQ(stored(DoubleDialog::kAffectVoiceMixKey).toInt(), 0);
    flushDeletes();

    auto *again = new DoubleDialog({s});
    EXPECT_EQ(control(again)->text().toStdString(), "80%");
    EXPECT_TRUE(pitchBox(again)->isChecked());
    EXPECT_FALSE(voiceMixBox(again)->isChecked());
    delete again;
}

TEST_F(DoubleDialogTest, StoredSimilarityOutsideTheRangeIsClampedOnLoading)
{
    const struct
    {
        QVariant stored; // null: no file at all
        const char *shown;
        // The range is 70 to 95, so 120 becomes 95 and 50 becomes 70. Text that is no number falls
        // back to the default 90; read as 0 it would have been clamped to 70.
        double sent;
    } cases[] = {{QVariant(), "90%", 0.9}, {120, "95%", 0.95}, {50, "70%", 0.7}, {85, "85%", 0.85},
        {"many", "90%", 0.9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.stored.isNull())
            QFile::remove(DoubleDialog::getStateSettingFilePath());
        else
            store(DoubleDialog::kSimilarityKey, c.stored);
        auto *dialog = new DoubleDialog({s});
        EXPECT_EQ(control(dialog)->text().toStdString(), c.shown);
        EXPECT_TRUE(pitchBox(dialog)->isChecked());
        EXPECT_TRUE(voiceMixBox(dialog)->isChecked());
        QSignalSpy confirmed(dialog, &DoubleDialog::confirm);
        dialog->show();
        button(dialog, "confirmBtn")->click();
        ASSERT_EQ(confirmed.count(), 1);
        EXPECT_DOUBLE_EQ(confirmed.at(0).at(0).toDouble(), c.sent);
        flushDeletes();
    }
}

TEST_F(DoubleDialogTest, ClosingRecordsItsReason_OnlyConfirmWritesTheChoices)
{
    // Has to run before the first dialog closes, or that closing would not be staged.
    startAnalytics();
    const struct
    {
        const char *button;
        const char *reason;
        int similarityAfter;
    } cases[] = {{"cancelBtn", "Cancel", 75}, {"confirmBtn", "Double", 88}};
    // Grows with the cases because the staging file keeps earlier events: "Cancel" first, then
    // "Cancel Double".
    QStringList reasons;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Written anew for each case, with pitch off and 75 so that loaded values differ from the
        // defaults of on and 90.
        store(DoubleDialog::kSimilarityKey, 75);
        store(DoubleDialog::kAffectPitchKey, 0);
        store(DoubleDialog::kAffectVoiceMixKey, 1);
        auto *dialog = new DoubleDialog({s});
        EXPECT_FALSE(pitchBox(dialog)->isChecked());
        EXPECT_TRUE(voiceMixBox(dialog)->isChecked());
        control(dialog)->setValue(88);
        pitchBox(dialog)->click();
        QSignalSpy confirmed(dialog, &DoubleDialog::confirm);
        dialog->show();
        button(dialog, c.button)->click();
        EXPECT_EQ(confirmed.count(), c.similarityAfter == 88 ? 1 : 0);
        EXPECT_EQ(stored(DoubleDialog::kSimilarityKey).toInt(), c.similarityAfter);
        // The click turned pitch on, so 1 is stored after confirming and the old 0 remains after
        // cancelling.
        EXPECT_EQ(stored(DoubleDialog::kAffectPitchKey).toInt(), c.similarityAfter == 88);
        EXPECT_EQ(stored(DoubleDialog::kAffectVoiceMixKey).toInt(), 1);
        flushDeletes();
        reasons.append(c.reason);
        EXPECT_EQ(closeReasons().join(' ').toStdString(), reasons.join(' ').toStdString());
    }
}

TEST_F(DoubleDialogTest, ShowsTheDoublePictureAtMostAHundredPixelsSquare)
{
    auto *dialog = new DoubleDialog({s});
    dialog->show();
    auto *image = dialog->findChild<QLabel *>("imageLabel");
    // Without a loaded picture an empty label could meet the size limits below.
    ASSERT_TRUE(image->pixmap().toImage().width() > 0);
    EXPECT_LE(image->width(), 100);
    EXPECT_LE(image->height(), 100);
    EXPECT_EQ(dialog->width(), 388);
    delete dialog;
}

TEST_F(DoubleDialogTest, TheStateFileLiesInTheDataFoldersUserDefaults)
{
    EXPECT_EQ(
        DoubleDialog::getStateSettingFilePath(), m_home.dataFolder() + "/UserDefaults/double_ini");
    // No dialog is built and nothing is stored here, so the folder must exist before the first
    // write.
    EXPECT_TRUE(QFileInfo(m_home.dataFolder() + "/UserDefaults").isDir());
}

} // namespace
} // namespace double_test
