#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoRollFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"

// The toolbar model over a live roll: its toolbar in a shown container with a layout, the
// arrangement and piano-roll states followed as once the studio exists. Nothing is current
// until a test announces a pattern.
class ToolbarModelFixture : public PianoRollTestFixture
{
public:
    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        buildModel();
    }

    // A new model and toolbar, as at a new start of the studio.
    void buildModel()
    {
        m_model.reset();
        m_container.reset();
        m_container = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_model = std::make_unique<RIRPatternToolbarModel>(m_container.get());
        m_model->connectEditorStates();
        m_container->resize(1000, 44);
        m_container->show();
        QApplication::setActiveWindow(m_container.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_container.get()));
        ASSERT_NE(bar(), nullptr);
    }

    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_model.reset();
        m_container.reset();
        PianoRollTestFixture::TearDown();
    }

    PatternEditToolbar *bar() const { return m_model->pianoToolBar(); }
    const PatternEditToolbar::Ui &ui() const { return bar()->form(); }
    // What the title shows: the line edit keeps the whole text, the label an elided one.
    QString title() const { return ui().patternTitleLineEdit->text(); }
    QString colourSheet() const { return ui().patternColorLabel->styleSheet(); }
    static QString sheetOf(const QColor &c)
    {
        return QStringLiteral("#patternColorLabel{background-color:rgba(%1,%2,%3,%4);}")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue())
            .arg(QString::number(c.alphaF(), 'g', -1));
    }
    QString langLabel() const { return ui().noteLangWid->langLabel(); }

    // Announced afresh, also to a model built after the pattern became current.
    void showScenePattern()
    {
        m_trackState->resetCurrentPattern();
        m_trackState->setCurrentPatternIdx(Project::instance()->getIndexForPattern(pattern()));
    }

    std::unique_ptr<QWidget> m_container;
    std::unique_ptr<RIRPatternToolbarModel> m_model;
};
