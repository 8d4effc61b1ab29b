#pragma once

#include <QTest>
#include <QWidget>

// Holds Control through a real key event, so QGuiApplication::keyboardModifiers() sees it.
class HeldControl
{
public:
    HeldControl() { QTest::keyPress(&m_target, Qt::Key_Control, Qt::ControlModifier); }
    ~HeldControl() { QTest::keyRelease(&m_target, Qt::Key_Control, Qt::NoModifier); }

private:
    QWidget m_target;
};
