#pragma once

#include <QString>
#include <QWidget>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"

class QPointF;
class QTimer;

// One tool button of the pattern-edit toolbar (32 x 44): an image cell whose look comes from
// style sheets. It keeps only its own look and the tool it stands for; what a click does is
// the toolbar's business. GUI thread only.
class PatternToolBaseControl : public QWidget
{
    Q_OBJECT

public:
    explicit PatternToolBaseControl(QWidget *parent = nullptr);
    ~PatternToolBaseControl() override;

    // img: a complete style value, "url(:/res/...)".
    void setImg(const QString &img);
    QString img() const { return m_img; }
    void setBtnChecked(bool on);
    bool isBtnChecked() const { return m_checked; }
    void setHasIndicator(bool has);
    void setIndicatorChecked(bool on);
    // Gives the button its pop-up menu: a menu mark and the press-and-hold timer.
    void setToolBtnOn();
    bool hasToolMenu() const { return m_hasMenu; }

    void setPianoTools(PianoTools::PitchTool tool) { m_pitchTool = tool; }
    PianoTools::PitchTool pianoTools() const { return m_pitchTool; }
    // The image value of a toolbar icon stem in its gray (idle) or white form.
    static QString toolbarImage(const char *stem, bool white = false);
    void setPianoMouseTool(PianoTools::MouseTool tool) { m_mouseTool = tool; }
    PianoTools::MouseTool pianoMouseTool() const { return m_mouseTool; }

signals:
    void btnChecked();
    void showMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;

    // The cell's look for a pointer over it (true) or away from it.
    void applyHoverLook(bool hover);
    // Inside the rectangle (0, 0, width, height), its far edges included.
    bool containsPoint(const QPointF &pos) const;

    Ui *ui = nullptr;
    bool m_checked = false;
    bool m_hasMenu = false;
    QString m_img;
    QTimer *m_longPressTimer = nullptr;
    PianoTools::PitchTool m_pitchTool = PianoTools::PIT_Pen;
    PianoTools::MouseTool m_mouseTool = PianoTools::PMT_Pointer;
};
