// The vocal-to-notes confirm dialog: its preparing state, the kept choices in "vt.conf",
// the accepted signal, a failed configuration and the estimate of the converted range.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AttemptJobStubs.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertBusyIndicator.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/ToastRecorder.h"

// Lets the tests take the pattern back out of the QVariant that a signal spy records. The macro
// has to stand outside the namespaces.
Q_DECLARE_METATYPE(std::shared_ptr<AudioPattern>)

namespace acapella_dialog_test {
namespace {

using Dialog = AcapellaConvertConfirmDialog;
using ConfigStub = qovtest::StubTask<AcapellaConvertConfig, QString>;

// With no queue time and a rate of 1 the estimate equals the length of the converted range in
// seconds, which the estimate test relies on.
AcapellaConvertConfig ready(const QString &version = QStringLiteral("2.1"))
{
    AcapellaConvertConfig config;
    config.level = 2;
    config.version = version;
    config.time = 0.0;
    config.rate = 1.0;
    return config;
}

// Opens the dialog on pattern a0 with a stub in place of the configuration task. A test calls
// open(), waits in request() until the stub has been handled, and answers it with finish().
class AcapellaConvertConfirmDialogTest : public arrangement_test::ArrangementFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ArrangementFixture::SetUp();
        // The maker captures the fixture, so TearDown has to take it out again before the fixture
        // is gone.
        Dialog::setConfigTaskMakerForTests([this] { return configs.make(); });
    }
    // The dialog goes first because it was built on the state and pattern of the base fixture,
    // which are still there at this point. Pending deferred deletions run before the base is torn
    // down. A dialog that a test has already deleted reads as null here, and deleting null does
    // nothing.
    void TearDown() override
    {
        delete dialog.data();
        Dialog::setConfigTaskMakerForTests({});
        flushDeletes();
        ArrangementFixture::TearDown();
    }

    // The defaults of -1 stand for the pattern's own range. Each call replaces both spies, so they
    // belong to the newest dialog.
    Dialog *open(int clipPos = -1, int clipDur = -1)
    {
        dialog = new Dialog(state.get(), a0, clipPos, clipDur, nullptr);
        accepted = std::make_unique<QSignalSpy>(dialog.data(), &Dialog::vocalTranscriptAccepted);
        rejected = std::make_unique<QSignalSpy>(dialog.data(), &QDialog::rejected);
        return dialog;
    }
    // The configuration request starts on the next pass.
    ConfigStub *request()
    {
        // The stub exists as soon as the dialog is built but is handled later from the event loop.
        // Waiting for handled keeps a test from answering a request that has not started.
        EXPECT_TRUE(
            qovtest::waitUntil([this] { return configs.last() && configs.last()->handled; }));
        return configs.last();
    }
    // Looks a widget up by its object name, so renaming one in the dialog means changing the tests
    // too.
    template <typename T>
    T *part(const char *name) const
    {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton *confirm() const { return part<QPushButton>("confirmBtn"); }
    // Spells the path out independently of the dialog, which lets the first test compare it with
    // getStateSettingFilePath().
    static QString stateFile()
    {
        return QDir(QDir::homePath()).filePath("QOV_Studio/vocaltranscript/vt.conf");
    }

    TempHome home;
    qovtest::StubTasks<ConfigStub> configs;
    // A QPointer, because tests delete the dialog themselves and it must then read as null.
    QPointer<Dialog> dialog;
    std::unique_ptr<QSignalSpy> accepted;
    std::unique_ptr<QSignalSpy> rejected;
};

TEST_F(AcapellaConvertConfirmDialogTest, StartWaitsForTheConfigurationAndHandsBackTheChoices)
{
    open();
    EXPECT_EQ(Dialog::getStateSettingFilePath(), stateFile());
    // No state file: Chinese, no pitch.
    EXPECT_TRUE(part<QPushButton>("langCHNButton")->isChecked());
    EXPECT_FALSE(part<QCheckBox>("pitchCheckBox")->isChecked());
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_EQ(confirm()->property("title").toString(), QStringLiteral("准备中..."));
    // Clicking a disabled button does nothing in Qt, so no signal may be recorded before the
    // configuration arrives.
    confirm()->click();
    EXPECT_TRUE(accepted->isEmpty());

    request()->finish(ready(), QString());
    EXPECT_TRUE(confirm()->isEnabled());
    EXPECT_EQ(confirm()->property("title").toString(), QStringLiteral("开始转换"));

    part<QPushButton>("langJPNButton")->click();
    part<QCheckBox>("pitchCheckBox")->setChecked(true);
    confirm()->click();
    ASSERT_EQ(accepted->size(), 1);
    const QList<QVariant> args = accepted->first();
    // The arguments are the pattern, clip start, clip length, version, language and pitch flag.
    // The version is the one from the finished configuration, which is why starting has to wait
    // for it.
    EXPECT_EQ(args.at(0).value<std::shared_ptr<AudioPattern>>(), a0);
    // Negative range values are the pattern's own.
    EXPECT_EQ(args.at(1).toInt(), a0->clipPos());
    EXPECT_EQ(args.at(2).toInt(), a0->clipDur());
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("2.1"));
    EXPECT_EQ(args.at(4).value<AcapellaConvert::AcapellaConvertLanguage>(), AcapellaConvert::JP);
    EXPECT_TRUE(args.at(5).toBool());
    EXPECT_TRUE(rejected->isEmpty());
}

