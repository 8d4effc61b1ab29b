/*
 * Opens a pattern edit toolbar as the active window over the piano roll of the base fixture and
 * points it at a pattern, ready for synthesized clicks and typing. The base set-up has to run
 * first, since the toolbar is given the pattern that the base supplies, and tear-down goes in the
 * opposite order.
 */
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoRollFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"

// A shown toolbar over the live roll, showing the scene's pattern as the model would.
class ToolbarTestFixture : public PianoRollTestFixture
{
public:
    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        m_bar = std::make_unique<PatternEditToolbar>();
        m_bar->resize(1000, 44);
        m_bar->move(0, 0);
        m_bar->show();
        QApplication::setActiveWindow(m_bar.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_bar.get()));
        showPattern(pattern(), QStringLiteral("Verse"));
    }

    void TearDown() override
    {
        // A popup left open by a test is closed while the toolbar still exists, so it cannot take
        // input meant for the next test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_bar.reset();
        PianoRollTestFixture::TearDown();
    }

    void showPattern(const std::shared_ptr<BasePattern> &shown, const QString &rawName)
    {
        shown->setName(rawName);
        // The toolbar is addressed by track and pattern index, so the pattern must already belong
        // to the project singleton.
        const auto [trackIndex, patternIndex] = Project::instance()->getIndexForPattern(shown);
        m_bar->setTrackAndPatternID(trackIndex, patternIndex, TrackTypeNS::Sing);
        m_bar->setPatternTitle(rawName);
        m_bar->handlePianoFold();
    }

    const PatternEditToolbar::Ui &ui() const { return m_bar->form(); }
    QLineEdit *titleEdit() const { return ui().patternTitleLineEdit; }

    void startTitleEdit() { QTest::mouseDClick(ui().maskWidget, Qt::LeftButton); }
    // Replaces the whole text as a user would after selecting all.
    void typeTitle(const QString &text)
    {
        titleEdit()->selectAll();
        QTest::keyClicks(titleEdit(), text);
    }

    std::unique_ptr<PatternEditToolbar> m_bar;
};
