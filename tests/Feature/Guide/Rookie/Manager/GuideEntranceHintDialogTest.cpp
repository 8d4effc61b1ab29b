// The offer's dialog: its form, its texts, its picture and how it answers.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "Base/UIKit/Button/CommonButton.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "support/QtWaiters.h"

namespace rookieentrance_test {
namespace {

// Builds a real GuideEntranceHintDialog in each case and checks it from outside: its child widgets
// found by object name, its signals and its size once shown. make() keeps the dialog in a QPointer
// that child() and TearDown read, so both concern the dialog made last. The dialog has no parent
// and deletes itself when closed, so the same pointer also tells when it is gone.
class GuideEntranceHintDialogTest : public ::testing::Test
{
protected:
    // deleteLater only posts the deletion, so the wait gives the event loop the chance to carry it
    // out before the next case. A dialog that its case closed has already made the pointer null
    // and is skipped.
    void TearDown() override
    {
        if (m_dialog) {
            m_dialog->deleteLater();
            qovtest::waitUntil([this] { return m_dialog.isNull(); });
        }
    }

    // Must come before child(), which dereferences m_dialog. A second call replaces the pointer
    // without deleting the first dialog.
    GuideEntranceHintDialog *make()
    {
        m_dialog = new GuideEntranceHintDialog;
        return m_dialog;
    }

    // A missing child is a non-fatal failure here, as gtest's ASSERT macros need a function
    // returning void. Null still reaches the caller, which is why most callers assert on the
    // result before using it.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QPointer<GuideEntranceHintDialog> m_dialog;
};

TEST_F(GuideEntranceHintDialogTest, FormHasItsNamesStylesAndFixedWidth)
{
    GuideEntranceHintDialog *dialog = make();
    EXPECT_EQ(dialog->windowTitle(), "Dialog");
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->minimumWidth(), 388);
    EXPECT_EQ(dialog->maximumWidth(), 388);

    auto *base = child<QFrame>("baseFrame");
    ASSERT_NE(base, nullptr);
    // Only the start of the sheet is pinned; rules that follow it may change freely.
    EXPECT_TRUE(base->styleSheet().startsWith(
        "#baseFrame {\n\tborder-radius:8px;\n\tbackground-color: #292C32;\n}"));
    auto *top = child<QWidget>("topWidget");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->minimumHeight(), 32);
    EXPECT_EQ(top->maximumHeight(), 32);
    auto *image = child<QLabel>("imageLabel");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->minimumSize(), QSize(360, 200));
    EXPECT_EQ(image->maximumSize(), QSize(360, 200));
    for (const char *name : {"titleLabel", "descriptionLabel"}) {
        QLabel *label = child<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap()) << name;
    }
    const struct
    {
        const char *name;
        CommonButton::Style style;
    } buttons[] = {{"okButton", CommonButton::Primary}, {"cancelButton", CommonButton::Secondary}};
    for (const auto &b : buttons) {
        auto *button = child<CommonButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->style(), b.style) << b.name;
        EXPECT_TRUE(button->isFlat()) << b.name;
        EXPECT_EQ(button->minimumSize(), QSize(116, 34)) << b.name;
        EXPECT_EQ(button->maximumHeight(), 34) << b.name;
    }
    // Cancel on the left, OK on the right.
    dialog->show();
    // Positions are taken in the dialog's coordinates, since x() alone is relative to a button's
    // own parent. The dialog is shown first so that its layout has placed the buttons.
    EXPECT_LT(child<CommonButton>("cancelButton")->mapTo(dialog, QPoint()).x(),
        child<CommonButton>("okButton")->mapTo(dialog, QPoint()).x());
}

TEST_F(GuideEntranceHintDialogTest, TextsReachTheirLabelsAndTheShownHeightFitsThem)
{
    GuideEntranceHintDialog *dialog = make();
    dialog->setTitle("还是新手？");
    dialog->setDescription("点击“开启引导”，\n快速了解如何使用QOV Studio！");
    dialog->setOkButtonText("开始引导");
    dialog->setCancelButtonText("不用了");
    EXPECT_EQ(dialog->windowTitle(), "还是新手？");
    EXPECT_EQ(child<QLabel>("titleLabel")->text(), "还是新手？");
    EXPECT_EQ(child<QLabel>("descriptionLabel")->text(), dialog->description());
    EXPECT_EQ(child<CommonButton>("okButton")->title(), "开始引导");
    EXPECT_EQ(child<CommonButton>("cancelButton")->title(), "不用了");

    dialog->show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return dialog->isVisible(); }));
    const int shortHeight = dialog->height();
    EXPECT_EQ(dialog->width(), 388);
    // The labels wrap, so the height the layout needs depends on the width; it is asked for the
    // fixed 388.
    EXPECT_EQ(shortHeight, dialog->layout()->totalHeightForWidth(388));
    EXPECT_EQ(dialog->minimumHeight(), dialog->maximumHeight()) << "fixed once shown";

    // A longer text in a fresh dialog wraps into more lines and a taller window.
    GuideEntranceHintDialog *longer = make();
    longer->setTitle("还是新手？");
    longer->setDescription(QString("点击“开启引导”，快速了解如何使用QOV Studio！").repeated(6));
    longer->show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return longer->isVisible(); }));
    EXPECT_GT(longer->height(), shortHeight);
    // m_dialog now points to the longer dialog, so TearDown no longer reaches this one.
    dialog->deleteLater();
}

TEST_F(GuideEntranceHintDialogTest, PictureFillsTheLabelAndAMissingOneLeavesItEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 90x20 is far flatter than the 360x200 label: scaling that kept the shape would give 360x80,
    // so the size check below tells stretching from fitting.
    QImage wide(90, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString path = folder.filePath("hint.png");
    ASSERT_TRUE(wide.save(path));

    GuideEntranceHintDialog *dialog = make();
    auto *image = child<QLabel>("imageLabel");
    dialog->setImageUrl(folder.filePath("missing.png"));
    EXPECT_TRUE(image->pixmap().isNull());

    dialog->setImageUrl(path);
    EXPECT_EQ(dialog->imageUrl(), path);
    const QPixmap shown = image->pixmap();
    ASSERT_FALSE(shown.isNull());
    // A pixmap's size counts device pixels. At a ratio of 1.5 the 360x200 label needs 540x300, and
    // the pixmap must carry the same ratio to be drawn at 360x200 again.
    const qreal ratio = dialog->devicePixelRatioF();
    // Stretched to the label, whatever its own shape.
    EXPECT_EQ(shown.size(), QSize(qRound(360 * ratio), qRound(200 * ratio)));
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(shown.toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(GuideEntranceHintDialogTest, ButtonsAcceptAndReject)
{
    for (const char *name : {"okButton", "cancelButton"}) {
        SCOPED_TRACE(name);
        GuideEntranceHintDialog *dialog = make();
        // The spies must be connected before the click, and the counts are read right after it:
        // the answer has to come within the click, while the deletion may follow later.
        QSignalSpy accepted(dialog, &QDialog::accepted);
        QSignalSpy rejected(dialog, &QDialog::rejected);
        dialog->show();
        QTest::mouseClick(child<CommonButton>(name), Qt::LeftButton);
        const bool ok = QLatin1String(name) == QLatin1String("okButton");
        EXPECT_EQ(accepted.count(), ok ? 1 : 0);
        EXPECT_EQ(rejected.count(), ok ? 0 : 1);
        // Closing deletes it.
        EXPECT_TRUE(qovtest::waitUntil([this] { return m_dialog.isNull(); }));
    }
}

} // namespace
} // namespace rookieentrance_test
