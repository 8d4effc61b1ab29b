#pragma once

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"

class RIRAssembler;

// The studio's one top-level window. So far a plain frame around the assembler; closing it
// asks the router to end the program. GUI thread only.
class MainStudioWidget : public NavigatorWidget
{
    Q_OBJECT

public:
    explicit MainStudioWidget(QWidget *parent = nullptr);
    ~MainStudioWidget() override;

    // Never null once constructed.
    RIRAssembler *assembler() const { return m_assembler; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RIRAssembler *m_assembler = nullptr;
};
