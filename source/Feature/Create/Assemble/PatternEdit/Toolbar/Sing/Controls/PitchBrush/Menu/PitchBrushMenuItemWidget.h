/*
 * Declares a row that carries the pitch tool it stands for along with its text, picture and mark.
 */
#pragma once

#include <QString>
#include <QWidget>

#include "Feature/Create/Assemble/PatternEdit/Sing/PianoTools.h"

// One row of the pitch pen button's menu (pen or anchor). GUI thread only.
class PitchBrushMenuItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PitchBrushMenuItemWidget(QWidget *parent = nullptr);
    ~PitchBrushMenuItemWidget() override;

    void setText(const QString &text);
    QString text() const;
    void setImage(const QString &img);
    QString image() const { return m_img; }
    // Only stores the value; neither the picture nor the text follows, so the caller sets those
    // separately.
    void setPianoTools(PianoTools::PitchTool tool) { m_pitchTool = tool; }
    PianoTools::PitchTool pianoTools() const { return m_pitchTool; }
    void setChecked(bool marked);
    bool isChecked() const;
    void setBorderRadius(const QString &declarations);

    QSize sizeHint() const override;

signals:
    // Carries no argument; a receiver learns the choice from pianoTools().
    void toolSelected();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Ui;

    Ui *ui = nullptr;
    // Holds the value last given to setImage.
    QString m_img;
    PianoTools::PitchTool m_pitchTool = PianoTools::PIT_Pen;
};