// The language key is case-sensitive: "JP" falls back to Chinese just as the unknown "fr" does.
// For the pitch, the non-zero numbers 1 and 2 switch it on, while 0 and a text without a number
// leave it off.
TEST_F(AcapellaConvertConfirmDialogTest, TheStateFileRoundTrips)
{
    const struct
    {
        const char *name;
        QVariant lastLang;
        QVariant applyPitch;
        const char *checkedButton;
        bool pitch;
    } cases[] = {
        {"jp and 1", "jp", 1, "langJPNButton", true},
        {"en and 2", "en", 2, "langENGButton", true},
        {"upper-case key", "JP", 0, "langCHNButton", false},
        {"unknown key, no number", "fr", "yes", "langCHNButton", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are written before the dialog is opened, and the checks follow without an
        // answer to the request: restoring the choices does not depend on the configuration.
        UserDefaults::setVariant(stateFile(), "ui_state", "last_lang", c.lastLang);
        UserDefaults::setVariant(stateFile(), "ui_state", "apply_pitch", c.applyPitch);
        open();
        EXPECT_TRUE(part<QPushButton>(c.checkedButton)->isChecked());
        EXPECT_EQ(part<QCheckBox>("pitchCheckBox")->isChecked(), c.pitch);
        delete dialog.data();
    }

    // Starting with English and no pitch writes both.
    open();
    request()->finish(ready(), QString());
    dialog->setCurrentSelectedLang(AcapellaConvert::EN);
    EXPECT_EQ(dialog->getCurrentSelectedLang(), AcapellaConvert::EN);
    part<QCheckBox>("pitchCheckBox")->setChecked(false);
    confirm()->click();
    EXPECT_EQ(UserDefaults::getVariant(stateFile(), "ui_state", "last_lang").toString(),
        QStringLiteral("en"));
    EXPECT_EQ(UserDefaults::getVariant(stateFile(), "ui_state", "apply_pitch").toInt(), 0);
    // A newly opened dialog has to read back what the previous one wrote when it started the
    // conversion.
    open();
    EXPECT_TRUE(part<QPushButton>("langENGButton")->isChecked());
    EXPECT_FALSE(part<QCheckBox>("pitchCheckBox")->isChecked());
}

TEST_F(AcapellaConvertConfirmDialogTest, CancelEmitsNothingAndWritesNothing)
{
    open();
    request()->finish(ready(), QString());
    // Makes a choice that differs from the default, so there is something that cancelling must not
    // save.
    part<QPushButton>("langENGButton")->click();
    part<QPushButton>("cancelBtn")->click();
    EXPECT_EQ(rejected->size(), 1);
    EXPECT_TRUE(accepted->isEmpty());
    EXPECT_FALSE(QFile::exists(stateFile()));
}

TEST_F(AcapellaConvertConfirmDialogTest, AFailedConfigurationRejectsWithAnErrorToast)
{
    NavigatorWidget page;
    page.setRouterToastEnabled(true);
    ToastRecorder toasts(&page);
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(qovtest::waitUntil([&] { return Navigator::instance()->activeWidget() == &page; }));

    // The request fails inside handle: the rejection still reaches listeners connected
    // after construction, as the arrangement's are.
    Dialog::setConfigTaskMakerForTests([this] {
        ConfigStub *task = configs.make();
        // Answers from inside handle, the earliest moment at which a started request can fail. The
        // maker is replaced before open() because the dialog takes its task while it is being
        // built.
        task->onHandle = [](ConfigStub *self) { self->finish({}, QStringLiteral("boom")); };
        return task;
    });
    open();
    // Building the dialog must not reject yet: the spies are attached after the constructor, and
    // an earlier signal would be lost to them.
    EXPECT_TRUE(rejected->isEmpty());
    ASSERT_TRUE(qovtest::waitForSignals(*rejected));
    EXPECT_TRUE(accepted->isEmpty());
    // The toast is waited for separately, so the test does not depend on whether it shows before
    // or after the rejection.
    EXPECT_TRUE(qovtest::waitUntil([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(),
        QStringList {QStringLiteral("确认抽参服务器队列时出现问题：无法获得抽参服务状态：boom")});
    EXPECT_FALSE(QFile::exists(stateFile()));
    Navigator::instance()->cleanUpNull();
}

TEST_F(AcapellaConvertConfirmDialogTest, TheEstimateIsForTheConvertedRange)
{
    // a0 is 2 s long at 120 bpm; the dialog converts its first second.
    open(0, 960);
    request()->finish(ready(), QString());
    auto *strip = part<AcapellaConvertBusyIndicator>("indicatorWidget");
    // 960 ticks are half of the 2 s pattern. With a rate of 1 and no queue time that gives 1s, and
    // the dialog opened below without a range gives 2s.
    EXPECT_EQ(strip->text(), QStringLiteral("队列缓慢，预计耗时 1s"));
    confirm()->click();
    ASSERT_EQ(accepted->size(), 1);
    EXPECT_EQ(accepted->first().at(1).toInt(), 0);
    EXPECT_EQ(accepted->first().at(2).toInt(), 960);

    open();
    request()->finish(ready(), QString());
    EXPECT_EQ(part<AcapellaConvertBusyIndicator>("indicatorWidget")->text(),
        QStringLiteral("队列缓慢，预计耗时 2s"));
}

TEST_F(AcapellaConvertConfirmDialogTest, ALongNameIsElidedInTheMiddle)
{
    a0->setName(QString(60, QLatin1Char('w')) + QStringLiteral("end"));
    open();
    auto *label = part<QLabel>("confirmLabel");
    // Measured with the label's own font, because where the text is cut depends on the glyph
    // widths.
    const QString elided = QFontMetrics(label->font()).elidedText(a0->name(), Qt::ElideMiddle, 150);
    // Makes sure that the name really is too long; otherwise the comparison below would also hold
    // for a label that does not elide.
    EXPECT_NE(elided, a0->name());
    EXPECT_EQ(label->text(), QStringLiteral("请确认这段干声[%1]所演唱的语言").arg(elided));
}

TEST_F(AcapellaConvertConfirmDialogTest, ADialogGoneBeforeItsRequestTakesTheRequestAlong)
{
    open();
    // The task has been made but not handled. Deleting the dialog must delete it at once, without
    // a pass of the event loop.
    const QPointer<ConfigStub> unstarted = configs.last();
    ASSERT_FALSE(unstarted.isNull());
    delete dialog.data();
    EXPECT_TRUE(unstarted.isNull());

    // Gone while the request runs: the late answer finds nothing.
    open();
    const QPointer<ConfigStub> running = request();
    delete dialog.data();
    // A running request outlives its dialog. It goes after its answer through a deferred deletion,
    // hence the flush before the last check.
    ASSERT_FALSE(running.isNull());
    running->finish(ready(), QString());
    flushDeletes();
    EXPECT_TRUE(running.isNull());
}

} // namespace
} // namespace acapella_dialog_test
