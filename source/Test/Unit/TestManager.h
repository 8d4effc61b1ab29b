#pragma once

#include <QObject>
#include <QPointer>

#include <shared_mutex>

#include "Test/Unit/TestConfigs.h"

class QDialog;
class TestUnitDialog;
// The dialog is built by the developer tools library, which a program without them lacks.
Q_DECLARE_OPAQUE_POINTER(TestUnitDialog *)

// The developer test manager: owns the developer switches that production views read,
// passes animation durations through one hook and opens the developer test dialog.
// GUI thread, except where an operation says otherwise.
class TestManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TestConfigs *configs READ configs WRITE setConfigs NOTIFY configsChanged)
    Q_PROPERTY(TestUnitDialog *unitTestDialog READ unitTestDialog WRITE setUnitTestDialog NOTIFY
            unitTestDialogChanged)

public:
    explicit TestManager(QObject *parent = nullptr);
    ~TestManager() override;

    // Null while the singleton registry tears down.
    static TestManager *instance();

    // The current switches, made at the defaults when there are none; never null. Readers
    // ask again at each use: resetConfigs() deletes the set.
    TestConfigs *configs();
    // Takes the set as current; the previous one is left as it is.
    void setConfigs(TestConfigs *configs);
    // Deletes the current set at once (its connections end), so the next configs() starts
    // from the defaults; without a set, makes one now.
    void resetConfigs();

    // Whether waveform samples are read; any thread, and safe against a concurrent
    // resetConfigs(), unlike reading through configs() off the GUI thread.
    bool shouldCalculateWaveform() const;

    // The duration an animation of `seconds` should run; unchanged in this build.
    double getAnimationTime(double seconds) const;

    // The open developer test dialog; null while none is open.
    TestUnitDialog *unitTestDialog() const { return m_unitTestDialog; }
    void setUnitTestDialog(TestUnitDialog *dialog);
    // Raises the open dialog, or opens a new one (modeless); without the developer tools
    // installed, only logs.
    void showUnitTestDialog();
    // Closes the open dialog, if any.
    void dismissUnitTestDialog();

    // Called by the developer tools library once at start-up: the dialog type it builds.
    template <class Dialog> static void installUnitTestDialog()
    {
        s_dialogType = {[]() -> TestUnitDialog * { return new Dialog(); },
            [](TestUnitDialog *dialog) -> QDialog * { return static_cast<Dialog *>(dialog); }};
    }

public Q_SLOTS:
    // The system menu's test entrance; deliberately inert: the dialog opens only through
    // showUnitTestDialog().
    void testEntrance();

Q_SIGNALS:
    void unitTestDialogChanged();
    void configsChanged();

private:
    struct DialogType
    {
        TestUnitDialog *(*make)();
        QDialog *(*widget)(TestUnitDialog *);
    };
    // Zero until installed (static storage).
    static inline DialogType s_dialogType {};

    void forgetDialog(QObject *dialog);

    TestUnitDialog *m_unitTestDialog = nullptr;
    QPointer<TestConfigs> m_configs;
    // Guards m_configs against the waveform reader's threads.
    mutable std::shared_mutex m_configsLock;
};
