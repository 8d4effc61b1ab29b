#pragma once

#include <QPointer>

#include "Feature/Create/RIRAsembleElementModel.h"

class QWidget;
class SingPatternEditArea;
class SingPatternEditState;

// The sing editor module: owns the piano-roll state and builds its area, and makes the
// piano roll follow the arrangement (the sing pattern made current there, its track's
// changes and its selection range). The page that shows the area takes it as a child.
// GUI thread only.
class RIRSingPatternEditModel : public RIRAsembleElementModel
{
    Q_OBJECT

public:
    // areaParent: where the editor's area goes; a widget built in place is styled once,
    // where one moved there later is styled again, all of it.
    explicit RIRSingPatternEditModel(QWidget *parent = nullptr, QWidget *areaParent = nullptr);

    SingPatternEditState *state() const { return m_state; }
    SingPatternEditArea *pianoArea() const { return m_area; }

    // Asks the state to reset for a newly loaded project; always true.
    bool reloadModule();

private:
    void followArrangement();

    SingPatternEditState *m_state = nullptr;
    // Owned by the page widget once it holds it.
    QPointer<SingPatternEditArea> m_area;
};
